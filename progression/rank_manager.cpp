/*
 * Keeps the ladder position in the run's state and moves it to and from the preference store.
 * After a battle YouGotRankPoints books the points, RankLadder asks GetRankChanged for the step,
 * and the result returns through UpdateData, which touches memory only until SaveData runs. The
 * claimed reward works differently: it is read from and written to the store directly, with no
 * copy in the run's state.
 */
#include "progression/rank_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/storage/preference_store.h"
#include "engine/storage/resources.h"
#include "progression/rank_ladder.h"
#include "progression/stored_values.h"

namespace gameplay {
namespace {

constexpr int kTopLeagueFinalReward = 100000;        // coins for completing the last league
constexpr int kTopLeagueRewardStep = 5000;           // coins per league number below it
constexpr int kMaxStoredRankPoints = 1'000'000'000;  // a stored total above this is damage

std::string LadderText(std::string_view what) {
    return std::string(what) + " r" + std::to_string(RankManager::youRank()) + " p" +
           std::to_string(RankManager::youRankPoints) + " l" +
           std::to_string(RankManager::youLeague());
}

}  // namespace

void RankManager::SetYouLeague(int league) {
    _league = std::clamp(league, lowestLeague, highestLeague);
}

void RankManager::LoadData() {
    using stored_values::GetClampedInt;
    // The arguments after the key are the default, the lowest and the highest accepted value.
    _rank = GetClampedInt(key_rank, bottomRank, topRank, bottomRank);
    // Points never fall below the ladder's floor; anything lower is damage.
    youRankPoints = GetClampedInt(key_rankPoints, startRankPoints, RankLadder::minRankPoints,
                                  kMaxStoredRankPoints);
    SetYouLeague(GetClampedInt(key_league, lowestLeague, lowestLeague, highestLeague));
    youTopLeague = GetClampedInt(key_topLeague, 0, 0, highestLeague);
    youGotPoints = 0;
    engine::log::Info(LadderText("game ranking load"));
}

void RankManager::SaveData() {
    engine::PlayerPrefs::Transaction transaction;  // the ladder position commits as one
    engine::PlayerPrefs::SetInt(key_rank, _rank);
    engine::PlayerPrefs::SetInt(key_rankPoints, youRankPoints);
    engine::PlayerPrefs::SetInt(key_league, _league);
    engine::PlayerPrefs::SetInt(key_topLeague, youTopLeague);
    engine::log::Info(LadderText("game ranking save"));
}

void RankManager::ResetAll() {
    // Opened around SaveData, which has a transaction of its own, so that the cleared claim below
    // belongs to the same commit as the reset ladder values.
    engine::PlayerPrefs::Transaction transaction;
    SetYouLeague(lowestLeague);
    _rank = bottomRank;
    youRankPoints = startRankPoints;
    youTopLeague = 0;
    SaveData();
    engine::PlayerPrefs::SetInt(key_claimedTopLeagueReward, 0);
}

void RankManager::YouGotRankPoints(int amount) {
    youGotPoints = amount;
    youRankPoints += amount;
    engine::log::Info("got rank points " + std::to_string(youGotPoints));
}

int RankManager::GetRankChanged(int youLeague, int getPoints) {
    // The league divides below; a caller's out-of-range league must not divide by zero.
    const int league = std::clamp(youLeague, lowestLeague, highestLeague);
    if (league != youLeague)
        engine::log::Warning("[rank] league " + std::to_string(youLeague) +
                             " out of range for a rank change; using " + std::to_string(league));
    // Zero points take the loss branch. With 12 points in league 1 the draw is 3 or 4 (the upper
    // end is excluded), giving -6 or -7; with 3 points in league 5 both terms divide to 0 and the
    // minimum step makes it -1.
    if (getPoints >= 1) {
        if (_fastRank) return -100;
        const int r = engine::random::Range(3, 5);
        const int t = r / league + getPoints / 4;
        return -std::max(t, 1);
    }
    if (_fastRank) return 50;
    // Losing 20 points in league 5 gives 2 + 2 = 4 places down; 0 points in league 1 would give 0
    // and is raised to 1.
    return std::max(league / 2 + std::abs(getPoints / 8), 1);
}

void RankManager::UpdateData(int league, int rank, int points) {
    engine::log::Info("update data " + std::to_string(league) + " from " + std::to_string(_league) +
                      " top " + std::to_string(youTopLeague));
    // Stored as given, while the league is clamped, so the caller must pass a rank already settled
    // within the league.
    _rank = rank;
    SetYouLeague(league);
    youRankPoints = points;
    if (league > youTopLeague) {
        // Being in a league proves only that the one below is complete: moving up to league 4
        // records 3. League 10 has no league above it, so reaching its rank 1 is what records 10.
        // The guard keeps the record from going down.
        youTopLeague = (rank == topRank && league == highestLeague) ? league : league - 1;
    }
}

std::string_view RankManager::GetLeagueName() {
    return GetLeagueName(_league);
}

std::string_view RankManager::GetLeagueName(int atLeague) {
    const int league = std::clamp(atLeague, lowestLeague, highestLeague);
    return leagueNames[static_cast<size_t>(league - 1)];
}

engine::ImagePtr RankManager::GetLeagueIcon() {
    return GetLeagueIcon(_league);
}

engine::ImagePtr RankManager::GetLeagueIcon(int leage) {
    char path[48];
    // League 3 gives "rank03". The number is not clamped as it is for the names, and the buffer
    // holds the longest int with room to spare.
    std::snprintf(path, sizeof path, "League Icons/rank%02d", leage);
    return engine::resources::LoadImage(path);
}

bool RankManager::CheckTopLeagueRewardAvailable(int league) {
    if (league < lowestLeague || league > highestLeague) {
        engine::log::Warning("leage out of range");
        return false;
    }
    // One number stands for all claims, so with 3 stored, leagues 1 to 3 are claimed and 4 is
    // available. Completion is not considered here; youTopLeague holds that.
    const int claimed =
        stored_values::GetClampedInt(key_claimedTopLeagueReward, 0, 0, highestLeague);
    const bool available = claimed < league;
    engine::log::Info(std::string("avail ") + (available ? "True" : "False"));
    return available;
}

int RankManager::ClaimTopLeagueReward(int league) {
    if (!CheckTopLeagueRewardAvailable(league)) return 0;
    // Recorded before the amount is returned, so a second call for the same league gets 0.
    engine::PlayerPrefs::SetInt(key_claimedTopLeagueReward, league);
    return TopLeagueRewards(league);
}

int RankManager::TopLeagueRewards(int league) {
    return league == highestLeague ? kTopLeagueFinalReward : league * kTopLeagueRewardStep;
}

}  // namespace gameplay
