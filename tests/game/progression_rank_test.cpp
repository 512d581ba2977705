// Ranks and leagues: rank changes, the ladder move after a battle, promotions, league
// bounds, top-of-league rewards, and the stored ladder across relaunches.
#include <gtest/gtest.h>

#include <set>

#include "engine/storage/preference_store.h"
#include "progression/rank_ladder.h"
#include "tests/game/progression_support.h"

namespace {

using engine::PlayerPrefs;
using gameplay::RankLadder;
using gameplay::RankManager;
using progression_test::LogCapture;

// Fixture for the ladder tests. Rank 1 is the top and 100 the bottom of a league, so a negative
// rank change is a climb and a positive one a fall.
class RankTest : public progression_test::ProgressionTest {};

TEST_F(RankTest, NewPlayerStartsAtTheBottomOfWooden) {
    EXPECT_EQ(RankManager::youLeague(), 1);
    EXPECT_EQ(RankManager::youRank(), 100);
    EXPECT_EQ(RankManager::youRankPoints, 100);
    // 0 means that no league has been completed yet; a player in league 2 would have 1 here.
    EXPECT_EQ(RankManager::youTopLeague, 0);
    EXPECT_EQ(RankManager::GetLeagueName(), "Wooden");
}

// Draws 200 times per case because the change is partly random. Comparing whole sets catches both
// a value that should not occur and an expected one that never comes up.
TEST_F(RankTest, RankChangeExamples) {
    struct Case {
        int league, points;
        std::set<int> expected;  // every value the draw of 3 or 4 can give
    };
    // A battle worth 0 points counts as a loss: league 1 falls by 1 and league 10 by 5, while a
    // single point in league 10 already climbs by 1.
    const Case cases[] = {
        {1, 20, {-8, -9}}, {6, 40, {-10}}, {1, -15, {1}},     {8, -15, {5}},    {10, 1, {-1}},
        {1, 0, {1}},       {10, 0, {5}},   {2, 12, {-4, -5}}, {10, -100, {17}},
    };
    for (const auto& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 200; ++i) seen.insert(RankManager::GetRankChanged(c.league, c.points));
        EXPECT_EQ(seen, c.expected) << "league " << c.league << " points " << c.points;
    }
}

// In this mode a win climbs 100 ranks and a loss falls 50, in place of the drawn amounts.
TEST_F(RankTest, FastRankJumpsAreFixed) {
    RankManager::SetFastRank(true);
    EXPECT_EQ(RankManager::GetRankChanged(4, 30), -100);
    EXPECT_EQ(RankManager::GetRankChanged(4, -30), 50);
}

// League 0 with 20 points must give the same -8 or -9 as league 1 in the examples above, along
// with a warning.
TEST_F(RankTest, RankChangeWithAnOutOfRangeLeagueDoesNotDivideByZero) {
    LogCapture log;
    std::set<int> seen;
    for (int i = 0; i < 50; ++i) seen.insert(RankManager::GetRankChanged(0, 20));
    EXPECT_EQ(seen, (std::set<int>{-8, -9})) << "treated as league 1";
    EXPECT_TRUE(log.HasWarning("out of range"));
}

TEST_F(RankTest, LadderMoves) {
    struct Case {
        const char* what;
        int league, rank, change;
        int newLeague, newRank;
    };
    // A climb that ends at rank 1 or beyond promotes, and the overshoot carries over as 98 plus
    // the result: 2 - 5 = -3 gives 95, and 2 - 1 = 1 gives 99. The new rank is never better than
    // 10, so 5 - 200 = -195 is held there. League 10 has nowhere to promote to and stops at rank
    // 1.
    const Case cases[] = {
        {"promotion past the top", 2, 2, -5, 3, 95},
        {"rank 1 exactly promotes to 99", 2, 2, -1, 3, 99},
        {"rank 0 promotes to 98", 2, 2, -2, 3, 98},
        {"a huge jump lands no lower than 10", 1, 5, -200, 2, 10},
        {"top league clamps at rank 1", 10, 3, -10, 10, 1},
        {"rank 100 is the floor", 1, 100, 1, 1, 100},
        {"a loss from rank 1 does not promote", 5, 1, 3, 5, 4},
        {"league 9 promotes into the last league", 9, 1, -1, 10, 98},
        {"an ordinary climb", 4, 60, -7, 4, 53},
    };
    for (const auto& c : cases) {
        // The points are the same in all cases, which leaves league, rank and change as what
        // decides the result.
        const auto m = RankLadder::PlanWithChange(c.league, c.rank, 500, 10, c.change);
        EXPECT_EQ(m.newLeague, c.newLeague) << c.what;
        EXPECT_EQ(m.newRank, c.newRank) << c.what;
        EXPECT_EQ(m.promoted(), c.newLeague != c.league) << c.what;
    }
}

