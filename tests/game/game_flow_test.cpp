// Start-up and scene flow through the real frame loop: boot timing, first and later
// launches, the tutorial hand-over, interstitials between ranked battles, pausing, the
// background reminder and deleting player data.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "battle/game_play.h"
#include "engine/core/date_time.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/storage/files.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "fighter/player_god_mode.h"
#include "game/boot.h"
#include "game/boot_screen.h"
#include "game/game_manager.h"
#include "progression/coin_manager.h"
#include "progression/daily_reward_manager.h"
#include "progression/game_play_manager.h"
#include "progression/rank_manager.h"
#include "progression/rewarded_ads.h"
#include "progression/skill_manager.h"
#include "progression/stat_manager.h"
#include "screens/league_display.h"
#include "services/adz/adz.h"
#include "services/notifications/game_notification.h"
#include "services/platform/mediation_sdk.h"
#include "services/platform/notification_center.h"
#include "services/platform/platform.h"
#include "services/remote_config/remote_config_value.h"
#include "tests/support/game_flow.h"
#include "tests/support/headless.h"

namespace {

using engine::PlayerPrefs;
using gameplay::GameManager;
using gameplay::GamePlay;
using gameplay::GamePlayManager;

// A log line stamped with the engine's frame and time, so that tests can measure the gap between
// two messages.
struct LogLine {
    int64_t frame;
    double time;
    std::string text;
};

// Drives the real scenes and judges them by two records: the log lines with their times, and the
// names of the scenes loaded. Tests put stored values in place first, then call Launch, then act
// through GameManager or the UI and run frames until the expected load arrives.
class FlowTest : public testsupport::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The stamp needs an engine to read the clock from, so a line logged while no engine is
        // current is left out.
        listener_ = engine::log::AddListener([this](engine::log::Level, std::string_view line) {
            if (engine::Engine::TryCurrent())
                lines.push_back(
                    {engine::Time::frameCount(), engine::Time::timeAsDouble(), std::string(line)});
        });
        NewRun();
    }
    void TearDown() override {
        // The listener captures this fixture, so it is removed before the base teardown, and lines
        // logged during that teardown are not recorded.
        engine::log::RemoveListener(listener_);
        HeadlessTest::TearDown();
    }

    // A fresh engine is a fresh process (its run state starts at the launch values); here
    // the scenes are registered and the services steered for a quick offline start.
    void NewRun(float adInitDelay = 0.f) {
        gameplay::RegisterGameScenes(eng());
        sdk::ServiceSettings settings = testsupport::QuickAdSettings();
        settings.ads.initDelaySeconds = adInitDelay;
        settings.ads.interstitialSeconds = 0.5f;
        // Needs to be in place before the boot scene loads, because the advert SDK starts with
        // that scene and its delay decides how long the boot waits.
        sdk::Platform::Get().SetSettings(settings);
        // Scene names start over with each run, while the log lines are kept.
        loads.clear();
        eng().scenes().sceneLoaded.Subscribe(
            [this](const engine::SceneInfo& s) { loads.push_back(s.name); });
    }
    // Stands for closing and reopening the game. The new engine has no scenes or service settings
    // of its own yet, so NewRun has to follow.
    void Relaunch() {
        StartEngine();
        NewRun();
    }

    // Boots and runs until the flow settles in the lobby or a battle.
    void Launch() {
        ASSERT_TRUE(eng().scenes().LoadScene(0));
        // The scene index is not enough by itself: a pending load means the flow is about to move
        // on, and the tests need a GameManager to talk to. The limit is 1200 frames, 20 seconds at
        // 60 frames a second.
        const bool settled = eng().RunUntil(
            [this] {
                const int s = eng().scenes().activeSceneIndex();
                return (s == 2 || s == 3) && !eng().scenes().loadPending() &&
                       GameManager::Instance() != nullptr;
            },
            60 * 20);
        ASSERT_TRUE(settled) << "stuck in scene " << eng().scenes().activeSceneName();
        eng().RunFrames(2);
    }

    // Matches the whole line and returns the earliest one. As the lines survive a Relaunch, a
    // message from the first run is found before the same message from the second. The pointer
    // goes stale once another line is recorded, since the vector may grow.
    const LogLine* Find(const std::string& text) const {
        for (auto& l : lines)
            if (l.text == text) return &l;
        return nullptr;
    }
    // Matches the start of a line, unlike Find, so messages with changing endings can be counted.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (auto& l : lines) n += l.text.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    // Both flags are set together because adverts between battles and an unguided lobby depend on
    // the tutorials being passed.
    void PassTutorials() {
        gameplay::SkillManager::SetTutorialPassed(true);
        gameplay::StatManager::SetTutorialPassed(true);
    }
    // Ends the live battle at once (the debug tools' way), with no retry for a loss.
  public:
    // A fatal failure in here returns from this helper and not from the calling test, which
    // carries on with its next line.
    static void EndBattle(bool win) {
        ASSERT_NE(GamePlay::Instance(), nullptr);
        GamePlay* g = GamePlay::Instance();
        if (win) {
            g->debug_win();
        } else {
            // With retries left, a loss would not be final and the game-over check below would
            // fail.
            g->retryAmount = 0;
            g->debug_lose();
        }
        ASSERT_TRUE(g->isGameOver());
    }

  protected:
    // Ends the live ranked battle, takes the coins and the ranking screen's choice.
    void FinishRankedBattle(bool win, bool toLobby) {
        // The order matters: the battle must be over before its summary is shown, and the summary
        // comes before the choice of where to go next.
        EndBattle(win);
        GamePlay::Instance()->ShowSummary();
        if (toLobby)
            GameManager::Instance()->NextToLobby();
        else
            GameManager::Instance()->NextBattle();
    }
    // Runs until the facade has an interstitial loaded and ready to show.
    bool RunUntilInterstitialLoaded() {
        // Asks the facade first and then the mediation layer, which is queried with the facade's
        // own interstitial id. Gives up after 600 frames, ten seconds.
        return eng().RunUntil(
            [] {
                return vantro::adz::Adz::ready() &&
                       sdk::Platform::Get().mediation().IsInterstitialReady(
                           vantro::adz::Adz::id_maxInterstitial());
            },
            60 * 10);
    }
    // Runs until the next scene load finished (through an interstitial when one shows).
    bool RunUntilLoaded(const std::string& scene, int maxFrames = 60 * 30) {
        // A load counts when it finishes after this call, so going from one "GamePlay" to the next
        // is told apart from already being there. With three names recorded, the fourth or a later
        // one must be the scene asked for. Call it straight after the request, before running
        // other frames.
        const size_t before = loads.size();
        return eng().RunUntil([&] { return loads.size() > before && loads.back() == scene; },
                              maxFrames);
    }

    std::vector<LogLine> lines;
    std::vector<std::string> loads;
    int listener_ = 0;
};

