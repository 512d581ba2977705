/*
 * Works out a battle's rank points and coins, and books a finished result to the rank, coin and
 * stat managers. The scoring functions only calculate; ApplyBattleResult alone changes stored
 * progress, using the points and coins already in the result.
 */
#include "progression/battle_result.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/storage/preference_store.h"
#include "progression/coin_manager.h"
#include "progression/rank_manager.h"
#include "progression/stat_manager.h"

namespace gameplay {
namespace {

int Truncate(double v) {
    // Points are small; a wild value (damage from a broken fighter) must not overflow.
    constexpr double lo = std::numeric_limits<int>::min() / 2;
    constexpr double hi = std::numeric_limits<int>::max() / 2;
    // NaN would pass through the clamp, and casting it to int is undefined.
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::trunc(std::clamp(v, lo, hi)));
}

}  // namespace

int PlayTimeBonus(float playTime) {
    // Written as a negated test so that NaN also gives 0.
    if (!(playTime > 0.f)) return 0;
    return Truncate(600.0 / static_cast<double>(playTime));
}

int WinBattlePoints(float playTime, float totalDamageDealt, int lifesLeft) {
    // The time bonus is truncated before the sum: 45 s, 110 damage and 2 lives give 13 + 4.4 + 6 =
    // 23.4, so 23 points.
    const float points = static_cast<float>(PlayTimeBonus(playTime)) + totalDamageDealt / 25.f +
                         3.f * static_cast<float>(lifesLeft);
    return Truncate(points);
}

int LossBattlePoints(int fightersInBattle) {
    // One fighter costs nothing and three cost 10.
    return 5 - 5 * fightersInBattle;
}

int BattleCoins(bool win, int maxCombo, int battlePoints, int league) {
    int coins = 100 + 2 * maxCombo;
    if (win) {
        coins += 2 * battlePoints;
    } else {
        coins += battlePoints;
        // The floor applies before the league multiplier, so a poor loss in league 3 pays 150.
        if (coins <= 49) coins = 50;
    }
    return coins * league;
}

void ApplyBattleResult(const BattleResult& r) {
    // One transaction: a crash part-way can never pay the coins without the points.
    engine::PlayerPrefs::Transaction transaction;
    const bool ranked = r.playMode == GamePlayManager::PlayMode::Ranked;
    const bool pays = !r.isTutorial && !r.outcomeOnly;
    if (ranked && pays) {
        RankManager::YouGotRankPoints(r.rankPoints);
        RankManager::SaveData();
    }
    if (pays && r.coins > 0) CoinManager::GetCoins(r.coins, true);
    // Tests neither isTutorial nor outcomeOnly, so such ranked wins count too.
    if (ranked && r.win) {
        StatManager::SetAiLV(StatManager::aiLV() + 1);
        StatManager::Save();
    }
}

}  // namespace gameplay
