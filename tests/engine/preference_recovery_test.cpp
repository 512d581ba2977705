// The preference store against stores it did not write: values of the wrong type, tables of
// another shape, a store another process holds locked.
#include <sqlite3.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/storage/preference_store.h"
#include "tests/support/headless.h"
#include "tests/support/log_capture.h"

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using testsupport::LogCapture;

// Gives each test a temporary directory of its own, removed afterwards. The helpers act as the
// other program, reaching the store file through plain SQLite.
class PreferenceRecoveryTest : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = testsupport::MakeTempDir("prefs"); }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path File() const { return dir_ / "prefs.sqlite"; }
    // Runs `sql` on the store file with a connection of its own (another program).
    void Sql(const std::string& sql) const {
        sqlite3* db = nullptr;
        // A fatal check in a helper returns from that helper alone. The caller goes on unless it
        // wraps the call, as the lock tests do.
        ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
        EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
        // SQLite allocates the message, so it must be freed with this call, which accepts null
        // when there was no error.
        sqlite3_free(err);
        sqlite3_close(db);
    }
    // A healthy store holding 1234 coins.
    void StoreCoins() const {
        // The store goes out of scope on return, before the test opens the file in another way.
        PreferenceStore store(File());
        store.SetInt("totalCoins", 1234);
    }
    // Another program takes the store in an exclusive transaction, until Release.
    void HoldExclusive(sqlite3** other) const {
        // The connection is handed to the caller, who must pass it to Release.
        ASSERT_EQ(sqlite3_open(File().c_str(), other), SQLITE_OK);
        // In WAL mode an exclusive transaction by itself still lets others read. The exclusive
        // locking mode shuts out readers as well.
        ASSERT_EQ(sqlite3_exec(*other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
    }
    // The commit alone is not enough: in exclusive locking mode the file lock is kept until the
    // connection closes.
    static void Release(sqlite3* other) {
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }

    fs::path dir_;
};

// Stores each text under one key and reads it as int, float and string. A number counts only when
// the whole text is one that fits the type: "0.25" gives 0.25 as a float, but as an int the
// default 500 and a warning.
TEST_F(PreferenceRecoveryTest, NumbersAreReadFromTheWholeTextOrWarnAndFallBack) {
    struct Case {
        const char* text;
        std::optional<int> asInt;      // none: the default, with a warning
        std::optional<float> asFloat;  // none: the default, with a warning
    };
    const Case cases[] = {
        {"999999", 999999, 999999.f},  // coins kept as text are still the player's coins
        {"-12", -12, -12.f},
        {"0.25", std::nullopt, 0.25f},
        {"1e3", std::nullopt, 1000.f},         // not an int: never read as 1
        {"5abc", std::nullopt, std::nullopt},  // never read as 5
        {" 5", std::nullopt, std::nullopt},
        {"5 ", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"2147483648", std::nullopt, 2147483648.f},
        {"nan", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"1e39", std::nullopt, std::nullopt},  // beyond float
    };
    PreferenceStore store(File());
    for (const Case& c : cases) {
        // Writing the key again also lets it warn anew, which a loop over a single store depends
        // on.
        store.SetString("totalCoins", c.text);
        {
            LogCapture log;
            EXPECT_EQ(store.GetInt("totalCoins", 500), c.asInt.value_or(500))
                << '"' << c.text << '"';
            // The warning must appear exactly when the default was used, and must quote both key
            // and text.
            EXPECT_EQ(log.HasWarning("\"totalCoins\" = \"" + std::string(c.text) + "\""), !c.asInt)
                << '"' << c.text << '"';
        }
        {
            LogCapture log;
            // The int read may already have warned about this key. A text that is no float either,
            // such as "abc", must warn again here, in a capture of its own.
            EXPECT_EQ(store.GetFloat("totalCoins", 0.5f), c.asFloat.value_or(0.5f)) << c.text;
            EXPECT_EQ(log.WarningCount() > 0, !c.asFloat) << '"' << c.text << '"';
        }
        // Failed number reads leave the stored text as it was.
        EXPECT_EQ(store.GetString("totalCoins"), c.text);
    }
    // A number read as text is its text, not the default.
    store.SetInt("playCount", 42);
    EXPECT_EQ(store.GetString("playCount", "none"), "42");
}

TEST_F(PreferenceRecoveryTest, AnUnreadableValueWarnsOncePerKeyUntilRewritten) {
    PreferenceStore store(File());
    store.SetString("game_setting_bgm", "banana");
    LogCapture log;
    // Each read falls back to the default, but the three together log one warning.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(store.GetInt("game_setting_bgm", 1), 1);
    EXPECT_EQ(log.Count(engine::log::Level::Warning, "game_setting_bgm"), 1);
    store.SetInt("game_setting_bgm", 0);
    EXPECT_EQ(store.GetInt("game_setting_bgm", 1), 0);
    store.SetString("game_setting_bgm", "??");
    store.GetInt("game_setting_bgm", 1);
    // The same capture has run since the start, so 2 is the earlier warning plus one for the new
    // bad text. Rewriting the key is what allowed the second.
    EXPECT_EQ(log.Count(engine::log::Level::Warning, "game_setting_bgm"), 2);
}

TEST_F(PreferenceRecoveryTest, ATableOfAnotherShapeIsMovedAsideWithTheReason) {
    struct Case {
        const char* create;
        const char* reason;
    };
    // Besides missing columns, these cover an extra column that refuses an insert not naming it, a
    // key that is not unique by itself, and a view or an index that already holds the name.
    const Case cases[] = {
        {"CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT)", "no \"type\" column"},
        {"CREATE TABLE prefs (name TEXT PRIMARY KEY, type INTEGER, value TEXT)",
         "no \"key\" column"},
        {"CREATE TABLE prefs (key TEXT, type INTEGER, value TEXT)", "not its primary key"},
        {"CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, value TEXT, extra NOT NULL)",
         "4 columns"},
        {"CREATE VIEW prefs AS SELECT 'totalCoins' AS key, 0 AS type, '7' AS value", "prefs"},
        {"CREATE TABLE prefs (key TEXT, type INTEGER, value TEXT, PRIMARY KEY (key, type))",
         "ON CONFLICT"},
        {"CREATE TABLE other (x); CREATE INDEX prefs ON other(x)", "index named prefs"},
    };
    for (const Case& c : cases) {
        // Starts each case in an empty directory, so neither the fresh store nor the one moved
        // aside by the previous case is found.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Sql(c.create);
        LogCapture log;
        {
            PreferenceStore store(File());
            EXPECT_FALSE(store.movedAside().empty()) << c.create;
            EXPECT_TRUE(fs::exists(store.movedAside())) << "the odd store is kept";
            EXPECT_TRUE(log.HasWarning("was unreadable")) << c.create;
            EXPECT_TRUE(log.HasWarning(c.reason)) << c.create;
            // The fresh store keeps what is written.
            store.SetInt("totalCoins", 900);
            EXPECT_EQ(store.GetInt("totalCoins", 500), 900);
        }
        // Opened after the first store has gone out of scope. Nothing may be moved aside this
        // time, which shows that the replacement has a shape the store accepts.
        PreferenceStore reopened(File());
        EXPECT_TRUE(reopened.movedAside().empty());
        EXPECT_EQ(reopened.GetInt("totalCoins", 500), 900) << c.create;
    }
}

TEST_F(PreferenceRecoveryTest, AStoreLockedByAnotherProgramIsWaitedForNotMovedAside) {
    StoreCoins();
    // Another program holds the store in an exclusive transaction for a moment.
    sqlite3* other = nullptr;
    ASSERT_NO_FATAL_FAILURE(HoldExclusive(&other));
    // Release must come from a second thread, since the constructor below holds up this one while
    // it waits for the lock.
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Release(other);
    });
    LogCapture log;
    PreferenceStore store(File());
    // The thread must be joined before it goes out of scope, or the program would be terminated.
    release.join();
    EXPECT_TRUE(store.movedAside().empty());
    EXPECT_EQ(store.GetInt("totalCoins", 500), 1234);
    EXPECT_FALSE(log.HasWarning("unreadable"));
}

