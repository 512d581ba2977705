// Stat upgrades, their costs and stats records, bot stats, reaction times and displayed
// points by league, the counters and the stats tutorial flag.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <set>
#include <tuple>
#include <utility>

#include "engine/storage/preference_store.h"
#include "tests/game/progression_support.h"

namespace {

using engine::PlayerPrefs;
using gameplay::RankManager;
using gameplay::StatManager;
using progression_test::LogCapture;

// Checks how levels become stats, costs and bot values, and how the stat counters are kept. An
// upgrade raises a group of StatManager's static levels and announces one name through an event;
// the formulas then turn the levels into points. Bot values are random, so they are sampled often
// enough to see both ends of their range or each possible value. Several bot rules depend on the
// player's league, so tests set it through RankManager first.
class StatTest : public progression_test::ProgressionTest {
  protected:
    // Buys three upgrades with `upgrade`; returns the stat names the upgrades announced.
    static std::vector<std::string> UpgradeThrice(bool (*upgrade)()) {
        std::vector<std::string> raised;
        // The handler holds a reference to the local list, so it has to be unsubscribed before
        // this function returns, or a later upgrade would write to a dead object.
        const auto id =
            StatManager::event_StatUp.Subscribe([&](const std::string& s) { raised.push_back(s); });
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(upgrade());
        StatManager::event_StatUp.Unsubscribe(id);
        return raised;
    }
};

TEST_F(StatTest, FreshPlayerStats) {
    const auto s = StatManager::GetPlayerStat();
    EXPECT_FLOAT_EQ(s.attack, 10.f);
    EXPECT_FLOAT_EQ(s.impact, 4.f);
    EXPECT_FLOAT_EQ(s.weight, 50.f);
    EXPECT_FLOAT_EQ(s.stamina, 0.5f);
    EXPECT_FLOAT_EQ(s.defense, 0.f);
    EXPECT_FLOAT_EQ(s.critical, 0.f);
    EXPECT_EQ(StatManager::CalCost(StatManager::lvAttack), 225);
}

TEST_F(StatTest, UpgradeCosts) {
    // The cost is 225 x level, with anything below 1 priced as level 1. The last row puts the
    // highest stored level at 22,500,000 / 225 = 100,000.
    const std::pair<int, int> cases[] = {{-5, 225},
                                         {0, 225},
                                         {1, 225},
                                         {2, 450},
                                         {4, 900},
                                         {10, 2250},
                                         {StatManager::maxStoredLevel, 22'500'000}};
    for (auto [lv, cost] : cases) EXPECT_EQ(StatManager::CalCost(lv), cost) << lv;
}

TEST_F(StatTest, AttackUpgradesRaiseAttackAndImpact) {
    const auto raised = UpgradeThrice(&StatManager::UpgradeAttack);
    // Both levels start at 1, so three upgrades take them to 4.
    EXPECT_EQ(StatManager::lvAttack, 4);
    EXPECT_EQ(StatManager::lvAttackImpact, 4);
    EXPECT_EQ(StatManager::lvDefense, 1);
    const auto s = StatManager::GetPlayerStat();
    // Each level adds half the base: 10 + 3 x 5 = 25 for attack and 4 + 3 x 2 = 10 for impact.
    EXPECT_FLOAT_EQ(s.attack, 25.f);
    EXPECT_FLOAT_EQ(s.impact, 10.f);
    EXPECT_EQ(StatManager::CalCost(StatManager::lvAttack), 900);
    // Impact rises too, but only Attack is announced, once for each upgrade.
    EXPECT_EQ(raised, (std::vector<std::string>{"Attack", "Attack", "Attack"}));
}

TEST_F(StatTest, DefenseUpgradesRaiseWeightAndStamina) {
    const auto raised = UpgradeThrice(&StatManager::UpgradeDefense);
    EXPECT_EQ(StatManager::lvDefense, 4);
    EXPECT_EQ(StatManager::lvWeight, 4);
    EXPECT_EQ(StatManager::lvStamina, 4);
    EXPECT_EQ(StatManager::lvAttack, 1);
    const auto s = StatManager::GetPlayerStat();
    // These steps are fixed and not tied to the base: 10 of weight and 0.01 of stamina for each
    // level, so 50 + 3 x 10 = 80.
    EXPECT_FLOAT_EQ(s.weight, 80.f);
    EXPECT_FLOAT_EQ(s.stamina, 0.53f);
    EXPECT_FLOAT_EQ(s.attack, 10.f);
    EXPECT_EQ(raised.size(), 3u);
    EXPECT_EQ(raised.front(), "Defense");
}

TEST_F(StatTest, FormulasTreatLevelsBelowOneAsOne) {
    for (int lv : {0, -7}) {
        // Without the lower limit, level 0 would take a step off: 10 - 5 = 5.
        EXPECT_FLOAT_EQ(StatManager::CalAttackDmgPoints(lv, 10.f), 10.f);
        EXPECT_FLOAT_EQ(StatManager::CalAttackImpactPoints(lv, 4.f), 4.f);
        EXPECT_FLOAT_EQ(StatManager::CalWeight(lv, 50.f), 50.f);
        EXPECT_FLOAT_EQ(StatManager::CalStmRegenSpdTime(lv, 0.5f), 0.5f);
    }
}

TEST_F(StatTest, LeagueOneBotsAreAlwaysLevelOne) {
    // Repeated because bot levels are random in higher leagues. A multiple of up to 5 applied here
    // would show as an attack of up to 18.
    for (int i = 0; i < 50; ++i) {
        const auto s = StatManager::GetAIStats(1);
        EXPECT_FLOAT_EQ(s.attack, 6.f);
        EXPECT_FLOAT_EQ(s.impact, 4.f);
        EXPECT_FLOAT_EQ(s.weight, 20.f);
        EXPECT_FLOAT_EQ(s.stamina, 0.5f);
    }
}

TEST_F(StatTest, BotStatsCoverTheLeagueMultiples) {
    for (int league : {2, 6, 10}) {
        std::set<float> attacks, weights, expectedAttacks, expectedWeights;
        // Attack levels are the league times 1 to 5. League 6 gives levels 6, 12, 18, 24 and 30,
        // so 21, 39, 57, 75 and 93 points.
        for (int a = 1; a <= 5; ++a)
            expectedAttacks.insert(StatManager::CalAttackDmgPoints(league * a, 6.f));
        // Weight uses only the multiples 1 to 4: in league 6 that is 70, 130, 190 and 250.
        for (int b = 1; b <= 4; ++b)
            expectedWeights.insert(StatManager::CalWeight(league * b, 20.f));
        for (int i = 0; i < 400; ++i) {
            const auto s = StatManager::GetAIStats(league);
            attacks.insert(s.attack);
            weights.insert(s.weight);
            EXPECT_FLOAT_EQ(s.impact, s.attack * 4.f / 6.f) << "impact follows the attack level";
        }
        // Floats can be compared exactly here, because both sides are meant to come from the same
        // formula with the same levels.
        EXPECT_EQ(attacks, expectedAttacks) << league;
        EXPECT_EQ(weights, expectedWeights) << league;
    }
    // League 6 bounds from the design: attack 21..93, weight 70..250.
    std::set<float> a6;
    for (int i = 0; i < 400; ++i) a6.insert(StatManager::GetAIStats(6).attack);
    EXPECT_FLOAT_EQ(*a6.begin(), 21.f);
    EXPECT_FLOAT_EQ(*a6.rbegin(), 93.f);
}

TEST_F(StatTest, BotResponseTimesByLeague) {
    struct Case {
        int league;
        float lo, hi;
    };
    const Case cases[] = {{1, 1.5f, 2.f},   {2, 0.5f, 1.5f},   {3, 0.5f, 1.f},   {4, 0.4f, 0.6f},
                          {5, 0.3f, 0.6f},  {6, 0.25f, 0.6f},  {7, 0.25f, 0.5f}, {8, 0.25f, 0.4f},
                          {9, 0.25f, 0.3f}, {10, 0.15f, 0.25f}};
    for (const auto& c : cases) {
        // The starting values lie outside any possible time, so the first draw replaces both.
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < 2000; ++i) {
            const float r = StatManager::GetAIResponse(c.league);
            lo = std::min(lo, r);
            hi = std::max(hi, r);
        }
        EXPECT_GE(lo, c.lo) << c.league;
        EXPECT_LE(hi, c.hi) << c.league;
        // The lowest draw must come within 2 percent of the range's lower end: below about 1.51 in
        // league 1. Bounds alone would also accept a constant.
        EXPECT_LT(lo, c.lo + 0.02f * (c.hi - c.lo) + 1e-4f) << "the range is covered";
        EXPECT_GT(hi, c.hi - 0.02f * (c.hi - c.lo) - 1e-4f) << "the range is covered";
    }
    LogCapture log;
    // Leagues outside 1 to 10 get a fixed, slow 3 seconds and a log line.
    EXPECT_FLOAT_EQ(StatManager::GetAIResponse(11), 3.f);
    EXPECT_FLOAT_EQ(StatManager::GetAIResponse(0), 3.f);
    EXPECT_TRUE(log.HasInfo("Get ai res at league 11"));
}

