// Stage_TrapLaserGun: a turret on a surface that picks a random fighter, tracks it, charges
// and fires a single reusable laser shot; one shot cycle after another once the fight has
// started (1 s after its first frame at the earliest).
//
//   aim      delay in [minShootDelay, maxShootDelay] s, tracking its target
//   charge   3 s more, charging effect on, still tracking
//   fire     shot from _shotPosition along the gun head, dmg = baseDmg x league (the
//            battle's league), 3 s of flight; the gun head recoils one unit and eases back
//   wait     tracking again until the shot has flown out; then a new cycle, new target
//
// A turret tracks only targets on its side: one pointing up ignores fighters more than 0.2
// below it, one hanging down ignores fighters more than 0.2 above it.
#pragma once
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "stage/stage_battle.h"

namespace engine {
namespace random {
class Stream;
}
}  // namespace engine

namespace gameplay {

class Stage_TrapLaserGun_Laser;

class Stage_TrapLaserGun final : public engine::Component {
  public:
    explicit Stage_TrapLaserGun(engine::random::Stream& random) : random_(&random) {}

    engine::Handle<engine::Transform> _base;
    engine::Handle<engine::Transform> _gunHead;
    engine::Handle<Stage_TrapLaserGun_Laser> _laser;
    engine::Handle<engine::Transform> _shotPosition;
    engine::Handle<engine::GameObject> _effCharging;
    float baseDmg = 12.f;
    float minShootDelay = 2.f;  // seconds
    float maxShootDelay = 4.f;
    engine::Handle<engine::Transform> _target;
    bool _ready = false;
    int league = 1;  // the battle's league, set by the stage assembly

    static constexpr float kChargeSeconds = 3.f;
    static constexpr float kSideSlack = 0.2f;  // units past the turret's level still tracked

    void FindTarget();
    void ReadyAndShoot();
    // Whether a target at `position` is on the turret's side (see above).
    bool OnMySide(const glm::vec3& position) const;
    int shotsFired() const { return shotsFired_; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Routine Begin();
    engine::Routine ShotCycle();
    engine::Routine Recoil();
    engine::random::Stream* random_;
    engine::RoutineId cycle_ = 0;
    int shotsFired_ = 0;
    StageBattleRef battle_;
};

}  // namespace gameplay
