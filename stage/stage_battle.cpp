/*
 * Looks up the running battle and remembers it for callers that ask every frame.
 */
#include "stage/stage_battle.h"

#include "engine/core/time.h"
#include "engine/core/world.h"

namespace gameplay {

StageBattle* StageBattle::Find(const engine::World& world) {
    return world.FindObjectOfType<StageBattle>();
}

bool StageBattle::MayAct(const engine::World& world) {
    const StageBattle* battle = Find(world);
    return !battle || battle->IsFightStarted();
}

StageBattle* StageBattleRef::Get(const engine::World& world) {
    // The handle reads empty once the battle's component is gone, so a stale battle_ is not
    // returned.
    if (owner_) return battle_;
    const int64_t frame = engine::Time::frameCount();
    if (searchedFrame_ == frame) return nullptr;
    searchedFrame_ = frame;
    battle_ = StageBattle::Find(world);
    // The handle needs a Component; a battle that is not one is not kept.
    owner_ = battle_ ? dynamic_cast<engine::Component*>(battle_) : nullptr;
    if (!owner_) battle_ = nullptr;
    return battle_;
}

}  // namespace gameplay
