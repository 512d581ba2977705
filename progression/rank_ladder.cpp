/*
 * Works out a battle's move as plain values and stores it only in Commit, so a Move can be shown
 * before any state changes. GetNewRank and Plan each draw a fresh rank change on a gain, so
 * calling both for one battle can give two different ranks; plan once and commit that Move.
 */
#include "progression/rank_ladder.h"

#include <algorithm>

#include "progression/rank_manager.h"

namespace gameplay {
namespace {

constexpr int kLowestPromotedRank = 10;  // a promotion never lands below this rank

int ClampNewRank(int league, int newRank) {
    // Outside the top league a rank of 1, 0 or less is kept, because PlanWithChange carries the
    // overshoot into the next league.
    if (league == RankManager::highestLeague && newRank < RankManager::topRank)
        newRank = RankManager::topRank;
    else
        newRank = std::min(newRank, RankManager::bottomRank);
    return newRank;
}

}  // namespace

int RankLadder::GetNewRank(int league, int rank, int gotPoints) {
    return ClampNewRank(league, rank + RankManager::GetRankChanged(league, gotPoints));
}

RankLadder::Move RankLadder::Plan(int league, int rank, int points, int gotPoints) {
    return PlanWithChange(league, rank, points, gotPoints,
                          RankManager::GetRankChanged(league, gotPoints));
}

RankLadder::Move RankLadder::PlanWithChange(int league, int rank, int points, int gotPoints,
                                            int rankChange) {
    Move m;
    m.curLeague = league;
    m.curRank = rank;
    m.curPoints = points;
    m.gotPoints = gotPoints;
    m.newRank = ClampNewRank(league, rank + rankChange);

    m.newPoints = points + gotPoints;
    if (m.newPoints < minRankPoints) {
        m.curPoints = minRankPoints;
        m.newPoints = minRankPoints;
    }

    m.newLeague = league;
    // Needs a real gain: at rank 1 a change of 0 stays put instead of promoting.
    if (m.newRank <= RankManager::topRank && m.newRank < rank &&
        league < RankManager::highestLeague) {
        // From rank 3 a change of -5 gives -2, which lands on 96; from rank 5 a change of -100
        // gives -95, is lifted to -88 and lands on 10.
        m.newLeague = league + 1;
        // Rank 1 lands on 99, 0 on 98, ... never below kLowestPromotedRank.
        m.newRank = std::max(m.newRank, kLowestPromotedRank - 98) + 98;
    }
    return m;
}

RankLadder::Move RankLadder::PlanLastBattle() {
    return Plan(RankManager::youLeague(), RankManager::youRank(), RankManager::youRankPoints,
                RankManager::youGotPoints);
}

void RankLadder::Commit(const Move& move) {
    RankManager::UpdateData(move.newLeague, move.newRank, move.newPoints);
    RankManager::SaveData();
}

}  // namespace gameplay
