// A windowed engine asked for fixed frame times advances exactly one frame time per frame,
// however long drawing takes, so window tests replay the same on a busy machine.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/engine.h"
#include "tests/support/headless.h"
#include "tests/support/xvfb.h"

namespace {

TEST(FixedFrameTimeTest, WindowedFramesAdvanceByTheFixedTime) {
    std::string why;
    ASSERT_TRUE(testsupport::EnsureDisplay(&why)) << why;
    const auto dir = testsupport::MakeTempDir("fixedframe");
    {
        engine::EngineConfig config;
        config.headless = false;
        config.fixedFrameTime = true;
        config.windowWidth = 160;
        config.windowHeight = 120;
        config.dataDir = dir;
        engine::Engine eng(config);
        eng.time().vSync = false;
        for (int i = 0; i < 30; ++i) {
            // A slow frame: real time runs far ahead of the game's.
            if (i % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(60));
            eng.Step();
        }
        EXPECT_NEAR(eng.time().unscaledTime, 30.0 / 60.0, 1e-5);
        EXPECT_NEAR(eng.time().time, 30.0 / 60.0, 1e-5);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
