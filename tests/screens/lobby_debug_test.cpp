// The debug tools: the hidden window's triple tap, its battle part, deleting the player's
// data behind a confirmation into a fresh working lobby, the frame counter's figure and
// the on-screen log's kept lines.
#include <gtest/gtest.h>

#include "battle/game_play.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/ui_text.h"
#include "fighter/player.h"
#include "game/game_debug.h"
#include "game/game_manager.h"
#include "progression/coin_manager.h"
#include "progression/stat_manager.h"
#include "screens/coin_panel.h"
#include "screens/game_lobby.h"
#include "tests/screens/lobby_support.h"
#include "tests/support/headless.h"

namespace {

using vantro::debug::GameDebug;

// Launches into the lobby before each test, then works the debug tools by clicks and reads
// GameDebug's own state. TapAt and Debug() need the running game, so they are of use only once
// SetUp has finished.
class LobbyDebugTest : public lobbytest::LobbyTest {
  protected:
    LobbyDebugTest() : LobbyTest("lobby_debug") {}
    void SetUp() override {
        LobbyTest::SetUp();
        Launch();
    }
    GameDebug& Debug() { return *GameDebug::instance(); }
    // Taps the hot spot at the given seconds from now (unscaled, 1/60 s frames).
    void TapAt(std::initializer_list<double> times) {
        double now = 0.0;
        for (double t : times) {
            // Allows 3 frames, 0.05 s, for the click itself, so that the tap falls at t. The times
            // 0.1, 0.5 and 1.1 give waits of 0.05, 0.35 and 0.55 s. Times must rise from tap to
            // tap.
            game_->Seconds(t - now - 3.0 / 60.0);
            now = t;
            ASSERT_TRUE(game_->Click("debug_hot_spot"));
        }
    }
};

TEST_F(LobbyDebugTest, ThreeQuickTapsOpenTheWindowSlowOnesDoNot) {
    ASSERT_NE(GameDebug::instance(), nullptr);
    TapAt({0.1, 0.5, 1.1});
    EXPECT_FALSE(Debug().windowOpen()) << "0.6 s before the third tap starts a new count";
    EXPECT_EQ(Debug().count, 1);
    TapAt({0.1, 0.5, 0.9});
    EXPECT_TRUE(Debug().windowOpen());
    EXPECT_EQ(Debug().count, 0);
    EXPECT_FALSE(Debug()._debugGamePlayWindow->activeSelf()) << "no battle: no win or lose";
    ASSERT_TRUE(game_->Click("dbg_close"));
    EXPECT_FALSE(Debug().windowOpen());
    Debug().OnTap();
    EXPECT_EQ(Debug().count, 1) << "a tap after an opening counts from 1";
}

TEST_F(LobbyDebugTest, BattlePartFollowsTheRunningBattle) {
    gameplay::GameManager::Instance()->GoToRankedMode();
    ASSERT_TRUE(game_->eng().RunUntil([&] { return game_->inBattle(); }, 600));
    gameplay::GamePlay* g = gameplay::GamePlay::Instance();
    ASSERT_TRUE(game_->eng().RunUntil([&] { return g->isPlay(); }, 60 * 15));
    Debug().OpenDebugWindow();
    // Frames pass before each reading so that the window can follow the battle's state.
    game_->Frames(2);
    EXPECT_TRUE(Debug()._debugGamePlayWindow->activeSelf());
    ASSERT_TRUE(game_->Click("dbg_win"));
    EXPECT_TRUE(g->isGameOver());
    EXPECT_TRUE(g->isPlayerWin());
    game_->Frames(2);
    EXPECT_FALSE(Debug()._debugGamePlayWindow->activeSelf());
}

TEST_F(LobbyDebugTest, DeletingPlayerDataAsksFirstAndLeavesAFreshLobby) {
    gameplay::CoinManager::GetCoins(5000, true);
    gameplay::StatManager::UpgradeAttack();
    // Saved first, so the deletion has to clear stored progress as well as the values in memory.
    gameplay::StatManager::Save();
    Debug().OpenDebugWindow();
    ASSERT_TRUE(game_->Click("dbg_delete"));
    ASSERT_TRUE(game_->Click("no"));
    EXPECT_EQ(gameplay::CoinManager::totalCoins(), 5500) << "no keeps everything";
    ASSERT_TRUE(game_->Click("dbg_delete"));
    ASSERT_TRUE(game_->Click("yes"));
    ASSERT_TRUE(game_->RunUntilLobby());
    game_->Seconds(1.0);
    // The balance was 500 + 5000 = 5500; a fresh player starts again from 500 and attack level 1.
    EXPECT_EQ(gameplay::CoinManager::totalCoins(), 500);
    EXPECT_EQ(gameplay::StatManager::lvAttack, 1);
    // Searched for after the reload, since the deletion brings up a new lobby with its own panel.
    auto* coins = game_->world().FindObjectOfType<gameplay::UI_CoinPanel>();
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->shownText(), "500") << "no screen shows the deleted balance";
    EXPECT_FALSE(Debug().windowOpen());
    ASSERT_TRUE(game_->Click("btn_play")) << "the fresh game plays";
    ASSERT_TRUE(game_->eng().RunUntil([&] { return game_->inBattle(); }, 600));
}

// One over 0.02 is 50, plus one 51. As a float 1/60 is slightly above a sixtieth, so one over it
// falls just under 60, is cut to 59 and gives 60. A frame time of 0 gives 0 instead of a division.
TEST(FpsDisplayTest, FigureIsOneOverTheFrameTimePlusOne) {
    EXPECT_EQ(vantro::debug::FPSDisplay::FpsFor(0.02f), 51);
    EXPECT_EQ(vantro::debug::FPSDisplay::FpsFor(1.f / 60.f), 60);
    EXPECT_EQ(vantro::debug::FPSDisplay::FpsFor(0.f), 0);
}

TEST_F(LobbyDebugTest, OnScreenLogKeepsTheLastFifteenLines) {
    auto* log = game_->world().FindObjectOfType<vantro::debug::OnScreenLog>(true);
    ASSERT_NE(log, nullptr);
    Debug().ToggleLog();
    ASSERT_TRUE(log->gameObject().activeSelf());
    for (int i = 0; i < 20; ++i) engine::log::Info("line " + std::to_string(i));
    ASSERT_EQ(log->myLogQueue.size(), 15u);
    EXPECT_EQ(log->myLogQueue.front(), "> line 5");
    EXPECT_EQ(log->myLogQueue.back(), "> line 19");
    game_->Frames(1);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(log->_textBox->text.rfind("\n> line 5", 0), 0u);
}

}  // namespace
