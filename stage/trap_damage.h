// The shared hit of the stage hazards: through the fighter's one damage entry point, never
// critical, with an impact of twice the fighter's weight.
#pragma once
#include <glm/vec3.hpp>

namespace engine {
class Collider;
}

namespace gameplay {

class Player;

namespace trap_damage {

// The fighter carrying `other`'s object, or null (only fighters are affected).
Player* FighterOf(engine::Collider& other);
// Hits `fighter` from `direction` with `points`; returns the damage taken (0 when ignored).
float Hit(Player& fighter, const glm::vec3& direction, float points);
// Moves the fighter's body by `offset` at the next physics step.
void Shove(Player& fighter, const glm::vec3& offset);
// Seconds on the game clock as the physics step sees it.
float Clock();

}  // namespace trap_damage
}  // namespace gameplay
