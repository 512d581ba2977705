/*
 * Answers screen size queries from the current Input, or from the fallback size without one, and
 * counts each refused screenshot after logging a warning.
 */
#include "engine/render/null_renderer.h"

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace engine {

glm::ivec2 NullRenderer::screenSize() const {
    if (const Input* input = Input::Current()) return glm::ivec2(input->screenSize());
    return fallbackSize_;
}

void NullRenderer::RequestScreenshot(const std::filesystem::path& path) {
    log::Warning("[render] no screenshot in headless mode: " + path.string() + " not written");
    ++failedScreenshots_;
}

}  // namespace engine
