// Stage_TrapLaserGun_Laser: the turret's shot. A kinematic trigger that flies along its
// forward at `speed` for lifeTimes seconds and then switches itself off. A fighter entering
// it takes `dmg` (impact twice its weight) and, when the hit lands, is moved one unit
// away from the shot in the x/y plane. Each entry hits: the shot keeps no tick time.
#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Rigidbody;
}

namespace gameplay {

class Stage_TrapLaserGun_Laser final : public engine::Component {
  public:
    float speed = 14.f;     // units per second
    float dmg = 0.f;        // set by the turret for each shot
    float lifeTimes = 4.f;  // seconds left; the turret sets 3 per shot
    float _prvDmgTime = 0.f;
    float dmgDelayTimes = 0.1f;
    engine::Handle<engine::Rigidbody> rb;

    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace gameplay
