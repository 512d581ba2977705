/*
 * Knock-back and damage arithmetic, plus a lookup of a fighter by id that scans the world on each
 * call.
 */
#include "fighter/player_utils.h"

#include "engine/core/engine.h"
#include "engine/core/world.h"
#include "fighter/player.h"
#include "fighter/player_state.h"

namespace gameplay {

float PlayerUtils::CalBlowAwayPower(float totalDmgTaken, float atkImpact, float targetWeight) {
    // Example: 60 total damage, impact 100 and weight 100 give 100 / 20 + 60 / 100 * 10 + 5 = 16.
    const float damageTerm = targetWeight > 0.f ? totalDmgTaken / targetWeight * 10.f : 0.f;
    return atkImpact / 20.f + damageTerm + 5.f;
}

float PlayerUtils::CalBlowPercentage(float maxHP, float currentHP) {
    if (maxHP <= 0.f) return 0.f;
    return (maxHP - currentHP) / maxHP * 100.f;
}

Player* PlayerUtils::FindActivePlayer(int32_t id) {
    engine::Engine* eng = engine::Engine::TryCurrent();
    // Without a current engine there is no world to search, so the answer is null.
    return eng ? FindActivePlayer(eng->world(), id) : nullptr;
}

Player* PlayerUtils::FindActivePlayer(const engine::World& world, int32_t id) {
    for (Player* p : world.FindObjectsOfType<Player>())
        if (p->isActiveAndEnabled() && p->playerID() == id) return p;
    return nullptr;
}

}  // namespace gameplay
