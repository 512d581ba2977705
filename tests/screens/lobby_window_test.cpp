// The lobby on screen (Mesa under Xvfb) at 16:9, 4:3 and a tall phone: every lobby screen
// shot for a person to look at (kept under the temp folder's "dashfall_lobby_shots"), and
// a new player's first visit walked by scripted clicks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "battle/game_play.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/storage/preference_store.h"
#include "fighter/player.h"
#include "fighter/player_god_mode.h"
#include "game/game_manager.h"
#include "progression/coin_manager.h"
#include "progression/skill_manager.h"
#include "progression/stat_manager.h"
#include "screens/tutorial_guide.h"
#include "tests/screens/lobby_support.h"
#include "tests/support/headless.h"

namespace {

struct Screen {
    const char* name;
    int width, height;
};

std::filesystem::path ShotDir() {
    if (const char* dir = std::getenv("DASHFALL_SHOTS")) return dir;
    return std::filesystem::temp_directory_path() / "dashfall_lobby_shots";
}

class LobbyWindowTest : public ::testing::TestWithParam<Screen> {
  protected:
    void SetUp() override { dir_ = testsupport::MakeTempDir("lobby_window"); }
    void TearDown() override {
        game_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    lobbytest::LobbyGame& Game() {
        if (!game_) game_ = std::make_unique<lobbytest::LobbyGame>(dir_);
        return *game_;
    }
    std::string ShotName(const std::string& what) const {
        return std::string(GetParam().name) + "_" + what + ".png";
    }
    std::filesystem::path dir_;
    std::unique_ptr<lobbytest::LobbyGame> game_;
};

TEST_P(LobbyWindowTest, ReturningPlayersLobbyAndItsScreens) {
    lobbytest::LaunchOptions o;
    o.window = true;
    o.width = GetParam().width;
    o.height = GetParam().height;
    ASSERT_NO_FATAL_FAILURE(Game().Launch(o));
    ASSERT_TRUE(Game().RunUntilLobby());
    Game().Seconds(0.6);
    Game().Shot(ShotDir(), ShotName("lobby"));
    ASSERT_TRUE(Game().Click("btn_setting"));
    Game().Seconds(0.3);
    Game().Shot(ShotDir(), ShotName("settings"));
    ASSERT_TRUE(Game().Click("btn_resume"));
    ASSERT_TRUE(Game().Click("btn_stats"));
    Game().Seconds(0.8);
    Game().Shot(ShotDir(), ShotName("stats"));
    ASSERT_TRUE(Game().Click("btn_upgrade"));
    Game().Seconds(0.15);
    Game().Shot(ShotDir(), ShotName("stats_bought"));
    ASSERT_TRUE(Game().Click("btn_back"));
    Game().Seconds(0.4);
    ASSERT_TRUE(Game().Click("btn_skill"));
    Game().Seconds(0.4);
    Game().Shot(ShotDir(), ShotName("skills"));
    gameplay::CoinManager::GetCoins(1000, true);
    ASSERT_TRUE(Game().Click("btn_spin"));
    Game().Seconds(0.8);
    Game().Shot(ShotDir(), ShotName("spin_flying"));
    Game().Seconds(2.0);
    Game().Shot(ShotDir(), ShotName("spin_result"));
    ASSERT_TRUE(Game().Click("bg"));
    Game().Seconds(1.6);
    Game().Shot(ShotDir(), ShotName("spin_summary"));
    ASSERT_TRUE(Game().Click("hint"));
    Game().Seconds(0.5);
    Game().Shot(ShotDir(), ShotName("skills_after"));
}

// The daily popups and the free-play choice: the login bonus's choice and stamp pages on
// the launch's first visit, the coin gift on a later one.
TEST_P(LobbyWindowTest, DailyPopupsAndFreePlay) {
    lobbytest::LaunchOptions o;
    o.window = true;
    o.width = GetParam().width;
    o.height = GetParam().height;
    o.dailyTaken = false;
    ASSERT_NO_FATAL_FAILURE(Game().Launch(o));
    ASSERT_TRUE(Game().RunUntilLobby());
    ASSERT_TRUE(Game().WaitFor([&] { return Game().Find("btn_normal") != nullptr; }, 5.0));
    Game().Seconds(0.3);
    Game().Shot(ShotDir(), ShotName("login_bonus"));
    ASSERT_TRUE(Game().Click("btn_normal"));
    Game().Seconds(2.0);
    Game().Shot(ShotDir(), ShotName("login_bonus_stamps"));
    ASSERT_TRUE(Game().Click("btn_close"));
    ASSERT_TRUE(Game().Click("btn_freeplay"));
    Game().Seconds(0.5);
    Game().Shot(ShotDir(), ShotName("free_play"));
    ASSERT_TRUE(Game().Click("back"));
    // A later visit the next day: the coin gift.
    engine::PlayerPrefs::DeleteKey("lastGetCoinReward");
    gameplay::GameManager::Instance()->GoToLobby();
    ASSERT_TRUE(Game().RunUntilLobby());
    ASSERT_TRUE(Game().WaitFor([&] { return Game().Find("btn_no_thanks") != nullptr; }, 5.0));
    Game().Seconds(0.3);
    Game().Shot(ShotDir(), ShotName("coin_gift"));
    ASSERT_TRUE(Game().Click("btn_no_thanks"));
}

// A new player's first visit by clicks: the tutorial battle, the first ranked battle's
// ranking, the guide into the stats screen, the free upgrade, out, the skills, the free
// spin, back to the lobby and a ranked battle started.
TEST_P(LobbyWindowTest, NewPlayersFirstVisit) {
    lobbytest::LaunchOptions o;
    o.window = true;
    o.width = GetParam().width;
    o.height = GetParam().height;
    o.passTutorials = false;
    ASSERT_NO_FATAL_FAILURE(Game().Launch(o));
    ASSERT_TRUE(Game().inBattle());
    gameplay::PlayerGodMode::available = -1;
    gameplay::GamePlay* g = gameplay::GamePlay::Instance();
    ASSERT_TRUE(Game().WaitFor([&] { return g->isReady(); }, 60.0));
    Game().Seconds(0.5);
    Game().Shot(ShotDir(), ShotName("first_tutorial_battle"));
    // By handle: the next battle's controller may be made at the very address of this one.
    const engine::Handle<gameplay::GamePlay> tutorial(g);
    g->debug_win();
    ASSERT_TRUE(Game().WaitFor([&] { return gameplay::GamePlay::Instance() && !tutorial; }, 30.0))
        << "the first ranked battle follows the tutorial";
    // Its fight starts unless an offer (god mode, when an advert is loaded) waits for an
    // answer; either way its end leads to the ranking and the lobby.
    gameplay::GamePlay* ranked = gameplay::GamePlay::Instance();
    if (Game().WaitFor([&] { return ranked->isPlay(); }, 20.0)) {
        ranked->debug_win();
        Game().Seconds(2.5);
        Game().Shot(ShotDir(), ShotName("first_battle_end"));
        ranked->ShowSummary();
        Game().Seconds(1.5);
        Game().Shot(ShotDir(), ShotName("first_ranking"));
    }
    gameplay::GameManager::Instance()->NextToLobby();
    ASSERT_TRUE(Game().WaitFor([&] { return Game().inLobby(); }, 60.0));
    Game().Frames(3);
    Game().Seconds(1.0);
    Game().Shot(ShotDir(), ShotName("first_lobby_guide"));
    auto* guide = gameplay::UI_GameTutorialGuide::Instance();
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(guide->shown(gameplay::UI_GameTutorialGuide::Step::GotoStats));
    ASSERT_TRUE(Game().Click("btn_stats"));  // under the guide's pointer: its button takes it
    Game().Seconds(0.8);
    Game().Shot(ShotDir(), ShotName("first_stats_free"));
    ASSERT_TRUE(Game().Click("btn_upgrade"));
    Game().Seconds(2.1);  // the pointer out has settled
    Game().Shot(ShotDir(), ShotName("first_stats_close"));
    ASSERT_TRUE(guide->shown(gameplay::UI_GameTutorialGuide::Step::CloseStatsScreen));
    ASSERT_TRUE(Game().Click("btn_back"));
    Game().Seconds(0.8);
    ASSERT_TRUE(guide->shown(gameplay::UI_GameTutorialGuide::Step::GotoSkill));
    Game().Shot(ShotDir(), ShotName("first_goto_skill"));
    ASSERT_TRUE(Game().Click("btn_skill"));
    Game().Seconds(0.6);
    Game().Shot(ShotDir(), ShotName("first_skill_tutorial"));
    ASSERT_TRUE(Game().Click("btn_tutorial_spin"));
    Game().Seconds(2.5);
    Game().Shot(ShotDir(), ShotName("first_spin"));
    ASSERT_TRUE(Game().Click("bg"));
    Game().Seconds(1.5);
    ASSERT_TRUE(Game().Click("hint"));
    Game().Seconds(0.3);
    ASSERT_TRUE(Game().Click("btn_back"));
    Game().Seconds(0.6);
    Game().Shot(ShotDir(), ShotName("first_lobby_after"));
    EXPECT_TRUE(gameplay::SkillManager::tutorialPassed());
    EXPECT_TRUE(gameplay::StatManager::tutorialPassed());
    ASSERT_TRUE(Game().Click("btn_play"));
    ASSERT_TRUE(Game().WaitFor([&] { return Game().inBattle(); }, 30.0))
        << "a ranked battle starts";
}

INSTANTIATE_TEST_SUITE_P(Shapes, LobbyWindowTest,
                         ::testing::Values(Screen{"wide", 1280, 720}, Screen{"classic", 960, 720},
                                           Screen{"phone", 540, 1170}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