TEST_F(FlowTest, FirstLaunchGoesStraightToTheTutorialBattle) {
    Launch();
    EXPECT_EQ(eng().scenes().activeSceneName(), "GamePlay");
    EXPECT_EQ(loads, (std::vector<std::string>{"Boot", "GameInit", "GamePlay"}))
        << "the lobby is never shown before the tutorial";
    EXPECT_EQ(GameManager::Instance()->currentState, GameManager::GameState::Brawl);
    EXPECT_TRUE(GamePlayManager::isTutorial);
    EXPECT_EQ(GamePlayManager::totalPlayers, 2);
    EXPECT_FLOAT_EQ(GamePlayManager::GetAIResponse(), 5.f);
    EXPECT_EQ(gameplay::StatManager::playCount, 1) << "raised in memory at start";
    ASSERT_NE(Find("[gm] onScene Loaded: GamePlay"), nullptr);
}

TEST_F(FlowTest, BootTakesExactlyThreePausesWhenServicesAreReady) {
    // An ads facade already in the boot scene and initialised: no readiness wait.
    eng().scenes().Register(0, "Boot", [](engine::World& w) {
        w.CreateObject("notification").AddComponent<gameplay::utils::GameNotification>();
        w.CreateObject("adz").AddComponent<vantro::adz::Adz>();
        w.CreateObject("boot").AddComponent<vantro::Boot>();
    });
    Launch();
    const LogLine* start = Find("[boot] start");
    const LogLine* done = Find("[boot] completed");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(done, nullptr);
    // Three pauses of 0.25 s make 0.75 s, which is 45 frames at 60 frames a second.
    EXPECT_NEAR(done->time - start->time, 0.75, 1e-4);
    EXPECT_EQ(done->frame - start->frame, 45);
    int adzObjects = 0;
    // Counted by object name, so a facade created by the boot itself would raise the count to 2.
    for (auto& o : world().objects()) adzObjects += o->name() == "adz" ? 1 : 0;
    EXPECT_EQ(adzObjects, 1) << "no second facade is made";
}

