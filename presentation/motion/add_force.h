// Throws its object's physics body 0.1 s after each activation (debris, knocked props):
// an instant velocity change along the local or world axes and a spin about the local axes.
#pragma once
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace gameplay {

class AddForce : public engine::Component {
  public:
    static constexpr float kDelay = 0.1f;  // scaled seconds before the throw

    glm::vec3 moveForce{0.f};
    bool relative = true;  // moveForce along the object's own axes
    glm::vec3 rotateForce{0.f};
    bool randomRotateForce = false;  // spin scaled by a random factor in [-3, 3]

    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine Throw();
    engine::RoutineId routine_ = 0;
};

}  // namespace gameplay
