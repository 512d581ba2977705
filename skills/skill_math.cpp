/*
 * Turns any vector into a unit direction or a facing rotation, with the zero vector standing for
 * "no usable direction" in both.
 */
#include "skills/skill_math.h"

#include <cmath>
#include <glm/geometric.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/quaternion.hpp>

namespace skill {

glm::vec3 SafeNormalize(const glm::vec3& v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return glm::vec3(0.f);
    const float len = glm::length(v);
    // The length is tested before the division, so a zero vector does not become NaN.
    return len < 0.00001f ? glm::vec3(0.f) : v / len;
}

glm::quat FacingRotation(const glm::vec3& dir) {
    const glm::vec3 n = SafeNormalize(dir);
    if (n == glm::vec3(0.f)) return glm::quat(1.f, 0.f, 0.f, 0.f);
    return glm::rotation(glm::vec3(0.f, 0.f, 1.f), n);
}

}  // namespace skill