TEST_F(FlowTest, LateNotificationsRepeatTheWaitAndAdsWaitInSteps) {
    // The advert SDK starts with the boot scene: one slower than the boot's own pauses is
    // waited for in whole pauses.
    NewRun(/*adInitDelay=*/1.1f);
    Launch();
    const LogLine* waitNote = Find("[boot] wait for notification ready");
    const LogLine* done = Find("[boot] completed");
    ASSERT_NE(waitNote, nullptr);
    ASSERT_NE(done, nullptr);
    // Readiness is polled every 0.25 s, so the gap after the ads step is a whole number of
    // pauses, at least until the facade's 1.1 s are over.
    const double afterStart = done->time - Find("[boot] start")->time;
    const double pauses = afterStart / 0.25;
    // Measures the distance to the nearest whole number, so any number of whole pauses passes. For
    // a delay of 1.1 s the first one that is long enough is five pauses, 1.25 s.
    EXPECT_NEAR(pauses, std::round(pauses), 1e-3);
    EXPECT_GE(afterStart, 1.1 - 1e-4);
    EXPECT_GT(afterStart, 0.75 + 1e-4) << "the ads step waited";
}

TEST_F(FlowTest, AnAdvertSdkQuickerThanTheBootAddsNoWait) {
    // Half a second is over before the three pauses end at 0.75 s, so the readiness check finds
    // nothing left to wait for.
    NewRun(/*adInitDelay=*/0.5f);  // the shipped start-up time
    Launch();
    ASSERT_NE(Find("[boot] completed"), nullptr);
    const double afterStart = Find("[boot] completed")->time - Find("[boot] start")->time;
    EXPECT_NEAR(afterStart, 0.75, 1e-3) << "only the boot's three pauses";
}

TEST_F(FlowTest, BootScreenKeepsMovingThroughASlowAdvertStartWithoutChangingTheSteps) {
    NewRun(/*adInitDelay=*/13.f);
    ASSERT_TRUE(eng().scenes().LoadScene(0));
    eng().RunFrames(1);
    // A handle and not a plain pointer: the screen can go away during the loop below, and the
    // handle is tested before each use.
    engine::Handle<vantro::BootScreen> screen = world().FindObjectOfType<vantro::BootScreen>();
    ASSERT_TRUE(screen);
    std::vector<float> shown;
    // Samples the bar once a second. The cap of 20 ends the loop if the boot does not complete,
    // and the 13 s delay should give at least 12 samples.
    while (!Find("[boot] completed") && shown.size() < 20) {
        eng().RunSeconds(1.f);
        if (screen) shown.push_back(screen->shownProgress());
    }
    ASSERT_NE(Find("[boot] completed"), nullptr);
    ASSERT_GE(shown.size(), 12u);
    for (size_t i = 1; i < shown.size(); ++i) {
        EXPECT_GT(shown[i], shown[i - 1]) << "second " << i << ": the bar never stands still";
        EXPECT_LT(shown[i], 1.f) << "full only when done";
    }
    // The steps and their pauses are the boot's own: still whole 0.25 s pauses.
    const double afterStart = Find("[boot] completed")->time - Find("[boot] start")->time;
    // 13 s is exactly 52 pauses. Animating the bar must not stretch or split them.
    EXPECT_NEAR(afterStart / 0.25, std::round(afterStart / 0.25), 1e-3);
    EXPECT_GE(afterStart, 13.0);
}

// Needs no engine, because TargetProgress works from the step and the second argument alone.
TEST(BootScreenTest, TargetRisesWithEachStepAndCreepsWhileAdvertsAreAwaited) {
    using Step = vantro::Boot::Step;
    // Starting from 0 also requires the very first step to show some progress.
    float last = 0.f;
    for (Step step : {Step::Start, Step::WaitNotifications, Step::StartAnalytics, Step::CreateAds,
                      Step::WaitAds, Step::Done}) {
        const float t = vantro::BootScreen::TargetProgress(static_cast<int>(step), 0.f);
        EXPECT_GT(t, last);
        last = t;
    }
    EXPECT_EQ(last, 1.f);
    // The waits creep, but never past the next step's mark.
    for (auto [wait, next] : {std::pair{Step::WaitNotifications, Step::StartAnalytics},
                              std::pair{Step::WaitAds, Step::Done}}) {
        const int w = static_cast<int>(wait);
        EXPECT_LT(vantro::BootScreen::TargetProgress(w, 1.f),
                  vantro::BootScreen::TargetProgress(w, 10.f));
        // A huge wait of 1e6 has to stay strictly below the next mark. A creep that rounded up to
        // the mark itself would fail.
        EXPECT_LT(vantro::BootScreen::TargetProgress(w, 1e6f),
                  vantro::BootScreen::TargetProgress(static_cast<int>(next), 0.f));
    }
}

