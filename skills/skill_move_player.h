// SkillMovePlayer: carries a skill's owner along while enabled. Every fixed step the owner
// is on the dashing layer and moves by (forward * forwardSpeed + up * upSpeed) * step;
// disabling the add-on returns it to the normal fighter layer.
#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace gameplay {
class Player;
}

namespace skill {

class SkillMovePlayer final : public engine::Component {
  public:
    engine::Handle<gameplay::Player> player;  // set by the skill at its start
    float forwardSpeed = 0.f;                 // units per second along the owner's forward
    float upSpeed = 0.f;                      // units per second upward

    void FixedUpdate() override;
    void OnDisable() override;
};

}  // namespace skill
