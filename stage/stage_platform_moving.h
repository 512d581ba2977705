// Stage_PlatformMoving: eases its platform 2 units along x or y and back, forever, once
// the fight has started. The platform becomes a kinematic body on the carrier layer, so
// what stands on it is carried.
//
//   first frame   renamed "platform_moving"; half period _time in [2, 4] s; direction
//                 and sign drawn; waits for the fight
//   each step     _t += step; c = (1 - cos(_t / _time * 3.141)) / 2;
//                 local position = _stPos + (_enPos - _stPos) * c
#pragma once
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "stage/stage_battle.h"

namespace engine {
namespace random {
class Stream;
}
class Rigidbody;
}  // namespace engine

namespace gameplay {

class Stage_PlatformMoving final : public engine::Component {
  public:
    static constexpr float kTravel = 2.f;  // units from one end to the other

    // `random` must outlive the component (the battle's stream).
    explicit Stage_PlatformMoving(engine::random::Stream& random) : random_(&random) {}

    float _t = 0.f;
    float _time = 0.f;  // seconds for one pass
    glm::vec3 _stPos{0.f};
    glm::vec3 _enPos{0.f};
    bool _moving = false;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

  private:
    engine::Routine WaitForFight();
    engine::random::Stream* random_;
    engine::Rigidbody* body_ = nullptr;  // on this object: lives as long as this component
    StageBattleRef battle_;
};

}  // namespace gameplay
