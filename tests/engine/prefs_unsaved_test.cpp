// A preference store that cannot be saved (its folder is read-only): it reads the saved
// values, keeps the run's changes in memory, and leaves the folder exactly as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/save_notice.h"
#include "engine/core/engine.h"
#include "engine/storage/files.h"
#include "engine/storage/preference_store.h"
#include "tests/support/headless.h"
#include "tests/support/log_capture.h"

namespace {

namespace fs = std::filesystem;

using testsupport::FileNames;

// Most of these tests open a preference store in read-only mode on a fresh temporary folder and
// compare two views: what the run sees through the store, and what the folder holds afterwards.
// Reads start from the saved file, while every set or delete changes only the store's own copy, so
// the two views drift apart during a run and the file must not follow. A missing or damaged file
// gives an empty store instead of a new or moved file. The last tests go one level up and check
// that an engine picks this mode by itself when its data folder cannot be used.
class UnsavedPrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::log::SetQuiet(true);
        dir_ = testsupport::MakeTempDir("unsaved");
        file_ = dir_ / "prefs.sqlite";
    }
    void TearDown() override {
        engine::log::SetQuiet(false);
        fs::remove_all(dir_);
    }
    fs::path dir_, file_;
};

TEST_F(UnsavedPrefsTest, SavedValuesAreReadAndChangesStayInMemory) {
    {
        // The writing store lives in its own block, so it is closed before the file is looked at
        // or opened again.
        engine::PreferenceStore saved(file_);
        saved.SetInt("playCount", 3);
        saved.SetString("first_play_date", "12/24/2026 08:00:00");
    }
    // This snapshot is taken after the writer has closed, so any later difference must come from
    // the read-only store.
    const auto bytes = engine::files::ReadText(file_);
    const auto names = FileNames(dir_);
    {
        engine::PreferenceStore store(file_, engine::PreferenceStore::ReadOnly{});
        EXPECT_FALSE(store.saved());
        EXPECT_EQ(store.GetInt("playCount"), 3);
        EXPECT_EQ(store.GetString("first_play_date"), "12/24/2026 08:00:00");
        store.SetInt("playCount", 4);
        store.SetInt("totalCoins", 50);
        EXPECT_EQ(store.GetInt("playCount"), 4) << "the run sees its own changes";
        EXPECT_EQ(store.GetInt("totalCoins"), 50);
        // The delete also hides values that came from the file: first_play_date was saved, yet the
        // run no longer has it.
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("first_play_date"));
        // The folder is listed while the store is still open, because a lock or journal file could
        // vanish again on closing.
        EXPECT_EQ(FileNames(dir_), names) << "no journal, lock or temporary file beside it";
    }
    EXPECT_EQ(engine::files::ReadText(file_), bytes) << "the file is never written";
    // The bytes are compared before this writable store opens the file. It then finds 3, neither
    // the run's 4 nor a missing key, so both the set and the delete stayed in memory.
    engine::PreferenceStore again(file_);
    EXPECT_EQ(again.GetInt("playCount"), 3);
}

TEST_F(UnsavedPrefsTest, NoFileStartsEmptyAndCreatesNone) {
    testsupport::LogCapture log;
    engine::PreferenceStore store(file_, engine::PreferenceStore::ReadOnly{});
    EXPECT_FALSE(store.saved());
    EXPECT_FALSE(store.HasKey("playCount"));
    store.SetInt("playCount", 1);
    EXPECT_EQ(store.GetInt("playCount"), 1);
    EXPECT_TRUE(FileNames(dir_).empty());
    EXPECT_FALSE(log.Contains("moved aside")) << "nothing was moved";
    EXPECT_TRUE(store.movedAside().empty());
}

TEST_F(UnsavedPrefsTest, DamagedFileIsLeftAsItIsAndTheRunUsesDefaults) {
    ASSERT_TRUE(engine::files::WriteTextAtomic(file_, "not a database at all, just text"));
    testsupport::LogCapture log;
    engine::PreferenceStore store(file_, engine::PreferenceStore::ReadOnly{});
    // The default of -1 could not be mistaken for a real play count, so it shows that nothing was
    // read from the damaged file.
    EXPECT_EQ(store.GetInt("playCount", -1), -1);
    store.SetInt("playCount", 2);
    EXPECT_EQ(store.GetInt("playCount"), 2);
    EXPECT_TRUE(log.HasWarning("cannot be read; it is left as it is")) << "says what happened";
    EXPECT_FALSE(log.Contains("moved aside to"));
    EXPECT_EQ(engine::files::ReadText(file_), "not a database at all, just text");
    // Exactly one name may remain, which rules out a renamed copy as well as a new database beside
    // the old file.
    EXPECT_EQ(FileNames(dir_), std::set<std::string>{"prefs.sqlite"});
}

TEST(AsideNoteTest, SaysWhetherTheFileMoved) {
    EXPECT_EQ(engine::files::AsideNote("/d/a.json.corrupt-1"), "kept as /d/a.json.corrupt-1");
    // An empty path stands for a move that did not happen, so the note must not claim that a copy
    // was kept.
    EXPECT_EQ(engine::files::AsideNote({}), "left where it is (it cannot be moved aside)");
}

// An engine on a folder it cannot create files in (root can: /proc refuses even root).
TEST(UnsavedEngineTest, UnusableFolderRunsUnsavedWithTheNoticeKeptAcrossScenes) {
    engine::log::SetQuiet(true);
    testsupport::LogCapture log;
    engine::EngineConfig config;
    config.dataDir = "/proc/dashfall-no-such-folder";
    engine::Engine eng(config);
    EXPECT_FALSE(eng.dataWritable());
    EXPECT_FALSE(eng.progressSaved());
    EXPECT_TRUE(log.HasWarning("progress will not be saved"));
    EXPECT_FALSE(log.Contains("moved aside"));

    // The next scene creates only an object called "next", so a "save notice" found after the load
    // must have come from before it.
    eng.scenes().Register(7, "Next", [](engine::World& w) { w.CreateObject("next"); });
    app::ShowSaveNotice(eng.world());
    ASSERT_TRUE(eng.scenes().LoadScene(7));
    eng.RunFrames(2);
    bool found = false;
    for (const auto& o : eng.world().objects()) found = found || o->name() == "save notice";
    EXPECT_TRUE(found) << "the notice outlives the scene load";
    engine::log::SetQuiet(false);
}

TEST(UnsavedEngineTest, WritableFolderIsSaved) {
    const fs::path dir = testsupport::MakeTempDir("saved");
    {
        // The engine is scoped so that it is gone before its data folder is removed.
        engine::EngineConfig config;
        config.dataDir = dir;
        engine::Engine eng(config);
        EXPECT_TRUE(eng.dataWritable());
        EXPECT_TRUE(eng.progressSaved());
    }
    fs::remove_all(dir);
}

}  // namespace
