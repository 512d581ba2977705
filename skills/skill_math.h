// Small vector helpers for skill objects.
#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace skill {

// Unit vector along v; zero when v is shorter than 0.00001 or not finite.
glm::vec3 SafeNormalize(const glm::vec3& v);
// The rotation that turns the local forward (+z) to `dir`; identity for a zero direction.
glm::quat FacingRotation(const glm::vec3& dir);

}  // namespace skill
