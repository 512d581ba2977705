// A bot's look at nearby stage features: every collider within `viewRadious` of the
// point one unit above its object, in the order the physics engine reports them.
#pragma once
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
};

}  // namespace gameplay
