// A plain flat stage for battles until the assembled stages arrive: one ground block
// with a ledge at each end and the four ground start points.
#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/component.h"

namespace gameplay {

class StandInStage : public engine::Component {
  public:
    float groundWidth = 16.f;
    float groundY = 0.f;  // top of the ground

    static StandInStage& Build(engine::World& world);
    glm::vec3 StartPosition(int index) const;
    glm::vec3 RespawnPosition() const;
    float groundSize() const { return groundWidth; }
};

}  // namespace gameplay
