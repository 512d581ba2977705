// The balance lab's command line: `dashfall --simulate N --league L --seed S --report F`
// prints a line per battle and a league summary, writes the same as CSV, and replays the
// same battles from the same seed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/options.h"
#include "engine/storage/files.h"
#include "tests/support/headless.h"

namespace {

std::string RunGame(const std::string& args, int* status) {
    const std::string command = std::string("'") + DASHFALL_BINARY + "' " + args + " 2>/dev/null";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        while (fgets(buf, sizeof buf, p)) out += buf;
        *status = pclose(p);
    }
    return out;
}

int Lines(const std::string& text, const std::string& prefix) {
    int n = 0;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        if (text.compare(at, prefix.size(), prefix) == 0) ++n;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return n;
}

TEST(SimulateOptionsTest, ParsesTheLabsOptions) {
    const app::Options o = app::ParseOptions(
        {"--simulate", "12", "--league", "7", "--seed", "5", "--report", "r.csv"});
    EXPECT_TRUE(o.error.empty()) << o.error;
    EXPECT_EQ(o.simulate, 12);
    EXPECT_EQ(o.league, 7);
    EXPECT_EQ(o.report, "r.csv");
    EXPECT_FALSE(app::ParseOptions({"--simulate", "-1"}).error.empty());
    EXPECT_FALSE(app::ParseOptions({"--league", "x"}).error.empty());
    EXPECT_FALSE(app::ParseOptions({"--report"}).error.empty());
}

TEST(SimulateRunTest, ReportsEveryBattleAndReplaysFromTheSeed) {
    const auto dir = testsupport::MakeTempDir("simulate");
    const std::string csv = (dir / "lab.csv").string();
    int status = -1;
    const std::string out =
        RunGame("--simulate 3 --league 4 --seed 21 --report '" + csv + "'", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(Lines(out, "battle "), 3) << out;
    EXPECT_EQ(Lines(out, "league 4: 3 battles"), 1) << out;
    EXPECT_NE(out.find("falls knock-back"), std::string::npos);
    const auto text = engine::files::ReadText(csv);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(Lines(*text, "battle,seed,league"), 1);
    EXPECT_EQ(Lines(*text, "league,battles"), 1);
    EXPECT_EQ(Lines(*text, "0,21,4,"), 1) << *text;
    EXPECT_EQ(Lines(*text, "2,23,4,"), 1) << *text;

    // The last battle alone, from its own seed, plays the same.
    int again = -1;
    const std::string one = RunGame("--simulate 1 --league 4 --seed 23", &again);
    const size_t last = out.find("battle 2 ");
    ASSERT_NE(last, std::string::npos);
    const std::string lastLine = out.substr(last + 9, out.find('\n', last) - last - 9);
    EXPECT_NE(one.find(lastLine), std::string::npos) << one << "\nvs\n" << lastLine;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// A league typed on the command line is checked there: out of range is a usage error, not
// a silently different battle (a damaged save's league is what plays at the nearest one).
TEST(SimulateRunTest, LeagueOutOfRangeIsRefused) {
    int status = -1;
    const std::string out = RunGame("--simulate 1 --league 14 --seed 3", &status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(Lines(out, "battle "), 0) << out;
}

}  // namespace
