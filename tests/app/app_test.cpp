// The game executable: its options, a headless run of the real start-up, and a screenshot
// of the demo scene in a real window under Xvfb.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "app/options.h"
#include "engine/render/image.h"
#include "engine/storage/files.h"
#include "tests/support/headless.h"
#include "tests/support/xvfb.h"

namespace {

struct OptionCase {
    std::vector<std::string> args;
    bool ok;
    bool headless;
    int frames;
    unsigned seed;
};

class OptionsTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionsTest, ParsesOrRefuses) {
    const OptionCase c = GetParam();
    const app::Options o = app::ParseOptions(c.args);
    EXPECT_EQ(o.error.empty(), c.ok) << o.error;
    if (!c.ok) return;
    EXPECT_EQ(o.headless, c.headless);
    EXPECT_EQ(o.frames, c.frames);
    EXPECT_EQ(o.seed, c.seed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsTest,
    ::testing::Values(OptionCase{{}, true, false, -1, 12345},
                      OptionCase{{"--headless", "--frames", "30", "--seed", "7"}, true, true, 30, 7},
                      OptionCase{{"--frames"}, false, false, 0, 0},
                      OptionCase{{"--frames", "-3"}, false, false, 0, 0},
                      OptionCase{{"--frames", "12x"}, false, false, 0, 0},
                      OptionCase{{"--seed", "abc"}, false, false, 0, 0},
                      OptionCase{{"--fly"}, false, false, 0, 0}));

TEST(OptionsPathsTest, DataDirAndScreenshotAreTakenVerbatim) {
    const auto o = app::ParseOptions({"--data-dir", "/tmp/a b", "--screenshot", "shot.png", "--demo"});
    EXPECT_TRUE(o.error.empty());
    EXPECT_EQ(o.dataDir, "/tmp/a b");
    EXPECT_EQ(o.screenshot, "shot.png");
    EXPECT_TRUE(o.demo);
}

int RunGame(const std::string& args) {
    const std::string command = std::string("'") + DASHFALL_BINARY + "' " + args + " 2>/dev/null";
    return std::system(command.c_str());
}

TEST(AppRunTest, HeadlessRunBootsIntoTheTutorialBattle) {
    const auto dir = testsupport::MakeTempDir("app");
    ASSERT_EQ(RunGame("--headless --frames 240 --seed 3 --data-dir '" + dir.string() + "'"), 0);
    const auto log = engine::files::ReadText(dir / "dashfall.log");
    ASSERT_TRUE(log.has_value());
    EXPECT_NE(log->find("[boot] completed"), std::string::npos);
    EXPECT_NE(log->find("[gm] onScene Loaded: GamePlay"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite"));
    std::filesystem::remove_all(dir);
}

TEST(AppRunTest, BadOptionsExitWithUsage) { EXPECT_NE(RunGame("--frames nope"), 0); }

TEST(AppWindowTest, DemoScreenshotShowsTheScene) {
    std::string why;
    if (!testsupport::EnsureDisplay(&why)) GTEST_SKIP() << why;
    const auto dir = testsupport::MakeTempDir("demo");
    const auto shot = dir / "demo.png";
    ASSERT_EQ(RunGame("--demo --frames 60 --data-dir '" + dir.string() + "' --screenshot '" +
                      shot.string() + "'"),
              0);
    auto img = engine::Image::Load(shot);
    ASSERT_NE(img, nullptr);
    ASSERT_GT(img->width, 100);
    // Not blank: many colours, and the green ground and the navy button are on screen.
    std::set<uint32_t> colours;
    int green = 0, navy = 0;
    for (int y = 0; y < img->height; y += 4)
        for (int x = 0; x < img->width; x += 4) {
            const glm::vec4 p = img->PixelAt(x, y);
            colours.insert(static_cast<uint32_t>(p.r * 31) << 10 | static_cast<uint32_t>(p.g * 31) << 5 |
                           static_cast<uint32_t>(p.b * 31));
            if (p.g > 0.55f && p.r < 0.5f && p.b < 0.55f) ++green;
            if (p.b > 0.35f && p.r < 0.25f && p.g < 0.3f) ++navy;
        }
    EXPECT_GT(colours.size(), 50u);
    EXPECT_GT(green, 100) << "ground";
    EXPECT_GT(navy, 50) << "button";
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

TEST(AppRunTest, StatsPrintMedianAndPercentileOfEachPartAtExit) {
    EXPECT_TRUE(app::ParseOptions({"--stats"}).stats);
    EXPECT_FALSE(app::ParseOptions({}).stats);
    const auto dir = testsupport::MakeTempDir("stats");
    const std::string command = std::string("'") + DASHFALL_BINARY +
                                "' --headless --frames 30 --stats --data-dir '" + dir.string() +
                                "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[256];
    while (fgets(buf, sizeof buf, pipe)) out += buf;
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_NE(out.find("frame times over 30 frames (ms): median, 99th percentile"),
              std::string::npos)
        << out;
    for (const char* part : {"update", "physics", "ui", "render", "other", "total"})
        EXPECT_NE(out.find(std::string("\n") + part + " "), std::string::npos) << part;
    std::filesystem::remove_all(dir);
}

}  // namespace
