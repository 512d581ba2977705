// The game executable: its options, a headless run of the real start-up, and a screenshot
// of the demo scene in a real window under Xvfb.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "app/options.h"
#include "engine/render/image.h"
#include "engine/storage/files.h"
#include "tests/support/headless.h"
#include "tests/support/process.h"
#include "tests/support/xvfb.h"

namespace {

// One command line and what parsing it must give. When ok is false, the headless, frames and seed
// values are not compared, so those rows just hold fillers.
struct OptionCase {
    std::vector<std::string> args;
    bool ok;
    bool headless;
    int frames;
    uint64_t seed;
    std::string error = {};  // part of the refusal
};

class OptionsTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionsTest, ParsesOrRefuses) {
    const OptionCase c = GetParam();
    const app::Options o = app::ParseOptions(c.args);
    EXPECT_EQ(o.error.empty(), c.ok) << o.error;
    // A row that names no error text still passes here, because searching for an empty part
    // succeeds at position 0.
    EXPECT_NE(o.error.find(c.error), std::string::npos) << o.error;
    if (!c.ok) return;
    EXPECT_EQ(o.headless, c.headless);
    EXPECT_EQ(o.frames, c.frames);
    EXPECT_EQ(o.seed, c.seed);
}

// The first row fixes the defaults: windowed, -1 frames, seed 12345. The seed rows sit on the
// limits: 4294967296 is 2^32, which a 32-bit parse would lose, 18446744073709551615 is 2^64 - 1
// and is accepted, and the next number up is refused. A seed of -1 must be refused too, not
// wrapped round to the largest value.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsTest,
    ::testing::Values(
        OptionCase{{}, true, false, -1, 12345},
        OptionCase{{"--headless", "--frames", "30", "--seed", "7"}, true, true, 30, 7},
        OptionCase{{"--frames"}, false, false, 0, 0},
        OptionCase{{"--frames", "-3"}, false, false, 0, 0},
        OptionCase{{"--frames", "12x"}, false, false, 0, 0},
        OptionCase{{"--seed", "abc"}, false, false, 0, 0},
        OptionCase{{"--fly"}, false, false, 0, 0},
        // The seed is any 64-bit value, as --help says; beyond it says so.
        OptionCase{{"--seed", "18446744073709551615"}, true, false, -1, 18446744073709551615ull},
        OptionCase{{"--seed", "4294967296"}, true, false, -1, 4294967296ull},
        OptionCase{{"--seed", "18446744073709551616"},
                   false,
                   false,
                   0,
                   0,
                   "--seed 18446744073709551616 is out of range"},
        OptionCase{{"--seed", "-1"}, false, false, 0, 0, "is out of range"},
        OptionCase{{"--seed", "12a"}, false, false, 0, 0, "takes a number"},
        OptionCase{{"--frames", "99999999999"}, false, false, 0, 0, "is out of range"},
        OptionCase{{"--league", "11"}, false, false, 0, 0, "is out of range"},
        OptionCase{{"--seed"}, false, false, 0, 0, "--seed needs a value"},
        // A screenshot is one frame of a windowed run.
        OptionCase{{"--screenshot", "a.png"}, false, false, 0, 0, "--frames N"},
        OptionCase{{"--headless", "--frames", "2", "--screenshot", "a.png"},
                   false,
                   false,
                   0,
                   0,
                   "--headless"}));

TEST(OptionsTableTest, EveryFlagIsListedOnceInTheHelp) {
    const std::string help = app::HelpText();
    std::set<std::string> names;
    for (const app::OptionRow& row : app::OptionTable()) {
        // insert reports false for a name already in the set, which is how a second row for the
        // same flag shows up.
        EXPECT_TRUE(names.insert(row.name).second) << row.name << " has two rows";
        // A flag that takes a value is listed with its placeholder, as in "--frames N"; a null
        // value means a plain switch.
        const std::string label =
            std::string(row.name) + (row.value ? std::string(" ") + row.value : "");
        // The spaces on both sides make the match a whole entry, so a flag that is only the
        // beginning of a longer one does not pass.
        EXPECT_NE(help.find("  " + label + " "), std::string::npos) << label;
        EXPECT_GT(std::string(row.help).size(), 10u) << row.name;
        EXPECT_EQ(std::string(row.help).find('\n'), std::string::npos) << "one line each";
    }
    // The flags the tools and tests rely on.
    for (const char* flag :
         {"--help", "--version", "--headless", "--frames", "--seed", "--data-dir", "--assets",
          "--screenshot", "--demo", "--sandbox", "--simulate", "--league", "--report", "--stats"})
        EXPECT_TRUE(names.count(flag)) << flag;
}

