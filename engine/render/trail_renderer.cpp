/*
 * Keeps timestamped positions in a queue: LateUpdate trims expired ones from the front and appends
 * at the back, while the enable and disable hooks list the trail with the current renderer, if
 * there is one.
 */
#include "engine/render/trail_renderer.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"

namespace engine {

glm::vec3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return glm::vec3(0.f);
    return points_[static_cast<size_t>(index)].position;
}

float TrailRenderer::AgeFraction(int index, double now) const {
    // A lifetime of zero or less counts as expired, which also keeps the division below from
    // dividing by zero.
    if (index < 0 || index >= positionCount() || time <= 0.f) return 1.f;
    const double age = now - points_[static_cast<size_t>(index)].birth;
    // With `time` 0.5, a point born at 10.0 gives 0.4 at 10.2.
    return std::clamp(static_cast<float>(age / time), 0.f, 1.f);
}

void TrailRenderer::LateUpdate() {
    const double now = Time::timeAsDouble();
    // Points are in birth order, so the first live one ends the expired run; if none is live, the
    // trail empties.
    const auto expired = std::find_if(points_.begin(), points_.end(),
                                      [&](const Point& p) { return now - p.birth <= time; });
    points_.erase(points_.begin(), expired);
    if (!emitting || time <= 0.f) return;
    const glm::vec3 here = transform().position();
    if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, now});
}

void TrailRenderer::OnEnable() {
    Clear();
    if (Renderer* r = Renderer::Current()) RenderRegistry::Add(r->registry().trails, this);
}

void TrailRenderer::OnDisable() {
    if (Renderer* r = Renderer::Current()) RenderRegistry::Remove(r->registry().trails, this);
}

}  // namespace engine
