// Camera-facing geometry rebuilt every frame: strips through points (lines, trails) and
// billboards (particles). Appends plain triangles to a reused vertex list.
#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace engine {

struct DynamicVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

struct RibbonPoint {
    glm::vec3 position;  // world
    float width;         // world units
    glm::vec4 color;
};

// A strip through `points` facing `eye`; u runs 0..1 along it, v 0..1 across.
// Fewer than two points add nothing.
void AppendRibbon(const std::vector<RibbonPoint>& points, const glm::vec3& eye,
                  std::vector<DynamicVertex>& out);

// A square of side `size` centred on `centre`, spanned by the camera's right and up.
void AppendBillboard(const glm::vec3& centre, float size, const glm::vec4& color,
                     const glm::vec3& right, const glm::vec3& up, std::vector<DynamicVertex>& out);

}  // namespace engine
