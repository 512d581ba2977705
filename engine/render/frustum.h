// Frustum: the six planes of a camera's view volume, for skipping what cannot be seen.
#pragma once
#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Frustum {
  public:
    // From a clip-space transform (projection * view), OpenGL depth range -1..1.
    explicit Frustum(const glm::mat4& viewProj);

    // False only when the sphere lies wholly outside one of the planes.
    bool MayShowSphere(const glm::vec3& centre, float radius) const;
    // A mesh placed by `model` whose local bounds fit a sphere of `localRadius` about its
    // origin (scaled by the largest axis of `model`).
    bool MayShow(const glm::mat4& model, float localRadius) const;

  private:
    std::array<glm::vec4, 6> planes_;  // xyz normal towards the inside, unit length; w offset
};

}  // namespace engine
