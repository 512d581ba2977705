/*
 * Holds a line's points and adds or removes the component in the current renderer's registry as it
 * is enabled or disabled. Points are stored exactly as given; useWorldSpace is consulted only when
 * WorldPosition reads one, so flipping it reinterprets the existing points instead of converting
 * them.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    // The clamp comes before the cast because a negative count would turn into a huge size_t.
    // Growing keeps the existing points; shrinking drops them from the end.
    positions_.resize(static_cast<size_t>(std::max(count, 0)), glm::vec3(0.f));
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index < 0 || index >= positionCount()) {
        log::Warning("[line] " + gameObject().name() + ": SetPosition(" + std::to_string(index) +
                     ") outside 0.." + std::to_string(positionCount() - 1) +
                     "; call SetPositionCount first");
        return;
    }
    positions_[static_cast<size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return glm::vec3(0.f);
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<glm::vec3>& positions) {
    positions_ = positions;
}

glm::vec3 LineRenderer::WorldPosition(int index) const {
    const glm::vec3 p = GetPosition(index);
    return useWorldSpace ? p : transform().TransformPoint(p);
}

void LineRenderer::OnEnable() {
    if (Renderer* r = Renderer::Current()) RenderRegistry::Add(r->registry().lines, this);
}

void LineRenderer::OnDisable() {
    if (Renderer* r = Renderer::Current()) RenderRegistry::Remove(r->registry().lines, this);
}

}  // namespace engine