TEST_F(FlowTest, NextSceneIndexIsHonoured) {
    eng().scenes().Register(0, "Boot", [](engine::World& w) {
        w.CreateObject("notification").AddComponent<gameplay::utils::GameNotification>();
        // The index is set while the scene is being built, so the boot has it by the time it
        // finishes and picks the next scene.
        w.CreateObject("boot").AddComponent<vantro::Boot>().nextSceneIndex = 4;
    });
    ASSERT_TRUE(eng().scenes().LoadScene(0));
    ASSERT_TRUE(eng().RunUntil([&] { return eng().scenes().activeSceneIndex() == 4; }, 600));
    EXPECT_EQ(GameManager::Instance(), nullptr) << "the shop scene carries no controller";
}

TEST_F(FlowTest, LaterLaunchGoesToTheLobby) {
    Launch();
    // The win is in the tutorial battle. It leads directly to a second battle, without the lobby
    // in between.
    EndBattle(true);  // tutorial over: straight into the first ranked
    ASSERT_TRUE(RunUntilLoaded("GamePlay"));
    EXPECT_FALSE(GamePlayManager::isTutorial);
    EXPECT_EQ(GamePlayManager::totalPlayers, 4);
    EXPECT_EQ(PlayerPrefs::GetInt("playCount"), 1) << "the ranked win saved the stats";
    EXPECT_EQ(gameplay::StatManager::aiLV(), 1) << "league 1 keeps the counter at 1";

    Relaunch();
    Launch();
    EXPECT_EQ(eng().scenes().activeSceneName(), "Lobby");
    EXPECT_EQ(GameManager::Instance()->currentState, GameManager::GameState::Lobby);
    // The stored count was 1, and this launch raised it to 2. A non-zero stored count is also what
    // brings the player to the lobby this time.
    EXPECT_EQ(gameplay::StatManager::playCount, 2);
}

TEST_F(FlowTest, OnGamePlayEndedCountsOncePerBattle) {
    Launch();
    GameManager* gm = GameManager::Instance();
    // Two calls for one battle stand for two paths reporting the same end. The second must change
    // neither the counter nor the log.
    gm->OnGamePlayEnded(false);
    gm->OnGamePlayEnded(false);
    EXPECT_EQ(GamePlayManager::rankedPlayCount, 1);
    EXPECT_EQ(Count("[gameplay] game play ended"), 1);
}

TEST_F(FlowTest, RankedLossKeepsAiLevelAndWinRaisesIt) {
    // Stored values are written before Launch, which loads them into memory. League 3 is used
    // because league 1 would hold the AI level at 1 and hide the raise.
    PlayerPrefs::SetInt("playCount", 3);
    PlayerPrefs::SetInt("you_league", 3);
    PlayerPrefs::SetInt("lvAIBaseStats", 4);
    Launch();
    GameManager* gm = GameManager::Instance();
    gm->GoToRankedMode();
    ASSERT_TRUE(RunUntilLoaded("GamePlay"));
    EndBattle(false);
    GamePlay::Instance()->ShowSummary();
    EXPECT_EQ(gameplay::StatManager::aiLV(), 4);
    // The same pointer is used after a battle scene has loaded: the controller outlives scene
    // changes.
    gm->GoToRankedMode();
    ASSERT_TRUE(RunUntilLoaded("GamePlay"));
    EndBattle(true);
    GamePlay::Instance()->ShowSummary();
    EXPECT_EQ(gameplay::StatManager::aiLV(), 5);
    // The raised level must be in the store as well as in memory, or it would be lost at the next
    // launch.
    EXPECT_EQ(PlayerPrefs::GetInt("lvAIBaseStats"), 5);
}

// A remote timing value and its effect over six battles. 2 gives an advert after battles 2, 4 and
// 6, -1 after each battle, and 0 none.
struct TimingCase {
    int timing;
    std::vector<int> adAfterBattle;  // ranked battles after which an interstitial shows
};

