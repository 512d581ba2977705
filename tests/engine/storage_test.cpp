// Preference store durability and recovery, atomic file replace, resources, dates.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/date_time.h"
#include "engine/storage/files.h"
#include "engine/storage/preference_store.h"
#include "engine/storage/resources.h"
#include "tests/support/headless.h"

namespace {

using engine::DateTime;
using engine::PlayerPrefs;
using testsupport::HeadlessTest;

// These tests write through the storage layer and then look at the result from outside: after an
// engine restart, directly on disk, or through a second read. Restarting on the same data folder
// is what separates values that reached the file from values that were only in memory. Damage and
// failed writes are staged by placing files or folders where the code will meet them. The date
// tests cover the text form in which dates are stored, and the clock that a test can replace for
// one engine's lifetime.
class StorageTest : public HeadlessTest {};

TEST_F(StorageTest, PreferencesSurviveAReopen) {
    PlayerPrefs::SetInt("totalCoins", 1234);
    PlayerPrefs::SetString("first_play_date", "12/23/2026 08:00:00");
    PlayerPrefs::SetFloat("volume", 0.25f);
    StartEngine();  // same data folder, new process state
    EXPECT_EQ(PlayerPrefs::GetInt("totalCoins", 0), 1234);
    EXPECT_EQ(PlayerPrefs::GetString("first_play_date"), "12/23/2026 08:00:00");
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
}

TEST_F(StorageTest, DefaultsForMissingKeysAndTypeMismatch) {
    EXPECT_EQ(PlayerPrefs::GetInt("nope", 7), 7);
    EXPECT_FALSE(PlayerPrefs::HasKey("nope"));
    PlayerPrefs::SetString("rank", "high");
    // The mismatch affects only the read: the key stays present and its string is not converted.
    EXPECT_EQ(PlayerPrefs::GetInt("rank", 3), 3) << "a string read as int gives the default";
    EXPECT_TRUE(PlayerPrefs::HasKey("rank"));
    PlayerPrefs::SetInt("rank", 5);
    EXPECT_EQ(PlayerPrefs::GetInt("rank", 3), 5) << "rewriting with another type replaces";
}

TEST_F(StorageTest, KeysWithQuotesAreStoredLiterally) {
    // The quote and bracket would end the value early if the key were pasted into a statement, and
    // the rest would drop the table. Storing and reading a second key shows that the table is
    // still there.
    const std::string key = "x'); DROP TABLE prefs; --";
    PlayerPrefs::SetInt(key, 1);
    PlayerPrefs::SetInt("other", 2);
    EXPECT_EQ(PlayerPrefs::GetInt(key), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("other"), 2);
}

TEST_F(StorageTest, DeleteKeyAndDeleteAll) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(StorageTest, CorruptDatabaseIsMovedAsideAndReplaced) {
    PlayerPrefs::SetInt("a", 1);
    // The engine is shut down first so that its open store neither holds the file nor writes to it
    // while the test damages it.
    engine_.reset();
    const auto db = dataDir_ / "prefs.sqlite";
    // SQLite can restore recent pages from its write-ahead log, so the side files are removed to
    // leave only the damaged main file.
    std::filesystem::remove(dataDir_ / "prefs.sqlite-wal");
    std::filesystem::remove(dataDir_ / "prefs.sqlite-shm");
    {
        std::ofstream out(db, std::ios::binary | std::ios::trunc);
        out << "this is not a database, just garbage bytes that fill a page......";
    }
    StartEngine();
    auto* store = PlayerPrefs::Store();
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->movedAside().empty());
    EXPECT_TRUE(std::filesystem::exists(store->movedAside())) << "damaged file kept";
    // The old value is not rescued from the damaged file: the store starts empty, and the next
    // lines show that it accepts new values.
    EXPECT_EQ(PlayerPrefs::GetInt("a", -1), -1);
    PlayerPrefs::SetInt("a", 2);
    EXPECT_EQ(PlayerPrefs::GetInt("a", -1), 2);
}

