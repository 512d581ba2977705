/*
 * Moves the shot and counts its life down on physics steps, and turns trigger entries into hits.
 * The turret fills dmg and lifeTimes before switching the object on, and its loop reads lifeTimes
 * to learn that the flight is over.
 */
#include "stage/stage_trap_laser_gun_laser.h"

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "stage/trap_damage.h"

namespace gameplay {

void Stage_TrapLaserGun_Laser::FixedUpdate() {
    const float step = engine::Time::deltaTime();
    if (engine::Rigidbody* body = rb.Get())
        body->MovePosition(body->position() + transform().forward() * speed * step);
    lifeTimes -= step;
    if (lifeTimes < 0.f) gameObject().SetActive(false);
}

void Stage_TrapLaserGun_Laser::OnTriggerEnter(engine::Collider& other) {
    Player* fighter = trap_damage::FighterOf(other);
    if (!fighter) return;
    const glm::vec3 d = other.transform().position() - transform().position();
    const glm::vec3 flat(d.x, d.y, 0.f);
    // A fighter level with the shot's centre in x and y gives no direction to push: it is hit but
    // not shoved.
    if (trap_damage::Hit(*fighter, flat, dmg) > 0.f && glm::length(flat) >= 0.00001f)
        trap_damage::Shove(*fighter, glm::normalize(flat));
}

}  // namespace gameplay
