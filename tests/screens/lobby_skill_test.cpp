// The skill screen through clicks: equipping and swapping slots (read back after a
// relaunch), the paid spin charged once with its cards saved, a refused spin, the free
// spins' daily limit and the first visit's free spin.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "fighter/player.h"
#include "progression/coin_manager.h"
#include "progression/daily_reward_manager.h"
#include "progression/player_info.h"
#include "progression/skill_manager.h"
#include "progression/stat_manager.h"
#include "screens/game_lobby.h"
#include "screens/lobby_skill.h"
#include "skills/player_skill.h"
#include "tests/screens/lobby_support.h"
#include "tests/support/headless.h"

namespace {

using gameplay::CoinManager;
using gameplay::PlayerInfo;
using gameplay::SkillManager;

// Adds up the copies of every skill, so a spin of ten cards raises the total by exactly 10
// whichever skills are drawn and however many are duplicates.
int TotalCards() {
    int n = 0;
    for (const auto& s : SkillManager::skillList()) n += s->count;
    return n;
}

class LobbySkillTest : public lobbytest::LobbyTest {
  protected:
    LobbySkillTest() : LobbyTest("lobby_skill") {}
    void Open() {
        ASSERT_TRUE(game_->Click("btn_skill"));
        game_->Frames(3);
    }
    gameplay::LobbySkill& Panel() {
        return *game_->world().FindObjectOfType<gameplay::LobbySkill>(true);
    }
    // Goes by skill id through the panel, because the boxes are told apart by id here and not by
    // object name. Returns false when there is no such box or it is not active.
    bool ClickBox(int id) {
        gameplay::UI_SkillBox* b = Panel().box(id);
        return b && game_->ClickObject(b->gameObject());
    }
    // Through the result (tap) and the summary (tap) back to the panel.
    void FinishSpin() {
        // Needs a spin under way. The result screen and then the summary each get time before
        // their tap, and the panel counts as spinning until the second tap has closed the show.
        game_->Seconds(1.2);
        ASSERT_TRUE(game_->Click("bg"));
        game_->Seconds(1.3);
        ASSERT_TRUE(game_->Click("hint"));
        game_->Frames(3);
        EXPECT_FALSE(Panel().spinning());
    }
};

TEST_F(LobbySkillTest, EquippingAndSwappingSlotsIsStoredAndReachesTheFighter) {
    Launch();
    // Granted before the panel opens, so that the box for 1005 is already owned when it is shown.
    SkillManager::GotSkill(1005, 3);  // own a third skill
    SkillManager::Save();
    Open();
    EXPECT_TRUE(Panel().box(1001)->equipped()) << "slot 1 is active and holds 1001";
    ASSERT_TRUE(game_->Click("slot_2"));
    // Pressing a slot only chooses where the next skill goes; the slot's content changes when a
    // box is pressed.
    EXPECT_EQ(Panel()._activeSlot, 2);
    EXPECT_TRUE(Panel().box(1002)->equipped());
    ASSERT_TRUE(ClickBox(1005));
    EXPECT_EQ(PlayerInfo::GetSlotSkillID(2), 1005);
    // Slot numbers start at 1 but the array starts at 0, so slot 2 is element 1.
    EXPECT_EQ(Panel()._slots[1]->sprite, Panel().box(1005)->_info->icon()) << "slot 2's icon";
    ASSERT_TRUE(game_->Click("slot_1"));
    // The pair of slots goes from (1001, 1002) to (1001, 1005) with the press above, and to (1002,
    // 1005) with this one.
    ASSERT_TRUE(ClickBox(1002));  // the old slot-2 skill into slot 1: a swap
    EXPECT_EQ(PlayerInfo::GetSlotSkillID(1), 1002);
    ASSERT_TRUE(ClickBox(1013));  // not owned: selectable for its text, not equipped
    EXPECT_EQ(PlayerInfo::GetSlotSkillID(1), 1002);
    EXPECT_NE(Panel()._skillDescText->text.find(SkillManager::GetSkillInfo(1013)->name),
              std::string::npos);
    ASSERT_TRUE(game_->Click("btn_back"));
    game_->Seconds(0.3);
    // The fighter holds its skills in its own component, apart from the stored slot ids, so both
    // places are checked. It is read after the panel has been left.
    auto* skills =
        gameplay::GameLobby::Instance()->_player->gameObject().GetComponent<skill::PlayerSkill>();
    EXPECT_EQ(skills->GetSkill(1)->id, 1002) << "the lobby fighter carries the new slots";
    EXPECT_EQ(skills->GetSkill(2)->id, 1005);

    game_->Shutdown();
    Launch();
    EXPECT_EQ(PlayerInfo::GetSlotSkillID(1), 1002);
    EXPECT_EQ(PlayerInfo::GetSlotSkillID(2), 1005);
    Open();
    EXPECT_TRUE(Panel().box(1002)->equipped());
}

TEST_F(LobbySkillTest, PaidSpinChargesOnceAndSavesTheCards) {
    Launch();
    Open();
    const int cards = TotalCards();
    const int spins = SkillManager::gachaCount();
    ASSERT_TRUE(game_->Click("btn_spin"));
    EXPECT_TRUE(Panel().spinning());
    // A new data folder starts with 500 coins. The exact remainder is compared again below, so a
    // second charge would show.
    EXPECT_EQ(CoinManager::totalCoins(), 500 - gameplay::LobbySkill::kSpinPrice);
    // The cards are credited at the press, while the show is still running, so the screens that
    // follow only present them.
    EXPECT_EQ(TotalCards(), cards + 10);
    // Calling the handler directly bypasses the button and the pointer, so the refusal has to come
    // from the handler itself.
    Panel().OnSpin(gameplay::LobbySkill::kSpinPrice);  // a second press during the show
    EXPECT_EQ(CoinManager::totalCoins(), 500 - gameplay::LobbySkill::kSpinPrice);
    EXPECT_EQ(SkillManager::last_GotSkill_list().empty(), false);
    ASSERT_NO_FATAL_FAILURE(FinishSpin());
    // Exactly one more, so the refused second press was not counted as a spin either.
    EXPECT_EQ(SkillManager::gachaCount(), spins + 1);
    game_->Shutdown();
    Launch();
    EXPECT_EQ(TotalCards(), cards + 10) << "the cards were saved";
    EXPECT_EQ(CoinManager::totalCoins(), 500 - gameplay::LobbySkill::kSpinPrice);
}

TEST_F(LobbySkillTest, SpinWithTooFewCoinsChangesNothingAndSaysWhy) {
    game_->Launch({});
    // Written during a short first launch and read by the next one; 100 coins are less than the
    // price of a spin.
    engine::PlayerPrefs::SetInt("totalCoins", 100);
    game_->Shutdown();
    Launch();
    Open();
    const int cards = TotalCards();
    ASSERT_TRUE(game_->Click("btn_spin"));
    EXPECT_FALSE(Panel().spinning());
    EXPECT_EQ(CoinManager::totalCoins(), 100);
    EXPECT_EQ(TotalCards(), cards);
    EXPECT_EQ(Panel()._txtMessage->text, "Not enough coins for a spin");
    // This search leaves out inactive objects, so it asks whether a result screen is showing.
    EXPECT_EQ(game_->world().FindObjectOfType<gameplay::SkillGachaResultScreen>(), nullptr);
}

TEST_F(LobbySkillTest, FreeSpinsAfterAnAdvertStopAtTheDailyLimit) {
    Launch();
    Open();
    gameplay::LobbySkill& p = Panel();
    // The button turns on only when an advert is ready, so it is waited for. The reference to the
    // panel is good until the shutdown below; after that the panel is looked up again.
    ASSERT_TRUE(game_->eng().RunUntil([&] { return p._btnFreeSpin->interactable; }, 600));
    EXPECT_EQ(p._txtFreeCount->text, "(5/5)");
    const int cards = TotalCards();
    ASSERT_TRUE(game_->Click("btn_free_spin"));
    // The click starts the advert, and the spin begins once it has been watched, so the test polls
    // instead of checking at once.
    ASSERT_TRUE(game_->eng().RunUntil([&] { return p.spinning(); }, 600)) << "paid by the advert";
    EXPECT_EQ(CoinManager::totalCoins(), 500) << "a free spin costs no coins";
    EXPECT_EQ(TotalCards(), cards + 10);
    EXPECT_EQ(gameplay::DailyRewardManager::skillFreeSpinRemain, 4);
    ASSERT_NO_FATAL_FAILURE(FinishSpin());
    EXPECT_EQ(p._txtFreeCount->text, "(4/5)");

    // Spent for today: the button stays off and reads (0/5), also after a relaunch.
    engine::PlayerPrefs::SetInt("skillFreeSpinRemain", 0);
    game_->Shutdown();
    Launch();
    Open();
    // Leaves time for an advert to load, to show that a ready advert does not turn the button on
    // when no spins remain.
    game_->Seconds(1.5);
    EXPECT_FALSE(Panel()._btnFreeSpin->interactable);
    EXPECT_EQ(Panel()._txtFreeCount->text, "(0/5)");
    // The click succeeds because the object is active even though it is not interactable; the
    // check below shows that the press had no effect.
    ASSERT_TRUE(game_->Click("btn_free_spin"));
    game_->Seconds(1.0);
    EXPECT_FALSE(Panel().spinning());
}

TEST_F(LobbySkillTest, FirstVisitSpinsOnceForFree) {
    lobbytest::LaunchOptions o;
    o.passTutorials = false;
    o.returning = true;
    Launch(o);
    game_->Seconds(1.0);  // the guide has started (and reset both tutorials)
    // Must come after the wait above: set any earlier, the flag would be cleared by the guide's
    // reset.
    gameplay::StatManager::SetTutorialPassed(true);  // only the skill tutorial is left
    game_->Seconds(2.0);                             // the guide moves on to the skills
    Open();
    ASSERT_NE(game_->Find("tutorial"), nullptr);
    const int cards = TotalCards();
    ASSERT_TRUE(game_->Click("btn_tutorial_spin"));
    EXPECT_EQ(CoinManager::totalCoins(), 500);
    EXPECT_EQ(TotalCards(), cards + 10);
    // The tutorial counts as passed from the press itself, before the result has been tapped away.
    EXPECT_TRUE(SkillManager::tutorialPassed());
    ASSERT_NO_FATAL_FAILURE(FinishSpin());
    ASSERT_TRUE(game_->Click("btn_back"));
    game_->Shutdown();
    // The same options again, so Launch does not mark the tutorials passed and the missing
    // tutorial must come from the stored flag.
    Launch(o);
    Open();
    EXPECT_EQ(game_->Find("tutorial"), nullptr) << "shown once";
}

}  // namespace
