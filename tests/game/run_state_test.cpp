// One run per engine: a second engine in the same process sees nothing of the first
// (progression, battle configuration, service flags, listeners, seams), the in-memory
// preference twin keeps off the disk, and a manager's save is one commit even when the
// process is killed in the middle of it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string_view>

#include "battle/game_play.h"
#include "engine/core/engine.h"
#include "engine/storage/preference_store.h"
#include "game/game_manager.h"
#include "progression/coin_manager.h"
#include "progression/daily_reward_manager.h"
#include "progression/game_flow.h"
#include "progression/game_play_manager.h"
#include "progression/rank_manager.h"
#include "progression/rewarded_ads.h"
#include "progression/skill_manager.h"
#include "progression/stat_manager.h"
#include "screens/game_lobby.h"
#include "services/adz/adz.h"
#include "services/notifications/game_notification.h"
#include "services/remote_config/remote_config_value.h"
#include "tests/support/headless.h"
#include "tests/support/log_capture.h"

namespace {

using namespace gameplay;
using engine::PlayerPrefs;

// Each test builds its engines by hand on one temporary folder, so that separate engine lifetimes
// in one process can be compared by what stays in statics and what stays on disk. Config() varies
// only where preferences are kept. State is changed under one engine, its scope ends, and the next
// engine is inspected; the inner braces therefore belong to the test logic, as they end one run
// before the next begins. The last test forks instead: a child saves in a loop until it is killed,
// and the parent opens the same folder to see what was committed.
class RunStateTest : public ::testing::Test {
  protected:
    // Runs after the test body, so engines local to the body have already been destroyed when the
    // folder goes.
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // The folder is passed in the in-memory case too, so such a run has a real store beside it
    // that it must leave alone.
    engine::EngineConfig Config(bool inMemory = false) const {
        engine::EngineConfig config;
        config.dataDir = dir_;
        config.installPlatform = false;
        config.inMemoryPreferences = inMemory;
        return config;
    }
    // Kept apart from engine construction so that a test can look at a fresh run before anything
    // is loaded into it.
    static void LoadProgression() {
        RankManager::LoadData();
        CoinManager::Load();
        StatManager::Load();
        SkillManager::Load();
    }
    // Created anew for each test, as gtest builds a fixture object per test; the engines inside
    // one test share it.
    std::filesystem::path dir_ = testsupport::MakeTempDir("runstate");
};

TEST_F(RunStateTest, ASecondEngineSeesNothingOfTheFirst) {
    // Declared outside the first run's scope because its lambdas capture these by reference and
    // the counts are read after that engine is gone.
    int coinCalls = 0, gameOverCalls = 0, scheduleCalls = 0;
    {
        engine::Engine first(Config(/*inMemory=*/true));
        LoadProgression();
        // Progression changed in memory only (nothing saved).
        RankManager::youRankPoints = 4321;
        // A value must differ from what the second run expects, such as league 6 against 1, or a
        // leak would pass unnoticed.
        RankManager::SetYouLeague(6);
        RankManager::SetFastRank(true);
        StatManager::playCount = 17;
        StatManager::lvAttack = 9;
        SkillManager::GotSkill(1002, 30);
        SkillManager::gachaChance[1] = 55.f;
        // Battle configuration and flags.
        GamePlayManager::SetFreePlayMode(3);
        GamePlayManager::rankedPlayCount = 8;
        GamePlayManager::battleCoinsAmount = 999;
        GamePlayManager::hasAI = false;
        GamePlay::RestartGamePlay = true;
        GameManager::_prevSceneIndex = 3;
        // Service run flags and the advert seam.
        vantro::analytics::RemoteConfigValue::ready = true;
        vantro::analytics::RemoteConfigValue::interstitial_ad_timing = 1;
        utils::GameNotification::ready = true;
        vantro::adz::Adz::noInterstitialAd = true;
        RewardedAds::ready = [] { return true; };
        // Listeners without an owner: they live as long as their run.
        CoinManager::onCoinUpdated.Subscribe([&](int) { ++coinCalls; });
        GamePlay::event_GameOver.Subscribe([&] { ++gameOverCalls; });
        DailyRewardManager::onScheduleNotification.Subscribe(
            [&](const std::string&, const std::string&, engine::DateTime) { ++scheduleCalls; });
        // Shows that the listener works, so an unchanged count of 1 at the end means that the
        // second run did not reach it.
        CoinManager::GetCoins(10, false);
        ASSERT_EQ(coinCalls, 1);
    }
    engine::Engine second(Config(/*inMemory=*/true));
    EXPECT_FALSE(CoinManager::onCoinUpdated.HasListeners());
    EXPECT_FALSE(GamePlay::event_GameOver.HasListeners());
    EXPECT_FALSE(DailyRewardManager::onScheduleNotification.HasListeners());
    EXPECT_FALSE(RewardedAds::Ready());
    EXPECT_EQ(GameFlow::Current(), nullptr);

    // Has to come before LoadProgression, since loading could hide a flag left over from the first
    // run.
    EXPECT_FALSE(SkillManager::isLoaded());
    LoadProgression();
    // With empty preferences the loads fall back to starting values, here and in the checks that
    // follow.
    EXPECT_EQ(RankManager::youRankPoints, RankManager::startRankPoints);
    EXPECT_EQ(RankManager::youLeague(), 1);
    EXPECT_FALSE(RankManager::fastRank());
    EXPECT_EQ(StatManager::playCount, 0);
    EXPECT_EQ(StatManager::lvAttack, 1);
    EXPECT_EQ(SkillManager::gachaChance[1], 0.f);
    EXPECT_EQ(CoinManager::totalCoins(), CoinManager::startCoins);

    EXPECT_EQ(GamePlayManager::play_mode, GamePlayManager::PlayMode::Ranked);
    EXPECT_EQ(GamePlayManager::play_league(), 1);
    EXPECT_EQ(GamePlayManager::rankedPlayCount, 0);
    EXPECT_EQ(GamePlayManager::battleCoinsAmount, 0);
    EXPECT_TRUE(GamePlayManager::hasAI);
    EXPECT_FALSE(GamePlay::RestartGamePlay);
    EXPECT_EQ(GameManager::_prevSceneIndex, 0);

    EXPECT_FALSE(vantro::analytics::RemoteConfigValue::ready);
    EXPECT_EQ(vantro::analytics::RemoteConfigValue::interstitial_ad_timing,
              vantro::analytics::RemoteConfigValue::default_interstitial_ad_timing);
    EXPECT_FALSE(utils::GameNotification::ready);
    EXPECT_FALSE(vantro::adz::Adz::noInterstitialAd);

    // Raising in the second run reaches none of the first run's listeners.
    CoinManager::GetCoins(10, false);
    // The first run never raised this event or the next one, so their counters must stay 0, while
    // the coin counter stays 1.
    GamePlay::event_GameOver.Raise();
    DailyRewardManager::onScheduleNotification.Raise("x", "y", engine::DateTime());
    EXPECT_EQ(coinCalls, 1);
    EXPECT_EQ(gameOverCalls, 0);
    EXPECT_EQ(scheduleCalls, 0);
}

// Three runs on one folder: the first stores 777 on disk, the second writes 5 under the same key
// in memory and deletes everything, and the third must still find 777.
TEST_F(RunStateTest, TheInMemoryTwinNeverTouchesTheStoreOnDisk) {
    {
        engine::Engine disk(Config());
        PlayerPrefs::SetInt("totalCoins", 777);
    }
    {
        engine::Engine memory(Config(/*inMemory=*/true));
        EXPECT_FALSE(PlayerPrefs::HasKey("totalCoins")) << "starts empty, whatever is on disk";
        PlayerPrefs::SetInt("totalCoins", 5);
        {
            // Transactions may nest: inner is destroyed first, then outer, and what was written
            // under either stays readable after the block.
            PlayerPrefs::Transaction outer;
            PlayerPrefs::SetString("first_play_date", "12/24/2026 08:00:00");
            PlayerPrefs::Transaction inner;
            PlayerPrefs::SetInt("playCount", 3);
        }
        EXPECT_EQ(PlayerPrefs::GetInt("playCount"), 3);
        EXPECT_EQ(PlayerPrefs::GetInt("totalCoins"), 5);
        PlayerPrefs::DeleteAll();
        EXPECT_FALSE(PlayerPrefs::HasKey("playCount"));
    }
    engine::Engine disk(Config());
    EXPECT_EQ(PlayerPrefs::GetInt("totalCoins"), 777);
    EXPECT_FALSE(PlayerPrefs::HasKey("playCount"));
}

TEST_F(RunStateTest, ATransactionCommitsItsWritesTogetherAtItsEnd) {
    engine::Engine eng(Config());
    engine::PreferenceStore* store = PlayerPrefs::Store();
    ASSERT_NE(store, nullptr);
    {
        // The commit comes from the destructor at the end of the block; there is no explicit call.
        PlayerPrefs::Transaction save;
        EXPECT_TRUE(store->inTransaction());
        PlayerPrefs::SetInt("lvAttack", 4);
        PlayerPrefs::SetInt("lvDefense", 5);
        // A second connection (another process) does not see the writes yet.
        engine::PreferenceStore other(dir_ / "prefs.sqlite");
        // Locals are destroyed in reverse order, so this reader is closed before save commits.
        EXPECT_FALSE(other.HasKey("lvAttack"));
    }
    EXPECT_FALSE(store->inTransaction());
    engine::PreferenceStore other(dir_ / "prefs.sqlite");
    EXPECT_EQ(other.GetInt("lvAttack"), 4);
    EXPECT_EQ(other.GetInt("lvDefense"), 5);
}

// The seam the battle and the screens reach the controller through.
struct FakeFlow final : engine::Component, GameFlow {
    // The other overrides do nothing, so a press routed to the wrong request leaves this count
    // unchanged.
    int ranked = 0;
    void GoToRankedMode() override { ++ranked; }
    void GoToFreePlaylMode(int) override {}
    void NextBattle() override {}
    void NextToLobby() override {}
    void GoToLobby() override {}
    void OnGamePlayEnded(bool) override {}
    void OnGamePlayEnded(const BattleResult&) override {}
    void PauseGame() override {}
    void ResumeGame() override {}
    void RestartGamePlay() override {}
    void DeletePlayerData() override {}
};

TEST_F(RunStateTest, RequestsReachTheBoundControllerWhileItLives) {
    engine::Engine eng(Config(/*inMemory=*/true));
    auto& lobby = eng.world().CreateObject("lobby").AddComponent<gameplay::GameLobby>();
    {
        testsupport::LogCapture log;
        lobby.OnPressPlay();  // nobody bound: dropped with a warning
        EXPECT_TRUE(log.HasWarning("[flow] play ranked: no game controller"));
    }
    auto& flow = eng.world().CreateObject("controller").AddComponent<FakeFlow>();
    // One object fills both arguments because FakeFlow is a component and a GameFlow at once. The
    // binding ends with the component.
    GameFlow::Bind(flow, flow);
    lobby.OnPressPlay();
    EXPECT_EQ(flow.ranked, 1);
    eng.world().Destroy(flow.gameObject());
    // Lets the destruction be carried out before the binding is checked.
    eng.Step();
    EXPECT_EQ(GameFlow::Current(), nullptr) << "a destroyed controller is never called";
    lobby.OnPressPlay();
}

// The eight keys of StatManager::Save, all set to `n` by the saving child.
constexpr std::array<std::string_view, 8> kStatKeys = {
    StatManager::key_playCount,      StatManager::key_aiLV,      StatManager::key_lvAttack,
    StatManager::key_lvAttackImpact, StatManager::key_lvDefense, StatManager::key_lvWeight,
    StatManager::key_lvCritical,     StatManager::key_lvStamina};

// Runs in the forked child and never returns. Each pass gives all eight keys the same n, so a torn
// save would show as two different numbers, say 7 in one key and 8 in another.
[[noreturn]] void SaveForever(const std::filesystem::path& dir, int readyFd) {
    engine::EngineConfig config;
    config.dataDir = dir;
    config.installPlatform = false;
    engine::Engine eng(config);
    RankManager::SetYouLeague(2);  // aiLV is forced to 1 in league 1
    StatManager::Load();
    for (int n = 2;; ++n) {
        StatManager::playCount = n;
        StatManager::SetAiLV(n);
        StatManager::lvAttack = n;
        StatManager::lvAttackImpact = n;
        StatManager::lvDefense = n;
        StatManager::lvWeight = n;
        StatManager::lvCritical = n;
        StatManager::lvStamina = n;
        StatManager::Save();
        // By now the saves for 2 and 3 are complete, which is why the parent may expect at least 3
        // once it has read this byte.
        if (n == 3) {
            const char byte = 1;
            // _exit skips the exit handlers and static destructors that the child inherited from
            // the test process.
            if (::write(readyFd, &byte, 1) != 1) ::_exit(3);
        }
    }
}

// The kill delay grows from 0.5 ms in round 0 to 17 ms in round 11, to hit a save at different
// points. Rounds share the folder, so each later child starts on what the one before left and
// counts from 2 again.
TEST_F(RunStateTest, AKilledSaveLeavesTheOldOrTheNewValuesNeverAMix) {
    for (int round = 0; round < 12; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // No engine is alive in the parent here, as the previous round's ended with its loop body.
        // The child thus opens its own SQLite connection instead of inheriting one, which SQLite
        // does not allow across a fork.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            SaveForever(dir_, fds[1]);
        }
        ::close(fds[1]);
        char byte = 0;
        // Blocks until the child reports. The parent has closed its own write end, so a child that
        // dies early yields 0 here instead of a wait without end.
        ASSERT_EQ(::read(fds[0], &byte, 1), 1) << "the child saved twice";
        ::close(fds[0]);
        ::usleep(static_cast<useconds_t>(500 + round * 1500));  // somewhere in later saves
        ::kill(child, SIGKILL);
        int status = 0;
        // Once the child is reaped, its file locks are gone and the parent can open the store.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

        engine::Engine eng(Config());
        // A missing key reads as -1, which fails the check for at least 3 and cannot be taken for
        // a saved value.
        const int first = PlayerPrefs::GetInt(kStatKeys[0], -1);
        EXPECT_GE(first, 3) << "round " << round;
        for (std::string_view key : kStatKeys)
            EXPECT_EQ(PlayerPrefs::GetInt(key, -1), first) << key << " in round " << round;
    }
}

}  // namespace
