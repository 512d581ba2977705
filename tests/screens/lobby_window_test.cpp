// The lobby on screen (Mesa under Xvfb) at 16:9, 4:3 and a tall phone: every lobby screen
// shot for a person to look at (kept under the temp folder's "dashfall_lobby_shots"), and
// a new player's first visit walked by scripted clicks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "progression/coin_manager.h"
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

INSTANTIATE_TEST_SUITE_P(Shapes, LobbyWindowTest,
                         ::testing::Values(Screen{"wide", 1280, 720}, Screen{"classic", 960, 720},
                                           Screen{"phone", 540, 1170}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