TEST_F(PreferenceRecoveryTest, AStoreLockedThroughoutIsLeftAloneAndWritesAreRefused) {
    StoreCoins();
    sqlite3* other = nullptr;
    ASSERT_NO_FATAL_FAILURE(HoldExclusive(&other));
    LogCapture log;
    {
        // The lock is not released while this store lives, so the short limit of 100 ms runs out
        // and the constructor has to give up waiting.
        PreferenceStore store(File(), std::chrono::milliseconds(100));
        EXPECT_TRUE(store.movedAside().empty());
        EXPECT_TRUE(log.Contains("locked by another process"));
        // The write is refused with a warning, and must not turn up later: after the lock is gone
        // the value is still 1234, not 1.
        store.SetInt("totalCoins", 1);
        EXPECT_TRUE(log.HasWarning("dropped write of totalCoins"));
    }
    Release(other);
    PreferenceStore store(File());
    EXPECT_EQ(store.GetInt("totalCoins", 500), 1234) << "the healthy store kept its values";
    // Looks through the directory itself, so a copy set aside without being reported would be
    // noticed too.
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().string().find(".corrupt-"), std::string::npos) << e.path();
}

TEST_F(PreferenceRecoveryTest, SpecialFilesAtTheStoreNameAreSetAside) {
    // Reading through this link would give zeros without end, so the store has to notice the kind
    // of file before it reads.
    fs::create_symlink("/dev/zero", File());
    LogCapture log;
    PreferenceStore store(File());
    EXPECT_TRUE(log.HasWarning("not a regular file"));
    // is_symlink looks at the link and not its target, so this shows that the link itself was
    // moved.
    EXPECT_TRUE(fs::is_symlink(store.movedAside()));
    store.SetInt("a", 3);
    EXPECT_EQ(store.GetInt("a"), 3);
}

TEST_F(PreferenceRecoveryTest, APipeAtTheJournalNameIsSetAsideAndTheStoreKept) {
    StoreCoins();
    // Makes room for the pipe, as mkfifo fails on a name that exists. If no journal was left
    // behind, remove simply returns false.
    fs::remove(dir_ / "prefs.sqlite-wal");
    ASSERT_EQ(::mkfifo((dir_ / "prefs.sqlite-wal").c_str(), 0644), 0);
    LogCapture log;
    PreferenceStore store(File());  // would block reading the pipe
    // Just the pipe is set aside. The main file counts as healthy, so no moved store is reported
    // and the coins are still there.
    EXPECT_TRUE(store.movedAside().empty());
    EXPECT_EQ(store.GetInt("totalCoins", 500), 1234);
    EXPECT_TRUE(log.HasWarning("prefs.sqlite-wal is not a regular file"));
}

}  // namespace
