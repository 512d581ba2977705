/*
 * Gives the hazards one path to a fighter: FighterOf turns a touched collider into a Player, and
 * Hit and Shove then act through that player's own methods.
 */
#include "stage/trap_damage.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "fighter/player.h"
#include "fighter/player_state.h"

namespace gameplay::trap_damage {

Player* FighterOf(engine::Collider& other) {
    return other.gameObject().GetComponent<Player>();
}

float Hit(Player& fighter, const glm::vec3& direction, float points) {
    // The weight is read at the moment of the hit, so a weight of 50 gives an impact of 100.
    return fighter.GotDamage(direction, points, fighter.state().stats_weight * 2.f, false);
}

void Shove(Player& fighter, const glm::vec3& offset) {
    fighter.MovePosition(fighter.rb().position() + offset);
}

float Clock() {
    return engine::Time::fixedTime();
}

}  // namespace gameplay::trap_damage