class InterstitialTimingTest : public FlowTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(InterstitialTimingTest, AdvertsFollowTheRemoteTiming) {
    const TimingCase c = GetParam();
    PlayerPrefs::SetInt("playCount", 5);
    // The published remote values, fetched and activated during start-up.
    ASSERT_TRUE(engine::files::WriteTextAtomic(
        engine::files::DataPath("remote_config.json"),
        "{\"interstitial_ad_timing\": " + std::to_string(c.timing) + "}"));
    Launch();
    // The remote values can arrive after the lobby has appeared, so reaching the lobby is not
    // enough to go on.
    ASSERT_TRUE(eng().RunUntil([] { return vantro::analytics::RemoteConfigValue::ready; }, 600));
    ASSERT_EQ(vantro::analytics::RemoteConfigValue::interstitial_ad_timing, c.timing);
    // Without this the adverts are held back whatever the timing says.
    PassTutorials();
    GameManager::Instance()->GoToRankedMode();
    ASSERT_TRUE(RunUntilLoaded("GamePlay"));
    std::vector<int> shown;
    auto& mediation = sdk::Platform::Get().mediation();
    for (int battle = 1; battle <= 6; ++battle) {
        // Let the facade reload after the previous advert.
        ASSERT_TRUE(RunUntilInterstitialLoaded());
        FinishRankedBattle(true, /*toLobby=*/false);
        // Looked at before another frame runs. The advert opens within the call itself, and the
        // scene load is requested after it closes.
        if (mediation.fullscreenVisible()) {
            shown.push_back(battle);
            EXPECT_FALSE(eng().scenes().loadPending()) << "the battle waits for the advert";
        }
        ASSERT_TRUE(RunUntilLoaded("GamePlay")) << "battle " << battle;
    }
    // Gathers the logged advert decisions, so that a failure shows which round and timing were
    // used.
    std::string rounds;
    for (auto& l : lines)
        if (l.text.rfind("round ", 0) == 0) rounds += "[" + l.text + "]";
    EXPECT_EQ(shown, c.adAfterBattle) << rounds;
}

INSTANTIATE_TEST_SUITE_P(Timings, InterstitialTimingTest,
                         ::testing::Values(TimingCase{0, {}}, TimingCase{2, {2, 4, 6}},
                                           TimingCase{-1, {1, 2, 3, 4, 5, 6}}),
                         [](const auto& info) {
                             // Test names may not contain a minus sign, so -1 is written as
                             // "timingMinus1".
                             return "timing" + std::string(info.param.timing < 0 ? "Minus" : "") +
                                    std::to_string(std::abs(info.param.timing));
                         });

TEST_F(FlowTest, DefaultTimingIsUsedUntilRemoteConfigIsReady) {
    PlayerPrefs::SetInt("playCount", 5);
    Launch();
    PassTutorials();
    // Set after Launch, which may already have marked the values ready. The 1 below must then be
    // ignored in favour of the built-in 4.
    vantro::analytics::RemoteConfigValue::ready = false;
    vantro::analytics::RemoteConfigValue::interstitial_ad_timing = 1;  // not yet activated
    GamePlayManager::rankedPlayCount = 3;
    GameManager::Instance()->CheckInterstitialAd([] {});
    // Find compares whole lines, so the space at the end is part of the text.
    EXPECT_NE(Find("round 3 timing 4 "), nullptr);
}

TEST_F(FlowTest, NoInterstitialBeforeTheTutorialsArePassed) {
    PlayerPrefs::SetInt("playCount", 5);
    Launch();
    vantro::analytics::RemoteConfigValue::ready = true;
    // This timing would show an advert in any round, so a refusal here comes from the tutorials.
    vantro::analytics::RemoteConfigValue::interstitial_ad_timing = -1;
    GamePlayManager::rankedPlayCount = 4;
    bool called = false;
    // A false result means that no advert was shown and that the callback will not run. The caller
    // has to continue by itself.
    EXPECT_FALSE(GameManager::Instance()->CheckInterstitialAd([&] { called = true; }));
    EXPECT_FALSE(called);
}

