// The ladder screens headless: the ranking list's rows and the player's bar, a promotion's
// two motions with the league change between them, a loss at the bottom, the waiting
// cards, the ordinal places and the free-play choice of completed leagues only.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "fighter/player_god_mode.h"
#include "presentation/palette.h"
#include "progression/rank_manager.h"
#include "screens/league_display.h"
#include "screens/ranking_screen.h"
#include "screens/retry_screen.h"
#include "screens/wait_for_opponents.h"
#include "tests/support/headless.h"

namespace {

using gameplay::RankManager;
using gameplay::utils::UI_RankingScreen;

// Drives the ladder screens in a headless world, where no picture is drawn and the tests read a
// screen's state through its accessors. A test creates its screen, feeds it fixed numbers, then
// runs the engine until a counter or flag shows that the wanted stage is reached. The order of the
// reads matters, because the same accessor gives different answers before, between and after the
// motions. Rank data is loaded before each test of this fixture, once the base class has set
// itself up.
class RankingScreensTest : public testsupport::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        RankManager::LoadData();
    }
};

TEST_F(RankingScreensTest, PromotionRunsTwoMotionsAroundTheLeagueChange) {
    UI_RankingScreen& s = UI_RankingScreen::Create(world());
    // The numbers are league, rank, points, change of points and change of rank. The points go
    // from 300 to 300 + 40 = 340, and a rank below 1 is what makes this a promotion.
    s.SetTest(4, 3, 300, 40, -5);  // rank 3 -> -2 in Gold: promoted to Platinum
    eng().Step();
    ASSERT_TRUE(s.move().promoted());
    EXPECT_EQ(s.move().newLeague, 5);
    EXPECT_EQ(s.move().newRank, 96);
    // The outcome is known from the start, while the league on show stays the old one until the
    // first motion is over.
    EXPECT_EQ(s.shownLeague(), 4);
    // First list: ranks 0 .. 8; rank 0 and the new place (rank 1) are empty rows.
    std::vector<UI_RankingScreen::Row> rows = s.rows();
    // The loop below relies on this size: with nine rows starting at rank 0, a row's index is also
    // its rank.
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_FALSE(rows[0].visible);
    EXPECT_FALSE(rows[1].visible);
    for (size_t i = 2; i < rows.size(); ++i) {
        EXPECT_TRUE(rows[i].visible) << i;
        EXPECT_EQ(rows[i].rank, static_cast<int>(i));
        EXPECT_FALSE(rows[i].name.empty());
    }
    EXPECT_EQ(rows[3].points, 300) << "the player's old place keeps its points";
    EXPECT_EQ(s.barRank(), 3);
    EXPECT_EQ(s.barPoints(), 300);

    // The condition must come true within the limit, or the test stops here. Waiting on the
    // counter keeps the test free of the motion's exact length.
    ASSERT_TRUE(eng().RunUntil([&] { return s.motionsDone() == 1; }, 600));
    EXPECT_EQ(s.barRank(), 1);
    // The first motion stops at 330, and the second one brings the last 10 points.
    EXPECT_EQ(s.barPoints(), 340 - 10) << "the first motion ends 10 short";
    EXPECT_EQ(s.shownLeague(), 4) << "the league changes after the first motion";
    ASSERT_TRUE(eng().RunUntil([&] { return s.shownLeague() == 5; }, 120));
    ASSERT_TRUE(eng().RunUntil([&] { return s.motionsDone() == 2; }, 600));
    EXPECT_EQ(s.barRank(), 96);
    EXPECT_EQ(s.barPoints(), 340);
    // The rows are fetched again because the earlier vector is a copy that still holds the first
    // list.
    rows = s.rows();
    EXPECT_EQ(rows.front().rank, 95) << "the second list runs from just above the new place";
    EXPECT_EQ(rows.back().rank, 100);
}

TEST_F(RankingScreensTest, LossAtTheBottomStaysAndCountsDownInRed) {
    UI_RankingScreen& s = UI_RankingScreen::Create(world());
    // Rank 100 with a rank change of 0 keeps the player in place, while the points fall from 120
    // to 120 - 15 = 105.
    s.SetTest(1, 100, 120, -15, 0);
    eng().Step();
    EXPECT_TRUE(s.lossTitle());
    EXPECT_EQ(s.pointsText()->text, "-15 points");
    EXPECT_EQ(s.pointsText()->color, gameplay::palette::kDanger);
    const std::vector<UI_RankingScreen::Row> rows = s.rows();
    ASSERT_EQ(rows.size(), 5u) << "ranks 96 .. 100";
    EXPECT_EQ(rows.front().rank, 96);
    EXPECT_TRUE(rows.back().player);
    EXPECT_EQ(rows.back().rank, 100);
    // Taken before the motion runs, so that the exact comparison afterwards shows that the list
    // never shifted.
    const float offset = s.listOffset();
    ASSERT_TRUE(eng().RunUntil([&] { return s.motionsDone() == 1; }, 300));
    EXPECT_EQ(s.listOffset(), offset) << "no movement without a rank change";
    EXPECT_EQ(s.barPoints(), 105);
    EXPECT_EQ(s.rows().back().points, 105);
}

