// StageBattle: what the stage pieces read of the battle they stand in: whether the fight
// has started, and its fighters. The stage assembly implements it for the battle scene.
// With none in the world (the lobby, a sandbox) platforms and hazards start at once and
// find no fighters. Found by StageBattle::Find; transient pointer.
#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class World;
}

namespace gameplay {

class Player;

class StageBattle {
  public:
    virtual ~StageBattle() = default;

    // The fight has begun (the countdown is over); stays true after game over.
    virtual bool IsFightStarted() const = 0;
    // Fighters still in the battle, and the one at list position i (null past the end).
    virtual int FighterCount() const = 0;
    virtual Player* GetFighter(int i) const = 0;
    // A uniformly random fighter still in the battle; null when there is none.
    virtual Player* GetRandomFighter() = 0;

    static StageBattle* Find(const engine::World& world);
    // True when there is no battle or its fight has started: stage pieces may act.
    static bool MayAct(const engine::World& world);
};

// The battle a stage piece found, kept so that per-frame callers do not search the world
// every frame (a search happens at most once per frame while none is known).
class StageBattleRef {
  public:
    StageBattle* Get(const engine::World& world);  // transient pointer; null without a battle
    bool MayAct(const engine::World& world) {
        const StageBattle* b = Get(world);
        return !b || b->IsFightStarted();
    }

  private:
    engine::Handle<engine::Component> owner_;  // the battle's component: says it still lives
    StageBattle* battle_ = nullptr;
    int64_t searchedFrame_ = -1;
};

}  // namespace gameplay