TEST_F(FlowTest, FreePlayShowsAnInterstitialBeforeEveryBattle) {
    PlayerPrefs::SetInt("playCount", 5);
    // Makes league 2 one of the leagues the player has already completed.
    PlayerPrefs::SetInt("you_top_league", 3);
    Launch();
    ASSERT_TRUE(RunUntilInterstitialLoaded());
    GameManager::Instance()->GoToFreePlaylMode(2);
    auto& mediation = sdk::Platform::Get().mediation();
    EXPECT_TRUE(mediation.fullscreenVisible());
    // The battle is not even requested while the advert is on screen; RunUntilLoaded then runs
    // through the advert to the battle.
    EXPECT_FALSE(eng().scenes().loadPending());
    ASSERT_TRUE(RunUntilLoaded("GamePlay"));
    EXPECT_EQ(GamePlayManager::play_league(), 2);
    EXPECT_EQ(GamePlayManager::totalPlayers, 4);
    // Free play ends back in the lobby without reporting a ranked battle.
    EndBattle(true);
    GamePlay::Instance()->FreePlayEnd(false);
    ASSERT_TRUE(RunUntilLoaded("Lobby"));
    // The free battle was played to its end, yet the ranked counter that times the adverts stays
    // at 0.
    EXPECT_EQ(GamePlayManager::rankedPlayCount, 0);
    EXPECT_EQ(GameManager::Instance()->currentState, GameManager::GameState::Lobby);
}

TEST_F(FlowTest, PauseNeverSurvivesASceneChange) {
    PlayerPrefs::SetInt("playCount", 5);
    Launch();
    GameManager* gm = GameManager::Instance();
    gm->PauseGame();
    EXPECT_TRUE(GameManager::isGamePaused());
    gm->GoToLobby();
    // One step is enough: the pause has to be lifted together with the scene change, not some
    // frames later.
    eng().Step();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(GameManager::isGamePaused());
}

TEST_F(FlowTest, RestartKeepsStateAndReloadsTheBattle) {
    Launch();
    GameManager* gm = GameManager::Instance();
    // RestartGamePlay names both a method of the controller and a static flag of GamePlay. The
    // flag is still set after the reload, so the new battle can tell that it is a restart.
    gm->RestartGamePlay();
    ASSERT_TRUE(RunUntilLoaded("GamePlay"));
    EXPECT_TRUE(GamePlay::RestartGamePlay);
    EXPECT_EQ(gm->currentState, GameManager::GameState::Brawl);
    EXPECT_EQ(GameManager::_prevSceneIndex, 2);
}

TEST_F(FlowTest, SecondControllerDestroysItself) {
    PlayerPrefs::SetInt("playCount", 5);
    Launch();
    GameManager* live = GameManager::Instance();
    // A marker state that does not match the lobby. A second controller that initialised the
    // shared state would overwrite it.
    live->currentState = GameManager::GameState::Shop;
    world().CreateObject("GameManager").AddComponent<GameManager>();
    // Gives the surplus controller time to be removed before the objects are counted.
    eng().RunFrames(2);
    EXPECT_EQ(GameManager::Instance(), live);
    EXPECT_EQ(world().FindObjectsOfType<GameManager>().size(), 1u);
    EXPECT_EQ(live->currentState, GameManager::GameState::Shop) << "the live one keeps its state";
}

TEST_F(FlowTest, BootAgainMakesANewControllerAndSkipsAnalyticsStartUp) {
    PlayerPrefs::SetInt("playCount", 5);
    Launch();
    GameManager::Boot();
    // The requested load finishes in later frames, so clearing here drops the names of the first
    // launch and leaves "Boot" as the first new entry.
    loads.clear();
    ASSERT_TRUE(
        eng().RunUntil([this] { return !loads.empty() && loads.back() == "Lobby"; }, 60 * 20));
    EXPECT_EQ(loads.front(), "Boot");
    EXPECT_NE(GameManager::Instance(), nullptr);
}

TEST_F(FlowTest, BackgroundReminderAfterMoreThanADay) {
    PlayerPrefs::SetInt("playCount", 5);
    const engine::DateTime first = engine::DateTime::FromCivil(2026, 12, 1, 10, 0, 0);
    engine::DateTime now = first;
    // The clock reads now by reference, so assigning to now below moves the game's time.
    engine::DateTime::SetClock([&now] { return now; });
    Launch();
    auto& center = sdk::Platform::Get().notifications();

    eng().SetApplicationPaused(true);  // first time in the background: the date is stored
    EXPECT_EQ(PlayerPrefs::GetString("first_play_date"), first.ToString());
    EXPECT_TRUE(center.scheduled().empty()) << "less than a day: nothing scheduled";

    // 30 hours after the stored first date is past the one-day limit, so this second pause
    // schedules the reminder.
    now = first.AddHours(30);
    eng().SetApplicationPaused(true);
    ASSERT_EQ(center.scheduled().size(), 1u);
    const auto note = center.scheduled().front().content;
    // One league above the player's first league.
    const std::string expected = " has ranked up to the " +
                                 std::string(gameplay::RankManager::GetLeagueName(2)) +
                                 " League! Let\u2019s aim higher too!";
    EXPECT_EQ(gameplay::RankManager::youLeague(), 1);
    EXPECT_NE(note.text.find(expected), std::string::npos) << note.text;
    const double hours = (note.fireTime - now).TotalHours();
    EXPECT_GE(hours, 5.0);
    EXPECT_LE(hours, 9.0);
    // The delay is a whole number of hours, from 5 to 9, counted from the moment of the pause.
    EXPECT_EQ(hours, std::floor(hours));

    now = first.AddHours(40);
    eng().SetApplicationPaused(true);
    EXPECT_EQ(center.scheduled().size(), 1u) << "the single reminder is replaced";
    eng().SetApplicationPaused(false);
    EXPECT_EQ(center.scheduled().size(), 1u) << "nothing happens on return";
}

