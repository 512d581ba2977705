#include "tests/support/window_test.h"

#include <string>

#include "engine/core/time.h"
#include "tests/support/headless.h"
#include "tests/support/xvfb.h"

namespace testsupport {

void WindowTest::SetUp() {
    std::string error;
    ASSERT_TRUE(EnsureDisplay(&error)) << error;
    dataDir_ = MakeTempDir("window");
    engine::EngineConfig config;
    config.headless = false;
    config.windowWidth = kWidth;
    config.windowHeight = kHeight;
    config.dataDir = dataDir_;
    engine_ = std::make_unique<engine::Engine>(config);
    engine_->time().vSync = false;  // nothing to wait for under Xvfb
    ASSERT_NE(engine::Renderer::Current(), nullptr);
    ASSERT_TRUE(engine::Renderer::Current()->drawsFrames()) << "no OpenGL renderer";
    // Frames go straight to the window: keep a copy of each for DrawFrame.
    engine::Renderer::Current()->KeepLastFrame(true);
}

void WindowTest::TearDown() {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

engine::Image WindowTest::DrawFrame() {
    engine_->Step();
    return renderer().CaptureFrame();
}

glm::ivec4 PixelBottomUp(const engine::Image& image, int x, int y) {
    return glm::ivec4(image.PixelAt(x, image.height - 1 - y) * 255.f + 0.5f);
}

}  // namespace testsupport
