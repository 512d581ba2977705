// The real game started on a data folder holding the worst file of each kind at once:
// deep, huge, special, wrongly typed, a preference table of another shape. It must reach
// its first screen with warnings, keep every bad file aside, and not hang or crash (the
// sanitizer build runs this too).
#include <sqlite3.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/storage/files.h"
#include "tests/support/headless.h"
#include "tests/support/hostile_files.h"

namespace {

namespace fs = std::filesystem;

using testsupport::DeepJson;

// The ASSERT here returns from this helper only, so a test whose database could not be opened
// still carries on to its next line. The file is created if it does not exist, which is how both
// tests plant a store before the game has run.
void Sql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    // A failing statement is recorded without leaving the function, so the message is still freed
    // and the connection closed before the game opens the same file.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// Every JSON file the game reads, each as bad as it gets, and stray files around them.
void PlantHostileFiles(const fs::path& dir) {
    std::ofstream(dir / "services.json") << DeepJson("seed", "\"ads\": {}");
    // Opening a pipe for reading blocks until somebody writes to it, and nobody does. A game that
    // opened this without first asking for the file type would hang until the time limit.
    ASSERT_EQ(::mkfifo((dir / "skill_data.json").c_str(), 0644), 0);
    std::ofstream(dir / "skill_data.json.tmp") << "{\"gacha_lv\":";  // killed mid-save
    // The link leads to a device that never reaches its end, so reading until end of file would
    // not finish.
    fs::create_symlink("/dev/zero", dir / "AllCharacterData.json");
    std::ofstream(dir / "remote_config.json") << "{}";
    // The file has to exist before it can be resized. Growing it this way writes no data, and one
    // byte over the limit is the smallest size that must be refused.
    fs::resize_file(dir / "remote_config.json", engine::files::kMaxReadBytes + 1);
    // 2147483647 is the largest 32-bit int, so adding one to next_id would overflow. 1e300 does
    // not fit an int either, and the second scheduled entry swaps its types: a string for the id,
    // a number for the time.
    std::ofstream(dir / "notifications.json")
        << R"({"next_id": 2147483647, "granted": [5], "channels": [{"id": "channel_id",
              "importance": 1e300, "vibration_pattern": "buzz"}], "scheduled": [
              {"id": 2147483647, "channel": "channel_id", "fire_time": "12/24/2026 09:30:00"},
              {"id": "7", "fire_time": 3}]})";
    ASSERT_EQ(::mkfifo((dir / "analytics_events.jsonl").c_str(), 0644), 0);
}

// The result is the wait status, which is 0 only if the game itself exited with 0. A hang is ended
// after 120 seconds with exit code 124, so it shows up as non-zero too. The folder is put in
// single quotes and must not contain one itself.
int RunGame(const fs::path& dir) {
    const std::string command = std::string("timeout 120 '") + DASHFALL_BINARY +
                                "' --headless --frames 300 --seed 3 --data-dir '" + dir.string() +
                                "' 2>/dev/null";
    return std::system(command.c_str());
}

class HostileDataFolderTest : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = testsupport::MakeTempDir("hostile"); }
    // Removing the folder deletes the link to the device, not the device.
    void TearDown() override { fs::remove_all(dir_); }

    // The log is read afresh on each call, and a missing one counts as empty, so the checks then
    // fail on the text they look for.
    std::string Log() const { return engine::files::ReadText(dir_ / "dashfall.log").value_or(""); }
    bool Logged(const std::string& part) const { return Log().find(part) != std::string::npos; }

    fs::path dir_;
};

TEST_F(HostileDataFolderTest, TheGameReachesItsFirstScreenWithWarnings) {
    PlantHostileFiles(dir_);
    // A preference table of another shape, holding the player's coins.
    Sql(dir_ / "prefs.sqlite",
        "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT);"
        "INSERT INTO prefs VALUES ('totalCoins', '999999')");
    ASSERT_EQ(RunGame(dir_), 0);
    EXPECT_TRUE(Logged("[boot] completed"));
    EXPECT_TRUE(Logged("[gm] onScene Loaded: GamePlay")) << "the first launch's tutorial battle";
    // These are fragments of the log's lines, so the parts that may vary, such as the size limit,
    // are left out.
    for (const char* warning : {
             "prefs.sqlite was unreadable (the prefs table has no \"type\" column)",
             "services.json nests deeper than 64 levels",
             "skill_data.json is not a regular file",
             "notifications.json: channel \"importance\"",
             "remote_config.json is larger than",
             "analytics_events.jsonl is not a regular file",
         })
        EXPECT_TRUE(Logged(warning)) << warning;
    EXPECT_TRUE(fs::exists(dir_ / "prefs.sqlite.corrupt-1")) << "the odd store is kept";
    // The entry kept aside is still a pipe: it was moved as it stood, not read and written out
    // again.
    EXPECT_TRUE(fs::is_fifo(dir_ / "skill_data.json.corrupt-1"));
    EXPECT_FALSE(fs::exists(dir_ / "skill_data.json.tmp"));
}

TEST_F(HostileDataFolderTest, WronglyTypedPreferencesWarnAndTheGameStillStarts) {
    PlantHostileFiles(dir_);
    // This table has the columns the game expects, so the store opens and the trouble lies in
    // single values. "5abc" and "1e3" both begin with digits: a parser that stops at the first bad
    // character would take them for 5 and 1 without a warning.
    Sql(dir_ / "prefs.sqlite",
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
        "value TEXT NOT NULL);"
        "INSERT INTO prefs VALUES ('playCount', 0, 'banana'), ('totalCoins', 2, '999999'),"
        "('lvAttack', 0, '5abc'), ('game_setting_bgm', 0, 'yes'),"
        "('stat_tutorialPassed', 0, '2'), ('interstitial_impression_alltime_count', 0, '1e3'),"
        "('you_league', 1, '3.5'), ('first_play_date', 0, '12')");
    ASSERT_EQ(RunGame(dir_), 0);
    EXPECT_TRUE(Logged("[boot] completed"));
    EXPECT_TRUE(Logged("[gm] onScene Loaded: GamePlay"));
    // Four of the eight rows are looked for. For playCount the text searched is: stored
    // "playCount" = ", up to the quote that opens the value.
    for (const char* key :
         {"playCount", "lvAttack", "interstitial_impression_alltime_count", "you_league"})
        EXPECT_TRUE(Logged(std::string("stored \"") + key + "\" = \"")) << key;
    EXPECT_FALSE(fs::exists(dir_ / "prefs.sqlite.corrupt-1")) << "a healthy store stays";
    // The coins kept as text were read, not replaced by the starting balance.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'totalCoins'", -1, &stmt,
                                 nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // SQLite owns the text and frees it when the statement is finalized, so it is copied into a
    // string first.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))), "999999");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

}  // namespace
