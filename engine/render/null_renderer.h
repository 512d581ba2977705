// Headless renderer: keeps the renderer's API (registry, sky, overlay, screen size) so
// game code runs unchanged, and draws nothing.
#pragma once
#include "engine/render/renderer.h"

namespace engine {

class NullRenderer final : public Renderer {
  public:
    // `fallbackSize`: the screen size used while no Input subsystem is installed.
    explicit NullRenderer(glm::ivec2 fallbackSize) : fallbackSize_(fallbackSize) {}

    glm::ivec2 screenSize() const override;  // the Input's screen size when there is one
    bool drawsFrames() const override { return false; }
    void RequestScreenshot(const std::filesystem::path& path) override;  // logs, saves nothing
    Image CaptureFrame() override { return {}; }
    void Render() override { overlay_.Clear(); }

  private:
    glm::ivec2 fallbackSize_;
};

}  // namespace engine
