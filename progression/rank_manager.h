// The player's place on the ranked ladder: ten leagues of 100 ranks each, the rank points,
// the highest completed league and the one-off top-of-league coin rewards. Static facade
// over the run's state (engine::PerRun), loaded once at start-up and written by SaveData
// after the ranking screen moved it.
//
// Sections: constants, state, storage, rank change, league names and icons, top rewards.
#pragma once
#include <array>
#include <string_view>

#include "engine/core/per_run.h"
#include "engine/render/image.h"

namespace gameplay {

class RankManager {
  public:
    // Constants -----------------------------------------------------------------------
    static constexpr int highestLeague = 10;
    static constexpr int lowestLeague = 1;
    static constexpr int topRank = 1;       // rank 1 is the top of a league
    static constexpr int bottomRank = 100;  // a new league starts near here; never below
    static constexpr int startRankPoints = 100;
    static constexpr std::array<std::string_view, highestLeague> leagueNames = {
        "Wooden",  "Iron",   "Silver",      "Gold",   "Platinum",
        "Diamond", "Master", "Grandmaster", "Legend", "Immortal"};
    static constexpr std::string_view key_rank = "you_rank";
    static constexpr std::string_view key_rankPoints = "you_rank_points";
    static constexpr std::string_view key_league = "you_league";
    static constexpr std::string_view key_topLeague = "you_top_league";
    static constexpr std::string_view key_claimedTopLeagueReward = "claimed_top_league_rewards";

    // State (one run's, in the live engine) ------------------------------------------
    struct RunData {
        int rank = bottomRank;
        int league = lowestLeague;
        int youRankPoints = startRankPoints;
        int youTopLeague = 0;
        int youGotPoints = 0;
        bool fastRank = false;
    };
    // Rank inside the current league, 1 = top.
    static int youRank() { return _rank; }
    // Current league 1..10.
    static int youLeague() { return _league; }
    // Clamps: <= 0 gives 1, above highestLeague gives highestLeague.
    static void SetYouLeague(int league);
    static constexpr engine::RunField<RunData, &RunData::youRankPoints> youRankPoints{};
    // Highest completed league, 0 = none; 10 once rank 1 of the last league is reached.
    static constexpr engine::RunField<RunData, &RunData::youTopLeague> youTopLeague{};
    // Rank points of the last ranked battle (memory only).
    static constexpr engine::RunField<RunData, &RunData::youGotPoints> youGotPoints{};
    // Debug switch: fixed large rank jumps (-100 on a win, +50 on a loss).
    static bool fastRank() { return _fastRank; }
    static void SetFastRank(bool on) { _fastRank = on; }

    // Storage -------------------------------------------------------------------------
    // Reads rank, points, league and top league from the preference store; odd stored
    // values are clamped with a warning.
    static void LoadData();
    // Writes rank, points, league and top league in one durable commit.
    static void SaveData();
    // League 1, rank 100, 100 points, no completed league, no claimed reward; saved.
    static void ResetAll();

    // Rank change ---------------------------------------------------------------------
    // Records the points of a ranked battle and adds them to youRankPoints (not saved).
    static void YouGotRankPoints(int amount);
    // Rank change of one battle in `youLeague` with `getPoints` (negative = towards 1).
    // Draws from the global random generator on a gain.
    static int GetRankChanged(int youLeague, int getPoints);
    // Stores the ladder position the ranking screen computed and moves youTopLeague;
    // SaveData must follow.
    static void UpdateData(int league, int rank, int points);

    // League names and icons ----------------------------------------------------------
    static std::string_view GetLeagueName();
    // Clamped: <= 0 gives "Wooden", above 10 gives "Immortal".
    static std::string_view GetLeagueName(int atLeague);
    // Packaged image "League Icons/rankNN"; null (with a warning) when missing.
    static engine::ImagePtr GetLeagueIcon();
    static engine::ImagePtr GetLeagueIcon(int leage);

    // Top-of-league rewards -----------------------------------------------------------
    // True while `league` (1..10) is above the highest claimed league; warns "leage out of
    // range" and answers false outside 1..10.
    static bool CheckTopLeagueRewardAvailable(int league);
    // Marks every league up to `league` claimed and returns its coins; 0 when not
    // available. The caller pays the coins.
    static int ClaimTopLeagueReward(int league);
    // league x 5000 coins for leagues 1..9, 100000 for league 10.
    static int TopLeagueRewards(int league);

  private:
    static constexpr engine::RunField<RunData, &RunData::rank> _rank{};
    static constexpr engine::RunField<RunData, &RunData::league> _league{};
    static constexpr engine::RunField<RunData, &RunData::fastRank> _fastRank{};
};

}  // namespace gameplay