// The lowest and highest of 3000 draws.
std::pair<int, int> DrawnRange(const std::function<int()>& draw) {
    int lo = INT_MAX, hi = INT_MIN;
    for (int i = 0; i < 3000; ++i) {
        const int v = draw();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    return {lo, hi};
}

TEST_F(StatTest, DisplayedBotPoints) {
    RankManager::youRankPoints = 100;
    auto [lo, hi] = DrawnRange([] { return StatManager::GetAIBP(); });
    // The range is 0.85 to 1.5 times the player's 100 points.
    EXPECT_GE(lo, 85);
    EXPECT_LE(hi, 150);
    EXPECT_LE(lo, 87);
    EXPECT_GE(hi, 148);

    // Another league than the player's: around 250 x league (750: 637.5 .. 1350).
    ASSERT_EQ(RankManager::youLeague(), 1);
    // Assigns to the two names bound above, which structured bindings alone cannot do a second
    // time.
    std::tie(lo, hi) = DrawnRange([] { return StatManager::GetAIBP(3); });
    // 750 x 0.85 = 637.5 can be cut to 637. The upper end is 1.8 times here, not 1.5: 750 x 1.8 =
    // 1350.
    EXPECT_GE(lo, 637);
    EXPECT_LE(hi, 1350);
    EXPECT_LT(lo, 650);
    EXPECT_GT(hi, 1330);

    // The player's own league uses the player's points.
    for (int i = 0; i < 200; ++i) {
        const int bp = StatManager::GetAIBP(1);
        EXPECT_GE(bp, 85);
        // Points based on 250 x league would start at about 212, so this limit shows that the
        // player's own points were used.
        EXPECT_LE(bp, 150);
    }
}

TEST_F(StatTest, AiLevelIsForcedToOneInTheFirstLeague) {
    StatManager::SetAiLV(7);
    EXPECT_EQ(StatManager::aiLV(), 1);
    RankManager::SetYouLeague(2);
    // Set again after the league change, so the test does not depend on whether the earlier 7 was
    // remembered.
    StatManager::SetAiLV(7);
    EXPECT_EQ(StatManager::aiLV(), 7);
}

TEST_F(StatTest, TutorialFlagIsCachedAndWrittenOnlyOnChange) {
    EXPECT_FALSE(StatManager::tutorialPassed());
    StatManager::SetTutorialPassed(true);
    EXPECT_TRUE(StatManager::tutorialPassed());
    EXPECT_EQ(PlayerPrefs::GetInt(StatManager::key_tutorialPassed), 1);
    // A write behind the cache's back is not seen, and setting the cached value again
    // does not overwrite it.
    PlayerPrefs::SetInt(StatManager::key_tutorialPassed, 0);
    StatManager::SetTutorialPassed(true);
    EXPECT_EQ(PlayerPrefs::GetInt(StatManager::key_tutorialPassed), 0);
    EXPECT_TRUE(StatManager::tutorialPassed());
    StatManager::SetTutorialPassed(false);
    EXPECT_EQ(PlayerPrefs::GetInt(StatManager::key_tutorialPassed), 0);
    // The step through false makes this a real change. Setting true straight away would have been
    // skipped, leaving 0 in the store for the relaunch to read.
    StatManager::SetTutorialPassed(true);
    Relaunch();
    EXPECT_TRUE(StatManager::tutorialPassed());
}

TEST_F(StatTest, LevelsAndCountersSurviveARelaunch) {
    // The player has to leave the first league, or the bot level 5 set below would be forced to 1.
    RankManager::UpdateData(3, 50, 700);
    RankManager::SaveData();
    StatManager::playCount += 1;
    StatManager::UpgradeAttack();
    StatManager::UpgradeDefense();
    StatManager::UpgradeDefense();
    StatManager::SetAiLV(5);
    StatManager::Save();
    Relaunch();
    EXPECT_EQ(StatManager::playCount, 1);
    EXPECT_EQ(StatManager::aiLV(), 5);
    // One attack upgrade gives 1 + 1 = 2, and two defense upgrades give 1 + 2 = 3 for each level
    // they raise.
    EXPECT_EQ(StatManager::lvAttack, 2);
    EXPECT_EQ(StatManager::lvAttackImpact, 2);
    EXPECT_EQ(StatManager::lvDefense, 3);
    EXPECT_EQ(StatManager::lvWeight, 3);
    EXPECT_EQ(StatManager::lvStamina, 3);
    EXPECT_EQ(StatManager::lvCritical, 1);
}

TEST_F(StatTest, OddStoredValuesAreClampedWithAWarning) {
    struct Case {
        std::string_view key;
        int stored;
        // A function, because the field has to be read after Load(), not when the table is built.
        int (*field)();
        int expected;
    };
    const Case cases[] = {
        {StatManager::key_lvAttack, 0, []() -> int { return StatManager::lvAttack; }, 1},
        {StatManager::key_lvDefense, -4, []() -> int { return StatManager::lvDefense; }, 1},
        {StatManager::key_lvWeight, INT_MAX, []() -> int { return StatManager::lvWeight; },
         StatManager::maxStoredLevel},
        {StatManager::key_lvStamina, -1, []() -> int { return StatManager::lvStamina; }, 1},
        {StatManager::key_playCount, -3, []() -> int { return StatManager::playCount; }, 0},
    };
    for (const auto& c : cases) {
        // Clears the previous case's bad value, so the warning checked below belongs to this key.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt(c.key, c.stored);
        LogCapture log;
        StatManager::Load();
        // Levels are held between 1 and maxStoredLevel, while the play count may go down to 0.
        EXPECT_EQ(c.field(), c.expected) << c.key;
        EXPECT_TRUE(log.HasWarning(std::string(c.key))) << c.key;
    }
    // A clamped top level still upgrades and prices without overflowing.
    EXPECT_GT(StatManager::CalCost(StatManager::maxStoredLevel + 1), 0);
}

}  // namespace
