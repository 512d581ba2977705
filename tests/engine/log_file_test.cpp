// The log file of a run: a start line with the date, a time stamp on every line, an end
// line, and the last few runs kept beside it (rotated when a run starts).
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/files.h"
#include "tests/support/headless.h"
#include "tests/support/process.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be read gives no lines rather than an error, so callers check the size before
// they index.
std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> out;
    std::istringstream in(engine::files::ReadText(file).value_or(""));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The += appends to the file name without a separator, giving dashfall.log.1; the / operator would
// make a path inside a folder of that name.
fs::path Numbered(const fs::path& log, int n) {
    fs::path p = log;
    p += "." + std::to_string(n);
    return p;
}

const std::regex kStart(
    R"(==== Dashfall run started \d{4}-\d\d-\d\d \d\d:\d\d:\d\d [+-]\d{4} \(pid \d+\) ====)");
const std::regex kStamped(R"(\[ *\d+\.\d{3}\] [IWE] .*)");
const std::regex kEnd(R"(==== run ended after \d+\.\d s ====)");

// Needs no engine, because the log is reached through free functions. Its settings hold for the
// whole process, so TearDown has to put them back for the tests that follow.
class LogFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::log::SetQuiet(true);
        dir_ = testsupport::MakeTempDir("logfile");
        log_ = dir_ / "dashfall.log";
    }
    void TearDown() override {
        // Closes the log before its folder is removed.
        engine::log::SetFile({});
        engine::log::SetQuiet(false);
        fs::remove_all(dir_);
    }
    fs::path dir_, log_;
};

TEST_F(LogFileTest, RunFileIsMarkedAndStamped) {
    ASSERT_TRUE(engine::log::StartRunFile(log_));
    engine::log::Info("first");
    engine::log::Warning("second");
    // Detaching the file is what writes the end line, so it has to come before the read. Start
    // line, two messages and end line make four.
    engine::log::SetFile({});
    const auto lines = Lines(log_);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(std::regex_match(lines[0], kStart)) << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], kStamped)) << lines[1];
    EXPECT_TRUE(lines[1].ends_with("] I first")) << lines[1];
    EXPECT_TRUE(lines[2].ends_with("] W second")) << lines[2];
    EXPECT_TRUE(std::regex_match(lines[3], kEnd)) << lines[3];
}

// Three runs more than are kept. With the current file also on disk, two have to fall off the end,
// so dropping is tested more than once.
TEST_F(LogFileTest, KeepsTheLastRunsAndDropsOlderOnes) {
    const int runs = engine::log::kKeptRuns + 3;
    for (int run = 1; run <= runs; ++run) {
        // Each new run starts while the previous file is still open, so rotation has to cope with
        // that.
        ASSERT_TRUE(engine::log::StartRunFile(log_));
        engine::log::Info("run " + std::to_string(run));
    }
    engine::log::SetFile({});
    // The current run, then the previous ones newest first.
    for (int back = 0; back <= engine::log::kKeptRuns; ++back) {
        const fs::path file = back == 0 ? log_ : Numbered(log_, back);
        const auto lines = Lines(file);
        ASSERT_GE(lines.size(), 2u) << file;
        // The number in the name says how many runs back a file is: the plain name holds the last
        // run, .1 the one before it, and so on.
        EXPECT_TRUE(lines[1].ends_with("run " + std::to_string(runs - back))) << file;
    }
    EXPECT_FALSE(fs::exists(Numbered(log_, engine::log::kKeptRuns + 1)));
    // Counts everything in the folder, so a temporary file left behind by the rotation would fail
    // here too.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()),
              engine::log::kKeptRuns + 1);
}

TEST_F(LogFileTest, UnwritableFolderLeavesOldLogsWhereTheyAre) {
    // Nothing can be created under /proc, not even by root, so this fails whoever runs the test.
    EXPECT_FALSE(engine::log::StartRunFile("/proc/dashfall-test/dashfall.log"));
    // A folder the new file cannot be made in keeps the old file under its name.
    ASSERT_TRUE(engine::log::StartRunFile(log_));
    engine::log::Info("kept");
    engine::log::SetFile({});
    // A folder in the way of the new file stands in for "cannot create".
    fs::create_directories(log_.string() + ".new/in-the-way");
    // The new file is first made under a .new name, and the old logs move once that has worked.
    // The folder there is not empty, so a plain remove cannot clear it out of the way.
    EXPECT_FALSE(engine::log::StartRunFile(log_));
    EXPECT_TRUE(Lines(log_)[1].ends_with("kept"));
    // No numbered copy means the rotation had not begun when the start failed.
    EXPECT_FALSE(fs::exists(Numbered(log_, 1)));
}

// Runs the real game as a child process, so the start and end lines come from its own startup and
// exit and not from calls in this test.
TEST_F(LogFileTest, GameRunsRotateTheirLogInTheDataFolder) {
    for (int run = 0; run < engine::log::kKeptRuns + 2; ++run) {
        const auto r =
            testsupport::RunGame({"--headless", "--frames", "5", "--data-dir", dir_.string()});
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    int logs = 0;
    // Matched by prefix, because the game may keep other files in its data folder.
    for (const auto& e : fs::directory_iterator(dir_))
        if (e.path().filename().string().starts_with("dashfall.log")) ++logs;
    EXPECT_EQ(logs, engine::log::kKeptRuns + 1) << "the current run and the kept ones";
    const auto lines = Lines(log_);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_TRUE(std::regex_match(lines.front(), kStart));
    EXPECT_TRUE(std::regex_match(lines.back(), kEnd)) << "a clean exit closes the file";
    // Skips the first and last lines, which have their own formats. Writing i + 1 < size() avoids
    // subtracting from an unsigned size.
    for (size_t i = 1; i + 1 < lines.size(); ++i)
        EXPECT_TRUE(std::regex_match(lines[i], kStamped)) << lines[i];
}

}  // namespace
