// Spins its object about its local axes while it is enabled (degrees per second).
#pragma once
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace gameplay {

class AddRotation : public engine::Component {
  public:
    glm::vec3 rotation{0.f};  // degrees per second about the local axes
    bool unscaledTime = false;

    void Update() override;
};

}  // namespace gameplay
