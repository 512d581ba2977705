// The boot screen as a player sees it, in a real window at the shapes phones and desktops
// have: the title in the middle, the progress bar under it, both inside the screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "progression/game_play_manager.h"
#include "app/scenes.h"
#include "services/platform/platform.h"
#include "services/platform/service_settings.h"
#include "tests/support/headless.h"
#include "tests/support/window_test.h"
#include "tests/support/xvfb.h"

namespace {

// One window size to test; the name becomes the suffix of the test's name.
struct Shape {
    const char* name;
    int width, height;
};

class BootScreenWindowTest : public ::testing::TestWithParam<Shape> {};

// Bounding box of the pixels added so far. It starts inside out, so the first Add sets all four
// edges: (12, 40) gives min and max 12 across and 40 down. With a count of 0 the edges mean
// nothing, which is why the counts are asserted before the edges are used.
struct Box {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, count = 0;
    void Add(int x, int y) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
        ++count;
    }
};

TEST_P(BootScreenWindowTest, TitleAndBarSitInTheMiddle) {
    std::string why;
    // A machine without a usable display skips the test and reports the reason.
    if (!testsupport::EnsureDisplay(&why)) GTEST_SKIP() << why;
    const Shape shape = GetParam();
    const auto dir = testsupport::MakeTempDir("bootshot");
    {
        engine::EngineConfig config;
        config.headless = false;
        config.windowWidth = shape.width;
        config.windowHeight = shape.height;
        config.dataDir = dir;
        // The engine lives in the inner block, so it is destroyed before its data folder is
        // removed at the end.
        engine::Engine eng(config);
        eng.time().vSync = false;
        ASSERT_TRUE(engine::Renderer::Current()->drawsFrames());
        sdk::ServiceSettings settings;
        settings.ads.initDelaySeconds = 60.f;  // stay on the boot screen however slow a frame
        // Set before the boot scene loads, so the long advert delay is in place when start-up
        // begins.
        sdk::Platform::Get().SetSettings(settings);
        gameplay::RegisterGameScenes(eng);
        ASSERT_TRUE(eng.scenes().LoadScene(0));
        eng.RunFrames(8);
        const engine::Image img = engine::Renderer::Current()->CaptureFrame();
        ASSERT_EQ(img.width, shape.width);
        ASSERT_EQ(img.height, shape.height);

        Box title, bar;
        int backdrop = 0, samples = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const glm::vec4 p = img.PixelAt(x, y);
                // Near-white pixels count as title and orange ones as bar. The ranges cannot
                // overlap, since blue must be above 0.85 for one and below 0.35 for the other.
                if (p.r > 0.85f && p.g > 0.85f && p.b > 0.85f) title.Add(x, y);
                if (p.r > 0.85f && p.g > 0.4f && p.g < 0.7f && p.b < 0.35f) bar.Add(x, y);
                // Samples about one pixel in seven along diagonals, so the samples spread over all
                // rows and columns.
                if ((x + y) % 7 == 0) {
                    ++samples;
                    if (p.b > p.r && p.b > 0.2f && p.r < 0.2f) ++backdrop;
                }
            }
        EXPECT_GT(backdrop, samples * 8 / 10) << "the backdrop fills the screen, not black";
        ASSERT_GT(title.count, 50) << "the title is drawn";
        ASSERT_GT(bar.count, 5) << "the bar has begun to fill";
        // Centred across, inside the screen, the bar under the title.
        const int titleMid = (title.minX + title.maxX) / 2;
        // The tolerance scales with the window: 32 pixels at a width of 640, 13 at 270.
        EXPECT_NEAR(titleMid, img.width / 2, img.width / 20);
        EXPECT_GT(title.minX, 0);
        EXPECT_LT(title.maxX, img.width - 1);
        EXPECT_GT(bar.minY, title.maxY) << "rows run top to bottom";
        EXPECT_LT(bar.maxY, img.height - 1);
        EXPECT_GT(bar.minX, 0);
    }
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Shapes, BootScreenWindowTest,
                         ::testing::Values(Shape{"wide", 640, 360}, Shape{"classic", 512, 384},
                                           Shape{"phone", 270, 585}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
