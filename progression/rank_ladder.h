// The ladder move after one ranked battle, as the ranking screen performs it: new rank,
// new points (floor 50), promotion past rank 1 (no demotion), then UpdateData and
// SaveData. Kept apart from the screen so its arithmetic is testable without a screen.
#pragma once

namespace gameplay {

class RankLadder {
  public:
    static constexpr int minRankPoints = 50;  // rank points never go below this

    struct Move {
        int curLeague = 1;
        int curRank = 100;
        int curPoints = 100;  // start of the points count-up (50 when the floor applies)
        int gotPoints = 0;
        int newRank = 100;  // the new place; may be <= 1 before a promotion is applied
        int newPoints = 100;
        int newLeague = 1;
        bool promoted() const { return newLeague != curLeague; }
    };

    // R + GetRankChanged(L, g); clamped to 1 in the top league, else at most 100 (may be
    // 1, 0 or negative in leagues 1..9).
    static int GetNewRank(int league, int rank, int gotPoints);
    // Steps 1 to 4 with a known rank change (the ranking screen's test mode, tests).
    static Move PlanWithChange(int league, int rank, int points, int gotPoints, int rankChange);
    // Steps 1 to 4 from the given inputs (`points` already includes `gotPoints`). Draws
    // the rank change from the global random generator; changes no stored state.
    static Move Plan(int league, int rank, int points, int gotPoints);
    // Plan from RankManager's current state and its last battle's points.
    static Move PlanLastBattle();
    // Stores the move: RankManager::UpdateData then SaveData.
    static void Commit(const Move& move);
};

}  // namespace gameplay
