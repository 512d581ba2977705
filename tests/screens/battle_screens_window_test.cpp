// A ranked battle played to its end in a real window (Mesa under Xvfb), with the simulated
// advert service: screenshots of the countdown, the battle screen mid-fight, the reward
// popup and the ranking screen, on a 16:9 window and on a tall phone. Kept under
// "screenshots/battle_screens" in the working folder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/scenes.h"
#include "battle/battle_scene.h"
#include "battle/game_play.h"
#include "battle/game_play_ui.h"
#include "battle/player_status_ui.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/storage/preference_store.h"
#include "fighter/damage.h"
#include "fighter/player.h"
#include "fighter/player_event.h"
#include "fighter/player_god_mode.h"
#include "game/game_manager.h"
#include "presentation/palette.h"
#include "screens/battle_screens.h"
#include "screens/ranking_screen.h"
#include "screens/reward_popup.h"
#include "screens/skill_tutorial_screen.h"
#include "services/platform/platform.h"
#include "tests/support/game_flow.h"
#include "tests/support/headless.h"
#include "tests/support/window_test.h"
#include "tests/support/xvfb.h"

namespace {

using gameplay::GamePlay;

// Window size in pixels. It is the suite's parameter and also ends up in the test names and the
// screenshot names.
struct Size {
    int width, height;
};

// Plays the game's own scenes in a window. RunUntil and RunFor move it forward, Shot saves a
// picture, and CountNear turns that picture into a number that a test can check.
class BattleScreensWindowTest : public testsupport::WindowFixture<::testing::TestWithParam<Size>> {
  protected:
    void SetUp() override {
        OpenWindow(GetParam().width, GetParam().height, "battle_screens_window");
        // A fatal assertion in OpenWindow leaves that function but not this one, so SetUp has to
        // stop by itself before it uses an engine that may not be there.
        if (HasFatalFailure()) return;
        // Has to be on before a frame is drawn, because Shot reads the picture back after its Step
        // is over.
        engine::Renderer::Current()->KeepLastFrame(true);
        gameplay::RegisterGameScenes(*engine_);
        // Adverts of 0.2 s keep the way out of the battle short, so the waits below aren't spent
        // on them.
        sdk::ServiceSettings settings = testsupport::QuickAdSettings();
        settings.ads.interstitialSeconds = 0.2f;
        settings.ads.rewardedSeconds = 0.2f;
        sdk::Platform::Get().SetSettings(settings);
        gameplay::PlayerGodMode::available = -1;
        // Written before any scene is loaded, so the screens already find these values when they
        // are built.
        engine::PlayerPrefs::SetInt("playCount", 5);
        engine::PlayerPrefs::SetInt("ingame_rewards_guide", 0);
        shots_ = std::filesystem::current_path() / "screenshots" / "battle_screens";
        std::filesystem::create_directories(shots_);
    }
    // Measures unscaled time, so slow motion or a stopped game can't stretch the limit. The
    // condition is tested after each Step: at least one frame runs even if it was already true,
    // and with zero seconds the answer is false without a frame.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double end = engine_->time().unscaledTime + seconds;
        while (engine_->time().unscaledTime < end) {
            engine_->Step();
            if (done()) return true;
        }
        return false;
    }
    void RunFor(double seconds) {
        RunUntil([] { return false; }, seconds);
    }
    // Steps once more so that changes made just before the call are in the picture. "countdown" on
    // the first size is saved as countdown_1280x720.png.
    engine::Image Shot(const std::string& name) {
        engine_->Step();
        engine::Image img = engine::Renderer::Current()->CaptureFrame();
        img.SavePng(shots_ / (name + "_" + std::to_string(GetParam().width) + "x" +
                              std::to_string(GetParam().height) + ".png"));
        return img;
    }
    // Pixels within `tolerance` (0..255 per channel) of `colour` in the image's middle half
    // (or all of it).
    static int CountNear(const engine::Image& img, glm::vec4 colour, int tolerance,
                         bool whole = false) {
        // The middle half of 1280x720 is x from 320 to 959 and y from 180 to 539, a quarter of the
        // pixels. Pass `whole` for things that sit near the edges.
        int n = 0;
        const int x0 = whole ? 0 : img.width / 4, x1 = whole ? img.width : img.width * 3 / 4;
        const int y0 = whole ? 0 : img.height / 4, y1 = whole ? img.height : img.height * 3 / 4;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // Channels run from 0 to 1 and the tolerance from 0 to 255, hence the factor; 40
                // allows a difference of about 0.16. Alpha is ignored.
                const glm::vec4 p = img.PixelAt(x, y);
                if (std::abs(p.r - colour.r) * 255 <= tolerance &&
                    std::abs(p.g - colour.g) * 255 <= tolerance &&
                    std::abs(p.b - colour.b) * 255 <= tolerance)
                    ++n;
            }
        return n;
    }
    std::filesystem::path shots_;
};

