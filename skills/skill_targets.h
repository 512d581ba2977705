// ISkillTargets: how a skill slot asks the running battle for a target. The battle flow's
// controller implements it next to gameplay::BattleRules; without one (a sandbox, a test)
// the slots pick among the active fighters of the world themselves, and with no battle at
// all (the lobby) they aim at the training dummy.
#pragma once

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace gameplay {
class Player;
}

namespace skill {

class ISkillTargets {
  public:
    virtual ~ISkillTargets() = default;
    // The nearest other fighter still in play; null when none. Transient pointer.
    virtual engine::Transform* GetClosedTarget(const gameplay::Player& from) = 0;
    // A random other fighter still in play; null when none. Transient pointer.
    virtual engine::Transform* GetRandomTarget(const gameplay::Player& from) = 0;
};

// The battle's target source, or null.
ISkillTargets* FindSkillTargets(const engine::World& world);
// Fallbacks over the world's active fighters (not out, not `from`).
engine::Transform* ClosestFighter(const engine::World& world, const gameplay::Player& from);
engine::Transform* RandomFighter(const engine::World& world, const gameplay::Player& from);
// The training dummy: the first hittable object that is not a fighter. Null when none.
engine::Transform* FindTrainingDummy(const engine::World& world);

}  // namespace skill
