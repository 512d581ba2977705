/*
 * Tests axis-aligned boxes against points and other boxes by comparing centre distances per axis
 * with half sizes, so no corners are computed.
 */
#include "engine/physics/physics_types.h"

#include <glm/common.hpp>

namespace engine {

bool Bounds::Contains(const glm::vec3& p) const {
    const glm::vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    const glm::vec3 d = glm::abs(o.center - center);
    const glm::vec3 r = extents + o.extents;
    return d.x <= r.x && d.y <= r.y && d.z <= r.z;
}

}  // namespace engine
