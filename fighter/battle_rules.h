// BattleRules: what a fighter asks of the battle it fights in. The battle flow's own
// controller derives from it (the fighter library does not depend on the battle); the
// sandbox and the tests give a small stand-in. Found in the fighter's world with Find;
// with none there, the fighter behaves as in the lobby (no play gate, nothing ever out).
#pragma once
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace engine {
class World;
}

namespace gameplay {

class Player;

class BattleRules : public engine::Component {
  public:
    // Play has begun (the countdown is over): idle attacks and skill cooldowns start.
    virtual bool HasPlayBegun() const = 0;
    // The battle has ended: going out no longer costs a life.
    virtual bool IsBattleOver() const = 0;
    // The world point lies beyond the stage limits.
    virtual bool CheckOutOfStage(const glm::vec3& position) const = 0;
    // `victim` on its last life was blown out: the battle's final blow.
    virtual void FinalBlow(Player& victim) = 0;

    // The active battle of `world`, or null. Transient pointer.
    static BattleRules* Find(const engine::World& world);
};

}  // namespace gameplay
