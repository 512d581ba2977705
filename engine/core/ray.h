// A half-line in world space: the camera's screen rays and the physics ray queries.
#pragma once
#include <glm/vec3.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};  // unit length when made by the engine

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