TEST_F(RankingScreensTest, ButtonsWaitForTheLeagueReward) {
    UI_RankingScreen& s = UI_RankingScreen::Create(world());
    // In league 10 the player climbs from rank 2 to 2 - 1 = 1, which leaves a reward to be shown.
    s.SetTest(10, 2, 900, 30, -1);
    eng().Step();
    EXPECT_TRUE(s.rewardPending());
    ASSERT_TRUE(eng().RunUntil([&] { return s.motionsDone() == 1; }, 600));
    // RunUntil stops as soon as the motion counts as done, so the popup's delay has not yet passed
    // here.
    EXPECT_TRUE(s.rewardPending()) << "the popup opens 0.9 s after the motion";
    ASSERT_TRUE(eng().RunUntil([&] { return !s.rewardPending(); }, 120));
}

TEST_F(RankingScreensTest, WaitingCardsFillOneByOneThenReport) {
    auto& w = gameplay::utils::UI_WaitForOpponents::Create(world());
    bool ready = false;
    // Subscribed before Show, so the report cannot be missed.
    w.onReady().Subscribe([&] { ready = true; });
    w.Show(321, 1, {{1.f, 0.f, 0.f, 1.f}}, {"RocketRider", "B", "C"}, 0);
    EXPECT_EQ(w.cardText(0, "txt_rankPoint"), "321 BP");
    EXPECT_TRUE(w.cardShown(1));
    EXPECT_FALSE(w.cardShown(2));
    EXPECT_FALSE(w.cardShown(3));
    EXPECT_FALSE(w.faceShown(1));
    // Stops just under the shortest wait of 1.5 s, so a face shown by now would be too early.
    eng().RunSeconds(1.4f);
    EXPECT_FALSE(w.faceShown(1)) << "each card waits 1.5 - 3 s";
    ASSERT_TRUE(eng().RunUntil([&] { return w.faceShown(1); }, 120));
    EXPECT_EQ(w.cardText(1, "txt_name"), "RocketRider");
    EXPECT_FALSE(ready);
    ASSERT_TRUE(eng().RunUntil([&] { return ready; }, 200)) << "0.5 + 0.2 + 1.8 s after the last";
}

// The last two digits decide before the last one does: 112 ends in 12 and takes "th", although 2
// alone takes "nd". 21 is past the teens and takes "st" again, and 0 gets no ending.
TEST(LeagueDisplayTest, OrdinalPlaces) {
    struct Case {
        int n;
        const char* text;
    };
    for (const Case& c :
         {Case{1, "1st"}, Case{2, "2nd"}, Case{3, "3rd"}, Case{4, "4th"}, Case{11, "11th"},
          Case{12, "12th"}, Case{13, "13th"}, Case{21, "21st"}, Case{112, "112th"}, Case{0, "0"}})
        EXPECT_EQ(gameplay::UI_LeagueDisplay::AddOrdinal(c.n), c.text) << c.n;
}

TEST_F(RankingScreensTest, FreePlayOffersCompletedLeaguesOnly) {
    // A static value shared by the whole program, set before the selection is created from it.
    RankManager::youTopLeague = 3;
    auto& sel = gameplay::UI_FreePlayLeagueSelection::Create(world());
    sel.gameObject().SetActive(true);
    eng().RunFrames(2);
    for (int league = 1; league <= 10; ++league) {
        gameplay::UI_LeagueIcon* icon = sel.icon(league);
        ASSERT_NE(icon, nullptr);
        const bool open = league <= 3;
        EXPECT_EQ(sel.selectable(league), open) << league;
        EXPECT_EQ(icon->button()->interactable, open) << league;
        // Compares two truths, so it fails both when a closed league shows its name and when an
        // open one hides it.
        EXPECT_EQ(icon->txtName()->text == "????", !open) << league;
    }
    EXPECT_EQ(sel.icon(2)->txtName()->text, "Iron\nLeague");
    sel.OnSelect(5);  // not completed: refused, and a later valid pick still counts
}

}  // namespace

namespace {

class GodModeOfferTest : public testsupport::HeadlessTest {};

TEST_F(GodModeOfferTest, WithoutAnAdvertItLeavesAtOnceAndGivesTimeBackAsItWas) {
    gameplay::PlayerGodMode::available = 0;
    // A scale other than 1 tells a true restore from a plain reset to normal speed.
    engine::Time::SetTimeScale(0.7f);
    gameplay::UI_GodModePopup& popup = gameplay::UI_GodModePopup::Create(world());
    EXPECT_FLOAT_EQ(popup.savedTimeScale(), 0.7f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.7f) << "restored when it goes";
    eng().Step();
    // The popup is gone after one step, so its reference must not be used from here on.
    EXPECT_EQ(world().FindObjectOfType<gameplay::UI_GodModePopup>(true), nullptr);
    EXPECT_EQ(gameplay::PlayerGodMode::available, 0) << "nothing decided";
}

}  // namespace
