// Fixture for tests that draw in a real window (Mesa's software OpenGL under Xvfb):
// a windowed engine of a small fixed size on its own temporary data folder. Fails the
// test when no window or no OpenGL renderer can be made.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"

namespace testsupport {

class WindowTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    void SetUp() override;
    void TearDown() override;

    engine::Engine& eng() { return *engine_; }
    engine::World& world() { return engine_->world(); }
    engine::Renderer& renderer() { return *engine::Renderer::Current(); }
    // Steps one frame and returns what it drew.
    engine::Image DrawFrame();

    std::filesystem::path dataDir_;
    std::unique_ptr<engine::Engine> engine_;
};

// Colour at (x, y) with the origin at the bottom-left, 0..255 per channel.
glm::ivec4 PixelBottomUp(const engine::Image& image, int x, int y);

}  // namespace testsupport
