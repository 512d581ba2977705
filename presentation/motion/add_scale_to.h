// Pops its object's scale from `from` to `to` with an eased start and stop each time the
// object becomes active (optionally hidden until the delay is over); with `loop` it keeps
// pulsing between the two.
#pragma once
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace gameplay {

class AddScaleTo : public engine::Component {
  public:
    glm::vec3 from{0.8f};
    glm::vec3 to{1.f};
    float time = 0.1f;
    bool unscaledTime = true;
    float delay = 0.f;
    bool loop = false;
    bool visibleOnStart = true;  // false: scale zero until the first step

    void OnEnable() override;
    void OnDisable() override;  // stops where it is

  private:
    engine::Routine Scale();
    engine::RoutineId routine_ = 0;
};

}  // namespace gameplay
