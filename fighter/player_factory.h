// Building a fighter object: the Player, its PlayerState, an upright capsule body on the
// x/y plane and the attack-area child. The object's origin is at the feet.
#pragma once
#include <glm/vec3.hpp>
#include <string>

#include "engine/core/world.h"

namespace gameplay {

class Player;

struct PlayerDef {
    std::string name = "Player";
    glm::vec3 position{0.f};
    float capsuleRadius = 0.4f;                  // metres
    float capsuleHeight = 1.6f;                  // metres, caps included; centre at half of it
    glm::vec3 attackAreaSize{0.9f, 1.4f, 1.0f};  // metres (x across, z ahead)
    float attackAreaAhead = 0.4f;                // metres from the centre along forward
    float drag = 0.f;
};

// Creates the fighter object (active, at def.position, facing right). Transient reference.
Player& CreatePlayer(engine::World& world, const PlayerDef& def = {});
// A template building the same fighter.
engine::ObjectTemplate PlayerTemplate(PlayerDef def = {});

}  // namespace gameplay