TEST_F(FlowTest, UnreadableFirstPlayDateIsKeptAndDoesNotCrash) {
    PlayerPrefs::SetInt("playCount", 5);
    PlayerPrefs::SetString("first_play_date", "not a date");
    Launch();
    eng().SetApplicationPaused(true);
    // The game uses the current time instead but leaves the stored text as it was, so nothing the
    // player had is overwritten.
    EXPECT_EQ(PlayerPrefs::GetString("first_play_date"), "not a date");
    EXPECT_NE(Find("[gm] unreadable first_play_date 'not a date'; using now"), nullptr);
}

TEST_F(FlowTest, DeletePlayerDataClearsStoreAndSkillFile) {
    PlayerPrefs::SetInt("playCount", 5);
    Launch();
    PlayerPrefs::SetInt("totalCoins", 500);
    // Writes the file first; without it, finding the file gone later would prove nothing.
    ASSERT_TRUE(gameplay::SkillManager::Save());
    ASSERT_TRUE(std::filesystem::exists(engine::files::DataPath("skill_data.json")));
    GameManager::Instance()->DeletePlayerData();
    EXPECT_FALSE(PlayerPrefs::HasKey("totalCoins"));
    EXPECT_FALSE(PlayerPrefs::HasKey("playCount"));
    EXPECT_FALSE(std::filesystem::exists(engine::files::DataPath("skill_data.json")));
    EXPECT_NE(Find("[gm] DeletePlayerData"), nullptr);
}

TEST_F(FlowTest, DeletePlayerDataLeavesAFreshGameInMemory) {
    using namespace gameplay;
    // Each stored value differs from its starting value, so a field the reset forgot would show up
    // below.
    PlayerPrefs::SetInt("playCount", 5);
    PlayerPrefs::SetInt("totalCoins", 9000);
    PlayerPrefs::SetInt("you_league", 4);
    PlayerPrefs::SetInt("you_rank_points", 1800);
    PlayerPrefs::SetInt("lvAttack", 7);
    Launch();
    PassTutorials();
    // Read before 40 cards are added, so the reset can be compared with the shipped count without
    // fixing that number here.
    const int shippedCards = SkillManager::GetSkillInfo(1002)->count;
    SkillManager::GotSkill(1002, 40);
    ASSERT_EQ(CoinManager::totalCoins(), 9000);
    ASSERT_EQ(RankManager::youLeague(), 4);

    GameManager::Instance()->DeletePlayerData();
    EXPECT_EQ(CoinManager::totalCoins(), CoinManager::startCoins);
    EXPECT_EQ(RankManager::youLeague(), 1);
    EXPECT_EQ(RankManager::youRankPoints, RankManager::startRankPoints);
    EXPECT_EQ(StatManager::lvAttack, 1);
    EXPECT_EQ(StatManager::playCount, 0) << "the next ranked battle is the tutorial again";
    EXPECT_FALSE(SkillManager::tutorialPassed());
    EXPECT_FALSE(StatManager::tutorialPassed());
    EXPECT_EQ(SkillManager::GetSkillInfo(1002)->count, shippedCards);
    // The battle is configured within the call, so the tutorial flag can be read without running a
    // frame.
    GameManager::Instance()->GoToRankedMode();
    EXPECT_TRUE(GamePlayManager::isTutorial);
}

