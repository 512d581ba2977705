/*
 * Expands points into triangles turned towards the viewer, six vertices for each ribbon segment or
 * billboard. Both functions only append to the caller's list, so several shapes can share one
 * buffer and the caller can find its own range from the list's size before and after. The ribbon
 * works out a width direction at each point and carries the last good one forward, while the
 * billboard relies on the axes it is given.
 */
#include "engine/platform/dynamic_geometry.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace engine {
namespace {

// Compared with a squared length, so vectors shorter than about 0.0001 count as having no
// direction.
constexpr float kTiny = 1e-8f;

glm::vec3 SafeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
    const float len2 = glm::dot(v, v);
    return len2 > kTiny ? v / std::sqrt(len2) : fallback;
}

}  // namespace

void AppendRibbon(const std::vector<RibbonPoint>& points, const glm::vec3& eye,
                  std::vector<DynamicVertex>& out) {
    const size_t n = points.size();
    if (n < 2) return;
    glm::vec3 prevSide(0.f, 1.f, 0.f);
    glm::vec3 prevLeft(0.f), prevRight(0.f);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3& p = points[i].position;
        // An end point stands in for its own missing neighbour. Inner points use the neighbours on
        // both sides, which turns the strip gradually through a bend.
        const glm::vec3& before = points[i == 0 ? 0 : i - 1].position;
        const glm::vec3& after = points[i + 1 < n ? i + 1 : n - 1].position;
        // Coinciding neighbours give a zero tangent; the cross product is then zero too and side
        // falls back to prevSide.
        const glm::vec3 tangent = SafeNormalize(after - before, glm::vec3(0.f));
        const glm::vec3 toEye = SafeNormalize(eye - p, glm::vec3(0.f, 0.f, -1.f));
        // Seen end-on the strip has no width direction; keep the last one.
        const glm::vec3 side = SafeNormalize(glm::cross(tangent, toEye), prevSide);
        prevSide = side;
        const glm::vec3 half = side * (points[i].width * 0.5f);
        const glm::vec3 left = p + half, right = p - half;
        // Each segment starts from the previous point's stored edge, so neighbouring segments meet
        // without a gap. Three points give two segments, with u running 0 to 0.5 and 0.5 to 1.
        if (i > 0) {
            const float u0 = static_cast<float>(i - 1) / static_cast<float>(n - 1);
            const float u1 = static_cast<float>(i) / static_cast<float>(n - 1);
            const glm::vec4& c0 = points[i - 1].color;
            const glm::vec4& c1 = points[i].color;
            out.push_back({prevLeft, {u0, 0.f}, c0});
            out.push_back({prevRight, {u0, 1.f}, c0});
            out.push_back({right, {u1, 1.f}, c1});
            out.push_back({prevLeft, {u0, 0.f}, c0});
            out.push_back({right, {u1, 1.f}, c1});
            out.push_back({left, {u1, 0.f}, c1});
        }
        prevLeft = left;
        prevRight = right;
    }
}

void AppendBillboard(const glm::vec3& centre, float size, const glm::vec4& color,
                     const glm::vec3& right, const glm::vec3& up, std::vector<DynamicVertex>& out) {
    // The axes are not normalised here, so they must have unit length for the side to equal size.
    const glm::vec3 r = right * (size * 0.5f), u = up * (size * 0.5f);
    const DynamicVertex bl{centre - r - u, {0.f, 1.f}, color};
    const DynamicVertex br{centre + r - u, {1.f, 1.f}, color};
    const DynamicVertex tr{centre + r + u, {1.f, 0.f}, color};
    const DynamicVertex tl{centre - r + u, {0.f, 0.f}, color};
    out.insert(out.end(), {bl, br, tr, bl, tr, tl});
}

}  // namespace engine