// One pass through the whole flow: start scene, lobby, ranked battle, reward popup, ranking. Each
// stage is waited for by its own condition, since loading times differ from one window to the
// next.
TEST_P(BattleScreensWindowTest, RankedBattleToTheRankingScreen) {
    ASSERT_TRUE(engine_->scenes().LoadScene(0));
    ASSERT_TRUE(RunUntil(
        [&] {
            // The scene name alone isn't enough: ranked mode is asked for only once no load is
            // pending and the manager exists.
            return engine_->scenes().activeSceneName() == "Lobby" &&
                   !engine_->scenes().loadPending() && gameplay::GameManager::Instance();
        },
        30));
    gameplay::GameManager::Instance()->GoToRankedMode();
    ASSERT_TRUE(
        RunUntil([] { return GamePlay::Instance() && GamePlay::Instance()->isReady(); }, 30));
    // The countdown, just after it shows its first number.
    ASSERT_TRUE(
        RunUntil([] { return gameplay::GamePlayUI::Instance()->countdown() != nullptr; }, 10));
    RunFor(0.3);
    Shot("countdown");
    ASSERT_TRUE(RunUntil([] { return GamePlay::Instance()->isPlay(); }, 10));

    // Mid-fight: hits on two bots (one critical), a running combo, the buttons after a touch.
    GamePlay& g = *GamePlay::Instance();
    const int64_t f = engine::Time::frameCount();
    engine::Input::Current()->Script({{f + 1, engine::ScriptedPointer::Action::Down, {5, 5}},
                                      {f + 3, engine::ScriptedPointer::Action::Up, {5, 5}}});
    RunFor(0.5);
    // Fighter 0 is the player and is left alone. The others take 12 times their number, so 12, 24
    // and so on, which leaves their bars at different levels for the picture; number 1 is hit
    // critically.
    for (gameplay::Player* p : g.AllFighters())
        if (p->playerID() > 0)
            p->GotDamage({1.f, 0.f, 0.f}, 12.f * p->playerID(), 1.f, p->playerID() == 1);
    gameplay::IDamage::onGotDamage.Raise(g.GetPlayer(1)->transform().position(), 48.f, true);
    gameplay::PlayerEvent::OnCombo.Raise(7, 1.6f);
    // Long enough for the numbers to rise a little, and well within the 0.5 s that a small one
    // lives.
    RunFor(0.15);
    const engine::Image hud = Shot("battle_hud");
    // The human's life panel (or bar) wears the player's blue.
    EXPECT_GT(CountNear(hud, glm::vec4(0.15f, 0.55f, 1.f, 1.f), 40, true), 100);

    // The end: the reward popup after its delay.
    g.debug_win();
    // The popup object is there as soon as the battle is won, but its panel opens later, so the
    // two are checked separately.
    auto* popup = world().FindObjectOfType<gameplay::UI_RewardPopupOnBattleEnd>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(RunUntil([&] { return popup->panelShown(); }, 10));
    RunFor(0.4);
    const engine::Image reward = Shot("reward_popup");
    EXPECT_GT(CountNear(reward, gameplay::palette::kGold, 30), 200)
        << "coins and the advert button";
    popup->OnNoThanks();

    ASSERT_TRUE(RunUntil(
        [&] { return world().FindObjectOfType<gameplay::utils::UI_RankingScreen>(); }, 10));
    auto* ranking = world().FindObjectOfType<gameplay::utils::UI_RankingScreen>();
    // Waits for the first ranking motion to finish, so the bars are counted at rest and not
    // halfway through a move.
    ASSERT_TRUE(RunUntil([&] { return ranking->motionsDone() >= 1; }, 15));
    RunFor(0.3);
    const engine::Image rank = Shot("ranking");
    EXPECT_GT(CountNear(rank, gameplay::palette::kPositive, 30), 200) << "the player's green bar";
    EXPECT_GT(CountNear(rank, gameplay::palette::kAccent, 30), 200) << "the other places";
}

// The battle screen over the palest and the darkest stages, and the skill tutorial.
TEST_P(BattleScreensWindowTest, HudReadsOverEveryLeagueAndTheSkillTutorialFits) {
    for (const int league : {5, 10}) {
        gameplay::BattleSetup setup;
        setup.league = league;
        setup.totalPlayers = 4;
        // No waiting for opponents and no countdown, so both leagues come quickly to the fight.
        setup.hasWaitForOpps = false;
        setup.hasCountdown = false;
        // Takes over scene 2 from the game's own registration, so the league can be chosen.
        // `setup` is copied, as it ends with each turn of the loop.
        engine_->scenes().Register(2, "GamePlay", [setup](engine::World& w) {
            gameplay::BuildBattleScene(w, setup);
            gameplay::InstallBattleScreens(w);
        });
        ASSERT_TRUE(engine_->scenes().LoadScene(2));
        ASSERT_TRUE(
            RunUntil([] { return GamePlay::Instance() && GamePlay::Instance()->isPlay(); }, 20));
        RunFor(0.6);
        GamePlay& g = *GamePlay::Instance();
        for (gameplay::Player* p : g.AllFighters())
            if (p->playerID() > 0)
                p->GotDamage({1.f, 0.f, 0.f}, 12.f * p->playerID(), 1.f, p->playerID() == 1);
        RunFor(0.1);
        Shot("hud_league" + std::to_string(league));
    }
    // Opened over the battle of the last league in the loop, so its text is judged against a
    // running fight.
    gameplay::UI_SkillTutorialScreen::Create(world());
    RunFor(0.3);
    const engine::Image tut = Shot("skill_tutorial");
    EXPECT_GT(CountNear(tut, gameplay::palette::kGold, 30), 200) << "the title and the rings";
}

// Three shapes: wide, tall phone and 4:3. The last argument names each run by its size, such as
// 540x1170, in place of a bare index.
INSTANTIATE_TEST_SUITE_P(Sizes, BattleScreensWindowTest,
                         ::testing::Values(Size{1280, 720}, Size{540, 1170}, Size{960, 720}),
                         [](const ::testing::TestParamInfo<Size>& i) {
                             return std::to_string(i.param.width) + "x" +
                                    std::to_string(i.param.height);
                         });

}  // namespace