// The battle's points count once for the starting value and once more for the final one, each held
// at 50 or above: 300 with 20 gives 320 and then 340, while 60 with -15 gives 45 and then 30, both
// raised to 50.
TEST_F(RankTest, PointsMoveTwiceTheBattleAndNeverBelowFifty) {
    struct Case {
        int pointsBefore, got;
        int expectedStart, expectedNew;
    };
    const Case cases[] = {{300, 20, 320, 340},
                          {60, -15, 50, 50},
                          {50, -3, 50, 50},
                          {100, 0, 100, 100},
                          {80, -10, 70, 60}};
    for (const auto& c : cases) {
        RankManager::youRankPoints = c.pointsBefore;
        // Records the battle's points, which PlanLastBattle then picks up without arguments.
        RankManager::YouGotRankPoints(c.got);
        const auto m = RankLadder::PlanLastBattle();
        EXPECT_EQ(m.curPoints, c.expectedStart) << c.pointsBefore << " " << c.got;
        EXPECT_EQ(m.newPoints, c.expectedNew) << c.pointsBefore << " " << c.got;
    }
}

TEST_F(RankTest, TopLeagueFollowsPromotionsAndTheLastRank) {
    // Climb from league 2 to 3: the league left becomes the completed one.
    RankManager::UpdateData(2, 50, 400);
    // Being in league 2 implies that league 1 is behind the player, so the completed league is one
    // below the current one.
    EXPECT_EQ(RankManager::youTopLeague, 1);
    RankLadder::Commit(RankLadder::PlanWithChange(2, 2, 400, 20, -5));
    EXPECT_EQ(RankManager::youLeague(), 3);
    EXPECT_EQ(RankManager::youRank(), 95);
    EXPECT_EQ(RankManager::youTopLeague, 2);

    // League 10, rank 3, a big win: rank 1, no promotion, league 10 completed.
    RankManager::UpdateData(10, 3, 5000);
    EXPECT_EQ(RankManager::youTopLeague, 9);
    // 3 - 10 stops at rank 1. With no league above, reaching rank 1 is what completes league 10;
    // at rank 3 the completed league was still 9.
    RankLadder::Commit(RankLadder::PlanWithChange(10, 3, 5000, 40, -10));
    EXPECT_EQ(RankManager::youLeague(), 10);
    EXPECT_EQ(RankManager::youRank(), 1);
    EXPECT_EQ(RankManager::youTopLeague, 10);

    // Marks everything up to league 9 as paid, leaving the last league's reward as the one to
    // claim.
    PlayerPrefs::SetInt(RankManager::key_claimedTopLeagueReward, 9);
    EXPECT_TRUE(RankManager::CheckTopLeagueRewardAvailable(10));
    EXPECT_EQ(RankManager::ClaimTopLeagueReward(10), 100000);
    EXPECT_FALSE(RankManager::CheckTopLeagueRewardAvailable(10)) << "paid once";
    EXPECT_EQ(RankManager::ClaimTopLeagueReward(10), 0);
}

TEST_F(RankTest, TopLeagueRewardAvailability) {
    LogCapture log;
    // The stored number is the highest league already paid, and a reward is open if its league
    // lies above it: with 3 stored, league 3 is closed; with 2 stored, it is open.
    PlayerPrefs::SetInt(RankManager::key_claimedTopLeagueReward, 3);
    EXPECT_FALSE(RankManager::CheckTopLeagueRewardAvailable(3));
    EXPECT_TRUE(log.HasInfo("avail False"));
    PlayerPrefs::SetInt(RankManager::key_claimedTopLeagueReward, 2);
    EXPECT_TRUE(RankManager::CheckTopLeagueRewardAvailable(3));
    EXPECT_TRUE(log.HasInfo("avail True"));

    for (int league : {0, -1, 11, 99}) {
        // Clearing inside the loop makes the count of one apply to each league by itself.
        log.Clear();
        EXPECT_FALSE(RankManager::CheckTopLeagueRewardAvailable(league)) << league;
        EXPECT_EQ(log.Count(engine::log::Level::Warning, "leage out of range"), 1) << league;
        EXPECT_EQ(RankManager::ClaimTopLeagueReward(league), 0) << league;
    }
    // Still the 2 written before the loop. Storing 99 here would have closed all the real rewards.
    EXPECT_EQ(PlayerPrefs::GetInt(RankManager::key_claimedTopLeagueReward), 2)
        << "refused claims store nothing";
}

// Claims are kept as a single number, so claiming league 4 pays 4 * 5000 = 20000 and closes
// leagues 1 to 3 without paying them. Claim in rising order if each reward should be paid.
TEST_F(RankTest, ClaimingALeagueMarksEveryLowerLeagueClaimed) {
    EXPECT_EQ(RankManager::ClaimTopLeagueReward(4), 20000);
    for (int league = 1; league <= 4; ++league)
        EXPECT_FALSE(RankManager::CheckTopLeagueRewardAvailable(league)) << league;
    EXPECT_TRUE(RankManager::CheckTopLeagueRewardAvailable(5));
}

// Leagues 1 to 9 pay 5000 per league, up to 45000. League 10 breaks the rule with 100000 instead
// of 50000.
TEST_F(RankTest, TopLeagueRewardAmounts) {
    for (int league = 1; league <= 9; ++league)
        EXPECT_EQ(RankManager::TopLeagueRewards(league), league * 5000) << league;
    EXPECT_EQ(RankManager::TopLeagueRewards(10), 100000);
}

