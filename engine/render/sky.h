// The gradient sky drawn behind cameras that clear to the sky. A stage keeps one Sky per
// lighting set and assigns it to Renderer::sky(); effects darken it through `exposure`.
#pragma once
#include <glm/vec4.hpp>

namespace engine {

struct Sky {
    glm::vec4 topColor{0.25f, 0.45f, 0.85f, 1.f};      // straight up
    glm::vec4 horizonColor{0.75f, 0.85f, 0.95f, 1.f};  // at eye level
    glm::vec4 bottomColor{0.35f, 0.35f, 0.4f, 1.f};    // straight down
    float exposure = 1.f;                              // multiplies the colours; 0 is black
};

}  // namespace engine