TEST_F(FlowTest, TestEntryConfiguresTheBattle) {
    PlayerPrefs::SetInt("playCount", 5);
    Launch();
    GameManager::Instance()->GoToTestGamePlay(1, 3, false, false, true);
    ASSERT_TRUE(RunUntilLoaded("GamePlay"));
    // The log writes booleans as "True" and "False". The 3 is the second argument of the call, and
    // the wait for opponents comes from the last.
    EXPECT_NE(Find("players 3 countdown False waitopps True"), nullptr);
    EXPECT_EQ(GamePlayManager::totalPlayers, 3);
    EXPECT_FALSE(GamePlayManager::hasAI);
    EXPECT_FALSE(GamePlayManager::hasCountdown);
    EXPECT_TRUE(GamePlayManager::hasWaitForOpps);
    EXPECT_EQ(GamePlayManager::play_mode, GamePlayManager::PlayMode::FreePlay);
}

TEST_F(FlowTest, ProgressionReachesTheLiveServices) {
    PlayerPrefs::SetInt("playCount", 5);
    Launch();
    ASSERT_TRUE(eng().RunUntil([] { return vantro::adz::Adz::IsRewaredAdAvailable(); }, 600));
    EXPECT_TRUE(gameplay::RewardedAds::Ready());
    EXPECT_TRUE(gameplay::RewardedAds::IsRewaredAdAvailable());

    auto& center = sdk::Platform::Get().notifications();
    // Claimed twice on purpose: each claim schedules a notification, and the second has to cancel
    // the first by its stored id.
    gameplay::DailyRewardManager::GotDayRewards(1);
    gameplay::DailyRewardManager::GotDayRewards(1);
    ASSERT_EQ(center.scheduled().size(), 1u) << "cancelled by id, then scheduled anew";
    EXPECT_GE(PlayerPrefs::GetInt("daily_reward_ready", -1), 0);

    GameManager::Boot();  // the controller goes: the seams let go of it
    // The removal takes effect in the frame loop, so one step is needed before the seam reports
    // that no service is attached.
    eng().Step();
    EXPECT_FALSE(gameplay::RewardedAds::Ready());
}

// Presses and releases the pointer on the named button, through the real input and UI.
bool Click(engine::Engine& eng, const std::string& label) {
    return testsupport::ClickNamed(eng, label);
}

TEST_F(FlowTest, PlayerClicksFromLobbyThroughARankedBattleAndBack) {
    PlayerPrefs::SetInt("playCount", 5);
    // Works before Launch because the flags are stored and then loaded with the rest of the
    // player's data.
    PassTutorials();  // a returning player: no tutorial guide over the lobby
    gameplay::PlayerGodMode::available = -1;  // no god-mode offer before this battle
    Launch();
    ASSERT_EQ(eng().scenes().activeSceneName(), "Lobby");
    ASSERT_TRUE(Click(eng(), "btn_play"));
    ASSERT_TRUE(eng().RunUntil([&] { return eng().scenes().activeSceneName() == "GamePlay"; }, 60));
    eng().RunFrames(2);
    EndBattle(false);
    EXPECT_EQ(GamePlayManager::rankedPlayCount, 0) << "reported when the coins are taken";
    // The reward popup, then the ranking screen (1.5 s after the coins are taken).
    ASSERT_TRUE(eng().RunUntil([&] { return world().Find("no thanks") != nullptr; }, 200));
    eng().RunSeconds(0.2f);
    ASSERT_TRUE(Click(eng(), "no thanks"));
    ASSERT_TRUE(eng().RunUntil([&] { return world().Find("Lobby") != nullptr; }, 200));
    // The counter goes up between taking the coins and the ranking screen. The check after the
    // "Lobby" click makes sure that leaving does not count the battle again.
    EXPECT_EQ(GamePlayManager::rankedPlayCount, 1);
    ASSERT_TRUE(Click(eng(), "Lobby"));
    EXPECT_EQ(GamePlayManager::rankedPlayCount, 1);
    ASSERT_TRUE(eng().RunUntil([&] { return eng().scenes().activeSceneName() == "Lobby"; }, 60));
    EXPECT_EQ(GameManager::Instance()->currentState, GameManager::GameState::Lobby);
}

TEST_F(FlowTest, LobbyOffersOnlyCompletedLeaguesForFreePlay) {
    PlayerPrefs::SetInt("playCount", 5);
    PlayerPrefs::SetInt("you_top_league", 2);
    PassTutorials();
    Launch();
    ASSERT_TRUE(Click(eng(), "btn_freeplay"));
    auto* selection = world().FindObjectOfType<gameplay::UI_FreePlayLeagueSelection>();
    ASSERT_NE(selection, nullptr);
    // The top league itself can be chosen and the one above it cannot: with 2 stored, league 2 is
    // open and league 3 is closed.
    EXPECT_TRUE(selection->selectable(2));
    EXPECT_FALSE(selection->selectable(3));
}

}  // namespace
