/*
 * Turns the global battle configuration into one self-contained value and mends what a battle
 * cannot play. FromConfiguration copies the settings, derives the battle's seed from its number
 * and passes the whole through Checked.
 */
#include "battle/battle_setup.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "progression/rank_manager.h"

namespace gameplay {

uint32_t BattleSetup::StreamSeedFor(int battleNumber) {
    const uint64_t s = engine::random::StreamSeed(engine::random::kBattleStream,
                                                  static_cast<uint64_t>(battleNumber));
    // Folds both halves of the 64-bit seed into 32 bits, then sets the lowest bit: a fold of 0x10
    // becomes 0x11.
    return static_cast<uint32_t>(s ^ (s >> 32)) | 1u;  // never 0, which means "none"
}

// Fields not copied here, the retry amount and the bot in the human's seat, keep their defaults of
// 1 and false.
BattleSetup BattleSetup::FromConfiguration(int battleNumber) {
    BattleSetup s;
    s.playMode = GamePlayManager::play_mode;
    s.isTutorial = GamePlayManager::isTutorial;
    s.league = GamePlayManager::play_league();
    s.totalPlayers = GamePlayManager::totalPlayers;
    s.hasAI = GamePlayManager::hasAI;
    s.hasCountdown = GamePlayManager::hasCountdown;
    s.hasWaitForOpps = GamePlayManager::hasWaitForOpps;
    s.canShield = GamePlayManager::canShield;
    s.canSkill = GamePlayManager::canSkill;
    s.aiBP = GamePlayManager::aiBP;
    s.playerRankPoints = RankManager::youRankPoints;
    s.battleNumber = battleNumber;
    s.seed = StreamSeedFor(battleNumber);
    return s.Checked();
}

BattleSetup BattleSetup::Default() {
    return BattleSetup{};
}

// Works on a copy, and a valid set-up passes through unchanged, so checking twice is harmless.
// League 0 becomes 1 and 14 becomes 10.
BattleSetup BattleSetup::Checked() const {
    BattleSetup s = *this;
    if (s.league < minLeague || s.league > maxLeague) {
        const int nearest = std::clamp(s.league, minLeague, maxLeague);
        engine::log::Warning("[gameplay] league " + std::to_string(s.league) +
                             " is out of range; the battle plays at league " +
                             std::to_string(nearest));
        s.league = nearest;
    }
    if (s.totalPlayers < 1 || s.totalPlayers > maxFighters) {
        engine::log::Warning("[gameplay] " + std::to_string(s.totalPlayers) +
                             " fighters is not a battle; playing the default " +
                             std::to_string(Default().totalPlayers));
        // A count of 0 or 5 becomes 4, and the tutorial flag is dropped with it because the
        // default battle is not a tutorial.
        s.totalPlayers = Default().totalPlayers;
        s.isTutorial = false;
    }
    if (s.retryAmount < 0) s.retryAmount = 0;
    return s;
}

}  // namespace gameplay
