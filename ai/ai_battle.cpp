/*
 * Narrows the world's battle rules to AIBattle; absent or unrelated rules give null.
 */
#include "ai/ai_battle.h"

#include "fighter/battle_rules.h"

namespace gameplay {

AIBattle* AIBattle::Find(const engine::World& world) {
    return dynamic_cast<AIBattle*>(BattleRules::Find(world));
}

}  // namespace gameplay
