// A battle as a value in and out: the set-up read and mended from the configuration, the
// rank points and coins of a result, and applying a result to progression in one save.
#include <gtest/gtest.h>

#include "battle/battle_setup.h"
#include "engine/storage/preference_store.h"
#include "progression/battle_result.h"
#include "progression/game_play_manager.h"
#include "tests/game/progression_support.h"

namespace {

using gameplay::BattleResult;
using gameplay::BattleSetup;
using gameplay::CoinManager;
using gameplay::GamePlayManager;
using gameplay::RankManager;
using gameplay::StatManager;
using Mode = gameplay::GamePlayManager::PlayMode;

// Checks the arithmetic and bookkeeping around a battle without playing one. Tables of cases pin
// down rank points and coins, the set-up tests turn the static configuration into a BattleSetup
// value and mend bad numbers, and the last group applies a BattleResult to progression. Those last
// tests note the totals, apply the result and relaunch before reading again, so what they compare
// has been through the save.
struct PointsCase {
    const char* what;
    float playTime;
    float damage;
    int lifes;
    int expected;
};

class WinPointsTest : public ::testing::TestWithParam<PointsCase> {};

TEST_P(WinPointsTest, Points) {
    const PointsCase c = GetParam();
    EXPECT_EQ(gameplay::WinBattlePoints(c.playTime, c.damage, c.lifes), c.expected) << c.what;
}

// The rows fit 600 / time cut to a whole number, plus 0.04 per damage, plus 3 per life, with the
// sum cut again. The first gives 10 + 20 + 6 = 36; the third gives 1 + 0.96 + 0 = 1.96, which
// becomes 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, WinPointsTest,
    ::testing::Values(PointsCase{"worked example", 60.f, 500.f, 2, 36},
                      PointsCase{"time bonus truncates", 70.f, 0.f, 1, 8 + 3},
                      PointsCase{"damage truncates at the end", 600.f, 24.f, 0, 1},
                      PointsCase{"no time: no time bonus", 0.f, 50.f, 3, 2 + 9},
                      PointsCase{"negative time: no bonus", -1.f, 0.f, 1, 3}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The count passed in includes the human, so four fighters left means three bots: 3 x -5 = -15.
TEST(BattlePoints, LossCostsFivePerBotLeft) {
    EXPECT_EQ(gameplay::LossBattlePoints(4), -15);
    EXPECT_EQ(gameplay::LossBattlePoints(3), -10);
    EXPECT_EQ(gameplay::LossBattlePoints(2), -5);
}

// 600 / 59.9 is about 10.02 and is cut to 10. A zero time has to give 0 rather than divide.
TEST(BattlePoints, PlayTimeBonusIsZeroWithoutALength) {
    EXPECT_EQ(gameplay::PlayTimeBonus(0.f), 0);
    EXPECT_EQ(gameplay::PlayTimeBonus(59.9f), 10);
    EXPECT_EQ(gameplay::PlayTimeBonus(0.5f), 1200);
}

struct CoinCase {
    const char* what;
    bool win;
    int combo;
    int points;
    int league;
    int expected;
};

class CoinsTest : public ::testing::TestWithParam<CoinCase> {};

TEST_P(CoinsTest, Coins) {
    const CoinCase c = GetParam();
    EXPECT_EQ(gameplay::BattleCoins(c.win, c.combo, c.points, c.league), c.expected) << c.what;
}

// The rows fit 100 + 2 per combo + points, with points doubled on a win, raised to at least 50 and
// then multiplied by the league. The first: (100 + 14 + 72) x 3 = 558. The fourth: 100 + 2 - 55 =
// 47, raised to 50, x 4 = 200; multiplying before the floor would give 188.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoinsTest,
    ::testing::Values(CoinCase{"win worked example", true, 7, 36, 3, 558},
                      CoinCase{"loss worked example", false, 4, -10, 2, 196},
                      CoinCase{"loss floor before the league", false, 0, -60, 1, 50},
                      CoinCase{"floor at league 4", false, 1, -55, 4, 200},
                      CoinCase{"free win after a -10 ranked battle", true, 0, -10, 1, 80},
                      CoinCase{"49 is floored, 51 is not", false, 0, -49, 1, 51}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

using BattleSetupTest = progression_test::ProgressionTest;

TEST_F(BattleSetupTest, ReadsTheConfigurationOnce) {
    GamePlayManager::SetFreePlayMode(6);
    GamePlayManager::hasCountdown = false;
    const BattleSetup s = BattleSetup::FromConfiguration(3);
    GamePlayManager::SetFreePlayMode(2);  // later changes do not reach the battle
    EXPECT_EQ(s.playMode, Mode::FreePlay);
    EXPECT_EQ(s.league, 6);
    EXPECT_EQ(s.totalPlayers, 4);
    EXPECT_FALSE(s.hasCountdown);
    EXPECT_EQ(s.battleNumber, 3);
    // The seed repeats for the same battle number within a run and changes with the number, so a
    // battle can be replayed while its neighbours differ.
    EXPECT_EQ(s.seed, BattleSetup::FromConfiguration(3).seed);
    EXPECT_NE(s.seed, BattleSetup::FromConfiguration(4).seed);
    engine::EngineConfig other;
    other.seed = 78;
    // Relaunching with another engine seed must change the battle seed even for the same battle
    // number.
    Relaunch(other);
    EXPECT_NE(s.seed, BattleSetup::FromConfiguration(3).seed) << "another run, another stream";
}

TEST_F(BattleSetupTest, BadLeagueAndFighterCountAreMendedWithAWarning) {
    struct Case {
        int league, players, wantLeague, wantPlayers;
    };
    // The league goes to the nearer end of 1 to 10, while a bad fighter count falls back to 4
    // whichever side it misses on: both 0 and 9 become 4.
    for (const Case c : {Case{0, 4, 1, 4}, Case{-7, 2, 1, 2}, Case{11, 4, 10, 4}, Case{5, 0, 5, 4},
                         Case{5, 9, 5, 4}}) {
        testsupport::LogCapture log;
        BattleSetup in;
        in.league = c.league;
        in.totalPlayers = c.players;
        const BattleSetup s = in.Checked();
        EXPECT_EQ(s.league, c.wantLeague) << c.league;
        EXPECT_EQ(s.totalPlayers, c.wantPlayers) << c.players;
        // Exactly one warning for each case, as each has a single bad value.
        EXPECT_EQ(log.lines().size(), 1u) << c.league << " " << c.players;
    }
}

TEST_F(BattleSetupTest, DamagedSaveLeaguePlaysAtTheNearestLeague) {
    // Written straight to the preferences and then loaded, so the bad number arrives the way a
    // damaged save would bring it.
    engine::PlayerPrefs::SetInt("you_league", 42);
    RankManager::LoadData();
    GamePlayManager::SetRankedMode();
    EXPECT_EQ(BattleSetup::FromConfiguration(0).league, 10);
}

TEST_F(BattleSetupTest, NoConfigurationGivesAValidDefaultBattle) {
    testsupport::LogCapture log;
    const BattleSetup s = BattleSetup::FromConfiguration(0);  // totalPlayers is still 0
    EXPECT_EQ(s.totalPlayers, 4);
    EXPECT_EQ(s.league, 1);
    EXPECT_FALSE(s.isTutorial);
    EXPECT_TRUE(log.Contains("fighters is not a battle"));
}

class ApplyResultTest : public BattleSetupTest {
  protected:
    // Both managers are saved, so the starting values are still there after the relaunch in the
    // tests.
    static void SaveLeagueAndWins(int league, int wins) {
        RankManager::SetYouLeague(league);
        RankManager::SaveData();
        StatManager::SetAiLV(wins);
        StatManager::Save();
    }
};

TEST_F(ApplyResultTest, RankedWinPaysPointsCoinsAndWinCounterThatSurviveARelaunch) {
    SaveLeagueAndWins(3, 4);
    const int coins = CoinManager::totalCoins();
    const int points = RankManager::youRankPoints;
    BattleResult r;
    r.win = true;
    r.league = 3;
    r.rankPoints = 36;
    r.coins = 558;
    gameplay::ApplyBattleResult(r);
    // Read before the relaunch: the points just gained are checked in the running game, the totals
    // afterwards from the save.
    EXPECT_EQ(RankManager::youGotPoints, 36);
    Relaunch();
    EXPECT_EQ(CoinManager::totalCoins(), coins + 558);
    EXPECT_EQ(RankManager::youRankPoints, points + 36);
    // The counter started at 4, and a ranked win adds one.
    EXPECT_EQ(StatManager::aiLV(), 5);
}

TEST_F(ApplyResultTest, RankedLossKeepsTheWinCounter) {
    SaveLeagueAndWins(3, 4);
    const int points = RankManager::youRankPoints;
    // Win is left at its default, which counts as a loss, and the mode at its default, which is
    // ranked.
    BattleResult r;
    r.rankPoints = -10;
    r.coins = 196;
    gameplay::ApplyBattleResult(r);
    Relaunch();
    EXPECT_EQ(StatManager::aiLV(), 4);
    EXPECT_EQ(RankManager::youRankPoints, points - 10);
}

TEST_F(ApplyResultTest, FreePlayPaysCoinsOnly) {
    SaveLeagueAndWins(3, 4);
    const int coins = CoinManager::totalCoins();
    const int points = RankManager::youRankPoints;
    BattleResult r;
    r.playMode = Mode::FreePlay;
    r.win = true;
    r.rankPoints = 99;  // ignored: free play moves no points
    // Coins are paid as given in the result; ApplyBattleResult does not work them out again.
    r.coins = 300;
    gameplay::ApplyBattleResult(r);
    Relaunch();
    EXPECT_EQ(CoinManager::totalCoins(), coins + 300);
    EXPECT_EQ(RankManager::youRankPoints, points);
    EXPECT_EQ(StatManager::aiLV(), 4);
}

TEST_F(ApplyResultTest, TutorialPaysNothing) {
    const int coins = CoinManager::totalCoins();
    const int points = RankManager::youRankPoints;
    BattleResult r;
    // The tutorial flag outweighs the win, points and coins set below it, which are non-zero so
    // that any payout would show.
    r.isTutorial = true;
    r.win = true;
    r.rankPoints = 40;
    r.coins = 500;
    gameplay::ApplyBattleResult(r);
    Relaunch();
    EXPECT_EQ(CoinManager::totalCoins(), coins);
    EXPECT_EQ(RankManager::youRankPoints, points);
}

}  // namespace
