/*
 * Converts points between pixels, canvas units and screen fractions by plain scaling; both canvas
 * conversions share one factor, so they undo each other.
 */
#include "engine/ui/viewport.h"

#include <algorithm>
#include <cmath>

namespace engine::viewport {

float CanvasScaleFactor(glm::vec2 screen, glm::vec2 reference, float match) {
    // Keeps zero and negative ratios away from the logarithms.
    if (screen.x <= 0.f || screen.y <= 0.f || reference.x <= 0.f || reference.y <= 0.f) return 1.f;
    match = std::clamp(match, 0.f, 1.f);
    // Blending in log space keeps the factor fair for both portrait and landscape.
    const float logW = std::log2(screen.x / reference.x);
    const float logH = std::log2(screen.y / reference.y);
    // For 3840 x 1080 against 1920 x 1080 at match 0.5, the logs are 1 and 0, the blend is 0.5 and
    // the factor about 1.41.
    return std::exp2(logW + (logH - logW) * match);
}

glm::vec2 ScreenToReference(glm::vec2 p, glm::vec2 screen, glm::vec2 reference, float match) {
    return p / CanvasScaleFactor(screen, reference, match);
}

glm::vec2 ReferenceToScreen(glm::vec2 p, glm::vec2 screen, glm::vec2 reference, float match) {
    return p * CanvasScaleFactor(screen, reference, match);
}

glm::vec2 ScreenToViewport(glm::vec2 p, glm::vec2 screen) {
    return {screen.x != 0.f ? p.x / screen.x : 0.f, screen.y != 0.f ? p.y / screen.y : 0.f};
}

glm::vec2 ViewportToScreen(glm::vec2 p, glm::vec2 screen) {
    return p * screen;
}

}  // namespace engine::viewport
