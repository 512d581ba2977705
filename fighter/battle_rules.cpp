/*
 * Searches the world afresh on every call and keeps no pointer between calls.
 */
#include "fighter/battle_rules.h"

#include "engine/core/world.h"

namespace gameplay {

BattleRules* BattleRules::Find(const engine::World& world) {
    return world.FindObjectOfType<BattleRules>();
}

}  // namespace gameplay
