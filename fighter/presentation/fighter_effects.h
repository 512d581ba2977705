// The fighter's effect templates, built in code: each returns an inactive object.
#pragma once
#include <glm/vec4.hpp>

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace gameplay::effects {

// Children of the fighter.
engine::GameObject& DashTrail(engine::World& world, engine::Transform& parent);
engine::GameObject& KnockSmoke(engine::World& world, engine::Transform& parent);
engine::GameObject& AimCharge(engine::World& world, engine::Transform& parent);
// Free objects that hide themselves once played (a SetActive timer).
engine::GameObject& HitSpark(engine::World& world, bool strong);
engine::GameObject& LandingPuff(engine::World& world);

// Tints the trail and smoke with the fighter's colour.
void TintTrail(engine::GameObject& dash, const glm::vec4& color);

}  // namespace gameplay::effects