TEST_F(StorageTest, AtomicReplaceLeavesNoTemporaryAndReplacesWhole) {
    const auto path = engine::files::DataPath("skill_data.json");
    ASSERT_TRUE(engine::files::WriteTextAtomic(path, "first version, quite long"));
    // The second text is shorter than the first, so bytes left over from an overwrite in place
    // would show up in the read below.
    ASSERT_TRUE(engine::files::WriteTextAtomic(path, "second"));
    EXPECT_EQ(engine::files::ReadText(path).value_or(""), "second");
    auto tmp = path;
    tmp += ".tmp";
    EXPECT_FALSE(std::filesystem::exists(tmp));
}

TEST_F(StorageTest, AtomicReplaceFailureKeepsOldContent) {
    const auto path = engine::files::DataPath("keep.json");
    ASSERT_TRUE(engine::files::WriteTextAtomic(path, "old"));
    // A directory where the temporary file must go makes the write fail.
    auto tmp = path;
    tmp += ".tmp";
    // The folder gets a child so that it is not empty and cannot be cleared away by a plain
    // remove.
    std::filesystem::create_directories(tmp / "blocker");
    EXPECT_FALSE(engine::files::WriteTextAtomic(path, "new"));
    EXPECT_EQ(engine::files::ReadText(path).value_or(""), "old");
}

TEST_F(StorageTest, MissingResourceGivesNone) {
    // A missing resource is an ordinary result and not an error: text gives an empty optional, and
    // an image gives a null pointer.
    EXPECT_FALSE(engine::resources::LoadText("Data/does_not_exist").has_value());
    EXPECT_FALSE(engine::resources::LoadText("../CMakeLists").has_value())
        << "paths stay inside the asset folder";
    EXPECT_EQ(engine::resources::LoadImage("Nope/none"), nullptr);
}

TEST(DateTimeTest, TextFormRoundTrips) {
    const DateTime d = DateTime::FromCivil(2026, 12, 23, 8, 4, 33);
    EXPECT_EQ(d.ToString(), "12/23/2026 08:04:33");
    auto back = DateTime::Parse(d.ToString());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, d);
    const DateTime leap = DateTime::FromCivil(2024, 2, 29, 23, 59, 59);
    EXPECT_EQ(DateTime::Parse(leap.ToString()).value(), leap);
    // One second past the end of 29 February carries through minutes, hours and day into March,
    // which a leap year reaches one day later than other years.
    EXPECT_EQ(leap.AddSeconds(1).ToString(), "03/01/2024 00:00:00");
}

TEST(DateTimeTest, RejectsMalformedText) {
    // The list mixes kinds of failure: 02/30 has a possible month and day number but no such date
    // exists, hour 24 is just past the range, and text after a valid date or a missing time is
    // refused too.
    for (const char* bad : {"", "garbage", "13/01/2026 00:00:00", "02/30/2026 00:00:00",
                            "12/23/2026 24:00:00", "12/23/2026 08:04:33 extra", "12/23/2026"}) {
        EXPECT_FALSE(DateTime::Parse(bad).has_value()) << bad;
    }
}

using InjectedClockTest = HeadlessTest;

TEST_F(InjectedClockTest, DifferencesAndInjectedClock) {
    const DateTime a = DateTime::FromCivil(2026, 12, 31, 22, 0, 0);
    const DateTime b = a.AddHours(25);
    // From 22:00 on 31 December, 25 hours are one full day and one hour more, so the day, month
    // and year all roll over.
    EXPECT_EQ(b.ToString(), "01/01/2027 23:00:00");
    EXPECT_DOUBLE_EQ((b - a).TotalHours(), 25.0);
    // The lambda keeps its own copy of the date, so the clock does not depend on the local
    // variable.
    DateTime::SetClock([a] { return a; });
    EXPECT_EQ(DateTime::Now(), a);
    // An empty function takes the injected clock away and brings back the system clock.
    DateTime::SetClock({});
    EXPECT_GT(DateTime::Now().year(), 2000);
    // The injected clock is the run's: the next engine is back on the system clock.
    DateTime::SetClock([a] { return a; });
    StartEngine();
    EXPECT_NE(DateTime::Now(), a);
}

}  // namespace
