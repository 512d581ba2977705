// Fixtures for tests that draw in a real window (Mesa's software OpenGL under Xvfb): a
// windowed engine on its own temporary data folder. Opening fails the test when no window
// or no OpenGL renderer can be made.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"

namespace testsupport {

// Opens a window of `width` x `height` with the rest of `config` (its seed, say) on a fresh
// temporary folder named after `tag`; vertical sync is off (nothing to wait for under Xvfb).
void OpenWindowEngine(std::unique_ptr<engine::Engine>& engine, std::filesystem::path& dataDir,
                      int width, int height, const std::string& tag,
                      engine::EngineConfig config = {});
// Closes the window and removes its data folder.
void CloseWindowEngine(std::unique_ptr<engine::Engine>& engine, std::filesystem::path& dataDir);
// Windowed frames run on real time: steps until `seconds` of game time have passed.
void RunGameSeconds(engine::Engine& engine, double seconds);
// Steps one frame and returns what it drew; kept as `name` for a look by eye when
// DASHFALL_SHOTS names a folder.
engine::Image StepAndShoot(engine::Engine& engine, const std::string& name);

// A windowed engine opened by the test (OpenWindow) and closed after it. `Base` is the
// gtest fixture to build on (::testing::TestWithParam<T> for a parameterised one).
template <class Base = ::testing::Test>
class WindowFixture : public Base {
  protected:
    void OpenWindow(int width, int height, const std::string& tag,
                    engine::EngineConfig config = {}) {
        OpenWindowEngine(engine_, dataDir_, width, height, tag, config);
    }
    void TearDown() override { CloseWindowEngine(engine_, dataDir_); }
    // Software rendering is slow and the machine may be busy: hold each frame to 1/60 s of
    // game time, so what a test scripts plays out the same everywhere.
    void HoldFrameTime() { engine_->time().maximumDeltaTime = 1.f / 60.f; }
    void RunGameSeconds(double seconds) { testsupport::RunGameSeconds(*engine_, seconds); }
    engine::Image Frame(const std::string& name) { return StepAndShoot(*engine_, name); }
    engine::World& world() { return engine_->world(); }

    std::filesystem::path dataDir_;
    std::unique_ptr<engine::Engine> engine_;
};

// A small window of a fixed size that keeps each frame for DrawFrame.
class WindowTest : public WindowFixture<> {
  protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    void SetUp() override;

    engine::Engine& eng() { return *engine_; }
    engine::Renderer& renderer() { return *engine::Renderer::Current(); }
    // Steps one frame and returns what it drew.
    engine::Image DrawFrame();
};

// Colour at (x, y) with the origin at the bottom-left, 0..255 per channel.
glm::ivec4 PixelBottomUp(const engine::Image& image, int x, int y);

}  // namespace testsupport
