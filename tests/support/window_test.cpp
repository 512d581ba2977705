/*
 * Opens and closes windowed engines for the fixtures and reads back the frames they draw. Opening
 * needs a display first, then a data folder, then the engine, whose renderer is checked last;
 * closing also copes with an opening that stopped partway.
 */
#include "tests/support/window_test.h"

#include <cstdlib>
#include <string>

#include "engine/core/time.h"
#include "tests/support/headless.h"
#include "tests/support/xvfb.h"

namespace testsupport {

void OpenWindowEngine(std::unique_ptr<engine::Engine>& engine, std::filesystem::path& dataDir,
                      int width, int height, const std::string& tag, engine::EngineConfig config) {
    std::string error;
    ASSERT_TRUE(EnsureDisplay(&error)) << error;
    dataDir = MakeTempDir(tag);
    config.headless = false;
    config.windowWidth = width;
    config.windowHeight = height;
    config.dataDir = dataDir;
    engine = std::make_unique<engine::Engine>(config);
    engine->time().vSync = false;
    ASSERT_NE(engine::Renderer::Current(), nullptr);
    ASSERT_TRUE(engine::Renderer::Current()->drawsFrames()) << "no OpenGL renderer";
}

void CloseWindowEngine(std::unique_ptr<engine::Engine>& engine, std::filesystem::path& dataDir) {
    engine.reset();
    // Still empty when opening failed before the folder was made.
    if (dataDir.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

void RunGameSeconds(engine::Engine& engine, double seconds) {
    // Measured in game time, so the loop ends only if that clock advances.
    const double end = engine.time().time + seconds;
    while (engine.time().time < end) engine.Step();
}

engine::Image StepAndShoot(engine::Engine& engine, const std::string& name) {
    engine.Step();
    engine::Image img = engine::Renderer::Current()->CaptureFrame();
    if (const char* dir = std::getenv("DASHFALL_SHOTS"))
        img.SavePng(std::filesystem::path(dir) / name);
    return img;
}

void WindowTest::SetUp() {
    OpenWindow(kWidth, kHeight, "window");
    // An assertion in OpenWindowEngine returns from that function alone, so without this check a
    // missing renderer would be used below.
    if (HasFatalFailure()) return;
    // Frames go straight to the window: keep a copy of each for DrawFrame.
    engine::Renderer::Current()->KeepLastFrame(true);
}

engine::Image WindowTest::DrawFrame() {
    engine_->Step();
    return renderer().CaptureFrame();
}

glm::ivec4 PixelBottomUp(const engine::Image& image, int x, int y) {
    // Image rows count from the top: in a 120-pixel-high image, y = 0 reads row 119. Adding a half
    // rounds each channel instead of truncating it.
    return glm::ivec4(image.PixelAt(x, image.height - 1 - y) * 255.f + 0.5f);
}

}  // namespace testsupport