// Both the setter and the name lookup hold the league to 1 to 10, so -3 gives the first name and
// 11 the last.
TEST_F(RankTest, LeagueSetterAndNamesClamp) {
    RankManager::SetYouLeague(0);
    EXPECT_EQ(RankManager::youLeague(), 1);
    RankManager::SetYouLeague(15);
    EXPECT_EQ(RankManager::youLeague(), 10);
    EXPECT_EQ(RankManager::GetLeagueName(-3), "Wooden");
    EXPECT_EQ(RankManager::GetLeagueName(4), "Gold");
    EXPECT_EQ(RankManager::GetLeagueName(8), "Grandmaster");
    EXPECT_EQ(RankManager::GetLeagueName(11), "Immortal");
}

TEST_F(RankTest, EveryLeagueHasItsOwnIcon) {
    std::set<std::vector<uint8_t>> distinct;
    for (int league = 1; league <= 10; ++league) {
        auto icon = RankManager::GetLeagueIcon(league);
        // Stops the test on a null icon, since the lines below read through the pointer.
        ASSERT_NE(icon, nullptr) << league;
        EXPECT_EQ(icon->width, 128);
        EXPECT_EQ(icon->height, 128);
        // The set drops equal pixel data, so two leagues sharing one picture would leave fewer
        // than ten entries.
        distinct.insert(icon->pixels);
    }
    EXPECT_EQ(distinct.size(), 10u);
    RankManager::SetYouLeague(6);
    // Without an argument the lookup uses the player's current league.
    EXPECT_EQ(RankManager::GetLeagueIcon()->pixels, RankManager::GetLeagueIcon(6)->pixels);
}

// League, rank and points must come back as saved, and the completed league as 4 - 1 = 3. The log
// lines on save and load must agree too.
TEST_F(RankTest, LadderSurvivesARelaunch) {
    LogCapture log;
    RankManager::UpdateData(4, 37, 812);
    RankManager::SaveData();
    EXPECT_TRUE(log.HasInfo("game ranking save r37 p812 l4"));
    Relaunch();
    EXPECT_EQ(RankManager::youLeague(), 4);
    EXPECT_EQ(RankManager::youRank(), 37);
    EXPECT_EQ(RankManager::youRankPoints, 812);
    EXPECT_EQ(RankManager::youTopLeague, 3);
    EXPECT_EQ(RankManager::youGotPoints, 0) << "battle points live in memory only";
    EXPECT_TRUE(log.HasInfo("game ranking load r37 p812 l4"));
}

TEST_F(RankTest, OddStoredValuesAreClampedWithAWarning) {
    struct Case {
        std::string_view key;
        int stored;
        // A plain function pointer, which lambdas without captures convert to. Those that read a
        // field spell out the int return type so that they match whatever type the field has.
        int (*read)();
        int expected;
    };
    const Case cases[] = {
        {RankManager::key_league, 0, [] { return RankManager::youLeague(); }, 1},
        {RankManager::key_league, 15, [] { return RankManager::youLeague(); }, 10},
        {RankManager::key_rank, 0, [] { return RankManager::youRank(); }, 1},
        {RankManager::key_rank, 250, [] { return RankManager::youRank(); }, 100},
        {RankManager::key_rankPoints, -40, []() -> int { return RankManager::youRankPoints; }, 50},
        {RankManager::key_topLeague, 12, []() -> int { return RankManager::youTopLeague; }, 10},
        {RankManager::key_topLeague, -2, []() -> int { return RankManager::youTopLeague; }, 0},
    };
    for (const auto& c : cases) {
        // Starts each case from an empty store, so the one odd value is what causes the warning
        // and the rest load as defaults.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt(c.key, c.stored);
        LogCapture log;
        RankManager::LoadData();
        // The ranges are league 1 to 10, rank 1 to 100, points from 50 up, and completed league 0
        // to 10, where 0 is a valid value and not an error.
        EXPECT_EQ(c.read(), c.expected) << c.key << " " << c.stored;
        EXPECT_TRUE(log.HasWarning(std::string(c.key))) << c.key << " " << c.stored;
    }
}

TEST_F(RankTest, ResetAllStartsOverAndForgetsClaims) {
    RankManager::UpdateData(7, 12, 3000);
    RankManager::SaveData();
    RankManager::ClaimTopLeagueReward(6);
    // No save follows, so the reset has to reach the store by itself for the relaunch to see a new
    // player. The claim of league 6 had closed leagues 1 to 6, and league 1 must be open again.
    RankManager::ResetAll();
    Relaunch();
    EXPECT_EQ(RankManager::youLeague(), 1);
    EXPECT_EQ(RankManager::youRank(), 100);
    EXPECT_EQ(RankManager::youRankPoints, 100);
    EXPECT_EQ(RankManager::youTopLeague, 0);
    EXPECT_TRUE(RankManager::CheckTopLeagueRewardAvailable(1));
}

}  // namespace
