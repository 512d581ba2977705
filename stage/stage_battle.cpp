#include "stage/stage_battle.h"

#include "engine/core/world.h"

namespace gameplay {

StageBattle* StageBattle::Find(const engine::World& world) {
    return world.FindObjectOfType<StageBattle>();
}

bool StageBattle::MayAct(const engine::World& world) {
    const StageBattle* battle = Find(world);
    return !battle || battle->IsFightStarted();
}

}  // namespace gameplay
