// The stats screen through clicks: prices and levels, the first visit's free Attack
// upgrade with the back button hidden until it is bought, a refused purchase and the
// fighter's reaction.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/ui_text.h"
#include "progression/coin_manager.h"
#include "progression/stat_manager.h"
#include "screens/game_lobby.h"
#include "screens/lobby_stats.h"
#include "tests/screens/lobby_support.h"
#include "tests/support/headless.h"

namespace {

using gameplay::CoinManager;
using gameplay::StatManager;
using Stat = gameplay::UI_StatUpgradeBar::Stat;

class LobbyStatsTest : public lobbytest::LobbyTest {
  protected:
    LobbyStatsTest() : LobbyTest("lobby_stats") {}
    gameplay::LobbyStats& Screen() {
        return *game_->world().FindObjectOfType<gameplay::LobbyStats>(true);
    }
    // Both lookups are unchecked, so they need a loaded lobby. The references die with the engine,
    // which is why the tests fetch the bar again after a relaunch.
    gameplay::UI_StatUpgradeBar& Bar(Stat s) { return *Screen().bar(s); }
    // Searches inside the bar's own first child, because the button's name alone does not say
    // which stat it belongs to. A true result means the press was sent, not that an upgrade was
    // bought.
    bool Buy(Stat s) {
        engine::Transform* b = Bar(s).transform().GetChild(0)->Find("btn_upgrade");
        return b && game_->ClickObject(b->gameObject());
    }
};

TEST_F(LobbyStatsTest, FirstVisitGivesTheFirstAttackUpgradeFreeAndHidesBackUntilThen) {
    lobbytest::LaunchOptions o;
    o.passTutorials = false;
    o.returning = true;
    // With these options the launch skips the first battle but leaves both tutorials open, which
    // the free upgrade depends on.
    Launch(o);
    game_->Seconds(1.0);  // the tutorial guide's pointer is up (its button opens the screen)
    ASSERT_TRUE(game_->Click("btn_stats"));
    game_->Frames(3);
    gameplay::UI_StatUpgradeBar& attack = Bar(Stat::Attack);
    EXPECT_EQ(attack.txt_title->text, "ATTACK (LV1)");
    EXPECT_EQ(attack.txt_point->text, "5");
    EXPECT_EQ(attack.txt_next_point->text, "10");
    EXPECT_EQ(attack.txt_cost->text, "FREE");
    // Find ignores inactive objects, so null here means the button cannot be seen or pressed; the
    // failed click confirms it.
    EXPECT_EQ(game_->Find("btn_back"), nullptr) << "no way out before the free upgrade";
    EXPECT_FALSE(game_->Click("btn_back"));
    const int coins = CoinManager::totalCoins();
    ASSERT_TRUE(Buy(Stat::Attack));
    game_->Frames(2);
    EXPECT_EQ(CoinManager::totalCoins(), coins) << "the first upgrade costs nothing";
    EXPECT_EQ(StatManager::lvAttack, 2);
    EXPECT_EQ(attack.txt_title->text, "ATTACK (LV2)");
    // The prices seen in these tests follow 225 times the current level: 450 at level 2, 675 at
    // level 3 and 900 at level 4.
    EXPECT_EQ(attack.txt_cost->text, "450");
    EXPECT_TRUE(StatManager::tutorialPassed());
    ASSERT_NE(game_->Find("btn_back"), nullptr);
    game_->Seconds(1.5);  // the guide now points at the way out
    ASSERT_TRUE(game_->Click("btn_back"));
    game_->Seconds(0.3);
    EXPECT_EQ(gameplay::GameLobby::Instance()->watchedScreen(), nullptr);

    // Stored: a relaunch (the skill part still to do) shows level 2 and no tutorial, and
    // the next upgrade is paid.
    game_->Shutdown();
    // Launched with the tutorials still not forced to passed, so the visible back button and the
    // paid price can only come from what was saved.
    Launch(o);
    game_->Seconds(1.0);
    ASSERT_TRUE(game_->Click("btn_stats"));
    game_->Frames(3);
    EXPECT_EQ(Bar(Stat::Attack).txt_title->text, "ATTACK (LV2)");
    EXPECT_NE(game_->Find("btn_back"), nullptr);
    EXPECT_EQ(Bar(Stat::Attack).txt_cost->text, "450");
}

TEST_F(LobbyStatsTest, DefenseUpgradeAtLevelThreePaysAndShowsTheNextStep) {
    game_->Launch({});
    engine::PlayerPrefs::SetInt("lvDefense", 3);
    // Chosen to be just enough: the upgrade costs 675 and leaves 700 - 675 = 25.
    engine::PlayerPrefs::SetInt("totalCoins", 700);
    game_->Shutdown();
    Launch();
    ASSERT_TRUE(game_->Click("btn_stats"));
    game_->Frames(2);
    EXPECT_EQ(Bar(Stat::Defense).txt_cost->text, "675");
    int reactions = 0;
    // The comparison adds 1 for Defense and 0 for another stat, so a final count of 1 means one
    // event for the right stat.
    StatManager::event_StatUp.Subscribe([&](const std::string& s) { reactions += s == "Defense"; });
    ASSERT_TRUE(Buy(Stat::Defense));
    EXPECT_EQ(CoinManager::totalCoins(), 25);
    EXPECT_EQ(reactions, 1);
    gameplay::UI_StatUpgradeBar& d = Bar(Stat::Defense);
    EXPECT_EQ(d.txt_title->text, "DEFENSE (LV4)");
    // The points are five per level: level 4 gives 20 and the next level 25.
    EXPECT_EQ(d.txt_point->text, "20");
    EXPECT_EQ(d.txt_next_point->text, "25");
    EXPECT_EQ(d.txt_cost->text, "900");
    EXPECT_TRUE(Screen().eff_StatUp->activeSelf()) << "the fighter's glow";
    game_->Shutdown();
    Launch();
    EXPECT_EQ(StatManager::lvDefense, 4);
}

TEST_F(LobbyStatsTest, TooFewCoinsBuysNothingAndSaysSo) {
    game_->Launch({});
    engine::PlayerPrefs::SetInt("totalCoins", 100);
    game_->Shutdown();
    Launch();
    ASSERT_TRUE(game_->Click("btn_stats"));
    game_->Frames(2);
    ASSERT_TRUE(Buy(Stat::Attack));
    // Both presses reach the button, so Buy returns true each time; the coins and the level below
    // show the refusal.
    ASSERT_TRUE(Buy(Stat::Attack));  // pressing again changes nothing either
    EXPECT_EQ(CoinManager::totalCoins(), 100);
    EXPECT_EQ(StatManager::lvAttack, 1);
    EXPECT_EQ(Bar(Stat::Attack).txt_title->text, "ATTACK (LV1)");
    EXPECT_EQ(Bar(Stat::Attack).txt_message->text, "Not enough coins");
    // Longer than the message stays up, so the text must be empty again afterwards.
    game_->Seconds(2.5);
    EXPECT_EQ(Bar(Stat::Attack).txt_message->text, "") << "the message goes";
    // By name this presses the first active upgrade button found, whichever bar it is in; the
    // point is only that presses still arrive.
    EXPECT_TRUE(game_->Click("btn_upgrade")) << "the screen stays usable";
    game_->Shutdown();
    // The refusal is checked once more after loading, so neither a lower balance nor a higher
    // level was stored.
    Launch();
    EXPECT_EQ(StatManager::lvAttack, 1);
    EXPECT_EQ(CoinManager::totalCoins(), 100);
}

}  // namespace