// The arguments arrive already split, so the space in the folder name has to survive parsing.
// --frames is given because a screenshot without it is refused.
TEST(OptionsPathsTest, DataDirAndScreenshotAreTakenVerbatim) {
    const auto o = app::ParseOptions(
        {"--data-dir", "/tmp/a b", "--frames", "1", "--screenshot", "shot.png", "--demo"});
    EXPECT_TRUE(o.error.empty());
    EXPECT_EQ(o.dataDir, "/tmp/a b");
    EXPECT_EQ(o.screenshot, "shot.png");
    EXPECT_TRUE(o.demo);
}

// Runs the game through the shell with its error output dropped. The text goes in as it is, so
// callers must quote their paths. The result is the status from std::system, not the exit code (on
// Linux an exit code of 2 comes back as 512), so compare it only with 0.
int RunGame(const std::string& args) {
    const std::string command = std::string("'") + DASHFALL_BINARY + "' " + args + " 2>/dev/null";
    return std::system(command.c_str());
}

TEST(AppRunTest, HeadlessRunBootsIntoTheTutorialBattle) {
    const auto dir = testsupport::MakeTempDir("app");
    // The data folder is new and empty, so the game sees a first-time player and goes to the
    // tutorial battle, not to the lobby.
    ASSERT_EQ(RunGame("--headless --frames 240 --seed 3 --data-dir '" + dir.string() + "'"), 0);
    const auto log = engine::files::ReadText(dir / "dashfall.log");
    ASSERT_TRUE(log.has_value());
    EXPECT_NE(log->find("[boot] completed"), std::string::npos);
    EXPECT_NE(log->find("[gm] onScene Loaded: GamePlay"), std::string::npos);
    EXPECT_TRUE(log->starts_with("==== Dashfall run started ")) << "the run is marked";
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite"));
    std::filesystem::remove_all(dir);
}

TEST(AppRunTest, BadOptionsExitWithUsage) {
    EXPECT_NE(RunGame("--frames nope"), 0);
}

// Uses the helper that returns the output and the real exit code, since this test needs both:
// refused options must give exactly 2, not just any failure.
TEST(AppRunTest, HelpAndVersionPrintAndExitZero) {
    const auto help = testsupport::RunGame({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.output, app::HelpText());
    const auto version = testsupport::RunGame({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, app::VersionText() + "\n");
    EXPECT_TRUE(version.output.starts_with("dashfall ")) << version.output;
    const auto bad = testsupport::RunGame({"--seed", "-5"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("--seed -5 is out of range"), std::string::npos) << bad.output;
    EXPECT_NE(bad.output.find("--help"), std::string::npos) << "points at the help";
}

TEST(AppWindowTest, DemoScreenshotShowsTheScene) {
    std::string why;
    // Without a display the test is skipped, not failed, so machines that cannot open a window
    // still pass.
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
    // Every fourth pixel in both directions is sampled, one in sixteen, so the limit of 100 green
    // samples stands for roughly 1600 pixels of ground and the 50 navy ones for 800 of button.
    for (int y = 0; y < img->height; y += 4)
        for (int x = 0; x < img->width; x += 4) {
            const glm::vec4 p = img->PixelAt(x, y);
            // Each channel is cut to 5 bits and the three are packed into one number, so nearly
            // equal shades count as one colour: 0.49 and 0.51 both become 15. More than 50
            // different values therefore means real variety, not faint noise.
            colours.insert(static_cast<uint32_t>(p.r * 31) << 10 |
                           static_cast<uint32_t>(p.g * 31) << 5 | static_cast<uint32_t>(p.b * 31));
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
    // The report is read from standard output through a pipe; the error output is dropped, so a
    // report printed there would not be found.
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[256];
    while (fgets(buf, sizeof buf, pipe)) out += buf;
    // pclose waits for the game to end and returns its wait status, which is 0 only after a normal
    // exit with code 0.
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_NE(out.find("frame times over 30 frames (ms): median, 99th percentile"),
              std::string::npos)
        << out;
    // The line break in front and the space behind tie each name to the start of its own row, so
    // "ui" cannot be matched inside another word.
    for (const char* part : {"update", "physics", "ui", "render", "other", "total"})
        EXPECT_NE(out.find(std::string("\n") + part + " "), std::string::npos) << part;
    std::filesystem::remove_all(dir);
}

}  // namespace
