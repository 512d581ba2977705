/*
 * Derives six inward-facing planes from a view-projection matrix and tests bounding spheres
 * against them, with MayShow reducing a placed mesh to such a sphere. The test is conservative: a
 * sphere outside near a corner can still pass.
 */
#include "engine/render/frustum.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace engine {

Frustum::Frustum(const glm::mat4& m) {
    // Each plane is the fourth row of the matrix plus or minus another (left, right,
    // bottom, top, near, far).
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (glm::vec4& p : planes_) {
        const float len = glm::length(glm::vec3(p));
        // Dividing w along with the normal leaves the plane in place and makes the dot product in
        // MayShowSphere a true distance, comparable with the radius.
        if (len > 0.f) p /= len;
    }
}

bool Frustum::MayShowSphere(const glm::vec3& centre, float radius) const {
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
}

bool Frustum::MayShow(const glm::mat4& model, float localRadius) const {
    // Axis scales of 1, 2 and 3 turn a local radius of 2 into 6.
    const float scale =
        std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                  glm::length(glm::vec3(model[2]))});
    return MayShowSphere(glm::vec3(model[3]), localRadius * scale);
}

}  // namespace engine
