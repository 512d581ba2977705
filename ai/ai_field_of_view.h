// A bot's look at nearby stage features: every collider within `viewRadious` of the
// point one unit above its object, in the order the physics engine reports them.
#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Collider;
}

namespace gameplay {

class AIFieldOfView : public engine::Component {
  public:
    float viewRadious = 6.f;
    std::vector<engine::Collider*> FindTargets() const;  // transient pointers
    // The same look from `position` instead of this object's place.
    std::vector<engine::Collider*> FindTargetsFrom(glm::vec3 position) const;
    // The same into `out` (cleared first), for a caller that keeps a buffer.
    void FindTargetsFrom(glm::vec3 position, std::vector<engine::Collider*>& out) const;
};

}  // namespace gameplay
