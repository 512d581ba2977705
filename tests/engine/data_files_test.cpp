// Reading hostile files from the data folder: nesting depth, special files, size, stored
// dates, and the temporaries an interrupted save leaves.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <string>

#include "engine/core/date_time.h"
#include "engine/core/json.h"
#include "engine/storage/files.h"
#include "tests/support/headless.h"
#include "tests/support/log_capture.h"

namespace {

namespace fs = std::filesystem;
using testsupport::HeadlessTest;
using testsupport::LogCapture;

// Feeds the JSON reader, the date parser and the file functions input that is malformed, oversized
// or of the wrong kind, and expects a refusal with no value instead of a crash or a hang. Calls
// that could block on a pipe run on another thread under a time limit, with a way to release them.
// The last test places leftovers in the data folder between two engine starts, since the clean-up
// happens at start-up.
std::string Nested(int depth, const std::string& open = "[", const std::string& close = "]",
                   const std::string& middle = "") {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += middle;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

TEST(JsonDepthTest, DeeperThanTheLimitIsUnreadableAndTheLimitItselfIsFine) {
    struct Case {
        std::string text;
        bool readable;
    };
    // The limit is tested from both sides, with arrays and objects counted alike: the last case is
    // one array around 63 objects, exactly 64 levels.
    const Case cases[] = {
        {Nested(engine::kMaxJsonDepth), true},
        {Nested(engine::kMaxJsonDepth + 1), false},
        // The start-up crash: a deep value under one key, then another key.
        {"{\"seed\": " + Nested(5000) + ", \"ads\": {}}", false},
        {Nested(3000, "{\"a\":", "}", "1"), false},
        {"[" + Nested(engine::kMaxJsonDepth - 1, "{\"k\":", "}", "1") + "]", true},
    };
    for (const Case& c : cases) {
        LogCapture log;
        auto j = engine::ParseJson(c.text, "test.json");
        EXPECT_EQ(j.has_value(), c.readable) << c.text.substr(0, 40);
        // The warning must appear exactly when the text is refused, so a readable text logs no
        // depth warning.
        EXPECT_EQ(log.HasWarning("test.json nests deeper than 64 levels"), !c.readable);
        if (j) {
            const engine::Json copy = *j;  // the copy that used to overflow the stack
            EXPECT_EQ(copy, *j);
            EXPECT_FALSE(copy.dump().empty());
        }
    }
}

TEST(StoredDateTest, OnlyTheWholeDateIsRead) {
    using engine::DateTime;
    // The explicit length keeps the NUL and the text after it: 19 + 1 + 6 = 26 characters. A
    // parser that treats the text as a C string would stop at the NUL and accept the date.
    const std::string withNul("12/23/2026 08:04:33\0 extra", 26);
    // Lenient number parsing would accept several of these, since functions such as strtol and
    // sscanf skip leading spaces and take a sign. Others cover an overflowing month, a five-digit
    // year and year 0.
    for (const std::string& bad :
         {std::string(" 12/23/2026 08:04:33"), std::string("+12/23/2026 08:04:33"),
          std::string("12/23/2026 08:04:33 "), std::string("12/ 23/2026 08:04:33"),
          std::string("12/23/02026 08:04:33"), std::string("99999999999/01/2026 00:00:00"),
          std::string("12/23/2026  08:04:33"), std::string("12/23/0000 08:04:33"), withNul}) {
        EXPECT_FALSE(DateTime::Parse(bad).has_value()) << bad;
    }
    // Single digits without leading zeros are valid, so strictness about stray characters must not
    // turn into a fixed width.
    EXPECT_EQ(DateTime::Parse("1/2/2026 3:04:05"), DateTime::FromCivil(2026, 1, 2, 3, 4, 5));
    EXPECT_EQ(DateTime::Parse("12/31/9999 23:59:59"),
              DateTime::FromCivil(9999, 12, 31, 23, 59, 59));
}

class DataFilesTest : public HeadlessTest {
  protected:
    fs::path Path(const char* name) const { return dataDir_ / name; }
};

// Runs `read` with a time limit; a hung read is freed by `unblock` so the test can fail.
template <class F>
std::optional<std::string> WithinSeconds(F read, const std::function<void()>& unblock,
                                         bool* inTime) {
    // Forced onto its own thread, because a deferred task would run inside get() and could block
    // the test itself.
    auto result = std::async(std::launch::async, read);
    *inTime = result.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // Must come before get(), which waits for the thread without a limit. Even without get(), the
    // future's destructor would wait for it.
    if (!*inTime) unblock();
    return result.get();
}

TEST_F(DataFilesTest, APipeAtTheNameIsUnreadableAtOnce) {
    const fs::path fifo = Path("services.json");
    // Opening a pipe for reading normally blocks until a writer appears, and here there is none.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    LogCapture log;
    bool inTime = false;
    auto text = WithinSeconds([&] { return engine::files::ReadText(fifo); },
                              [&] {
                                  // A writer that closes at once ends the blocked read.
                                  int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                                  // A non-blocking open for writing fails when nobody is reading,
                                  // so there may be nothing to close.
                                  if (fd >= 0) ::close(fd);
                              },
                              &inTime);
    EXPECT_TRUE(inTime) << "reading a pipe waited for a writer";
    EXPECT_FALSE(text.has_value());
    EXPECT_TRUE(log.HasWarning("is not a regular file"));
}

TEST_F(DataFilesTest, DevicesFoldersAndHugeFilesAreUnreadable) {
    // Reading this link to its end would never finish, so size alone cannot protect the reader.
    fs::create_symlink("/dev/zero", Path("skill_data.json"));
    fs::create_directory(Path("notifications.json"));
    { std::ofstream(Path("remote_config.json")) << "{}"; }
    // One byte over the limit, the smallest size that must be refused.
    fs::resize_file(Path("remote_config.json"), engine::files::kMaxReadBytes + 1);  // sparse
    LogCapture log;
    EXPECT_FALSE(engine::files::ReadText(Path("skill_data.json")).has_value());
    EXPECT_FALSE(engine::files::ReadText(Path("notifications.json")).has_value());
    EXPECT_FALSE(engine::files::ReadText(Path("remote_config.json")).has_value());
    // The device and the folder give this warning. The oversized file is a regular one and gets a
    // different message.
    EXPECT_EQ(log.Count(engine::log::Level::Warning, "is not a regular file"), 2);
    EXPECT_TRUE(log.HasWarning("is larger than"));

    // A link to a regular file is read like the file.
    { std::ofstream(Path("real.json")) << "{\"a\": 1}"; }
    // Links are judged by what they point to: the one to a device is refused above, while this one
    // is read.
    fs::create_symlink(Path("real.json"), Path("AllCharacterData.json"));
    EXPECT_EQ(engine::files::ReadText(Path("AllCharacterData.json")).value_or(""), "{\"a\": 1}");
    EXPECT_FALSE(engine::files::ReadText(Path("missing.json")).has_value());
}

TEST_F(DataFilesTest, AtomicWriteReplacesWhateverSitsAtTheTemporaryName) {
    const fs::path file = Path("skill_data.json");
    // The temporary name is the target name with ".tmp" added. Opening the pipe there for writing
    // would block until a reader appears.
    ASSERT_EQ(::mkfifo((file.string() + ".tmp").c_str(), 0644), 0);
    bool inTime = false;
    WithinSeconds(
        [&] {
            // Turns the bool into the optional string that WithinSeconds expects. The result is
            // not used, since the file's content is checked afterwards.
            return std::optional<std::string>(engine::files::WriteTextAtomic(file, "new") ? "ok"
                                                                                          : "");
        },
        [&] {
            // A non-blocking open for reading succeeds even without a writer, and it releases a
            // writer stuck in its own open.
            int fd = ::open((file.string() + ".tmp").c_str(), O_RDONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        },
        &inTime);
    EXPECT_TRUE(inTime) << "writing waited on a pipe at the temporary name";
    EXPECT_EQ(engine::files::ReadText(file).value_or(""), "new");
}

TEST_F(DataFilesTest, StaleTemporariesAreRemovedAtStartAndNothingElse) {
    // Shuts down the engine from the fixture, so the files below are in place before the next
    // start.
    engine_.reset();
    {
        std::ofstream(Path("skill_data.json")) << "{\"gacha_lv\":1}";
        // Each stream is a temporary that closes at the end of its statement, so the content is on
        // disk before the engine starts.
        std::ofstream(Path("skill_data.json.tmp")) << "{\"gacha_lv\":";  // killed mid-write
        std::ofstream(Path("AllCharacterData.json.tmp")) << "";
        std::ofstream(Path("notes.txt")) << "mine";
    }
    // A folder whose name matches the pattern must survive, because leftovers of a save are files.
    fs::create_directory(Path("keep.tmp"));
    // Created before the start, since that is when the removal is logged.
    LogCapture log;
    StartEngine();
    EXPECT_FALSE(fs::exists(Path("skill_data.json.tmp")));
    EXPECT_FALSE(fs::exists(Path("AllCharacterData.json.tmp")));
    EXPECT_TRUE(log.HasInfo("skill_data.json.tmp left by an interrupted save"));
    // The finished save beside the leftover keeps its content: the half-written temporary is
    // deleted, not moved over it.
    EXPECT_EQ(engine::files::ReadText(Path("skill_data.json")).value_or(""), "{\"gacha_lv\":1}");
    EXPECT_TRUE(fs::exists(Path("notes.txt")));
    EXPECT_TRUE(fs::is_directory(Path("keep.tmp")));
}

}  // namespace
