// The game as a desktop program: an installed and moved copy finds its files, one game
// per data folder, read-only data folders, no display, honest exit codes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/save_notice.h"
#include "engine/render/image.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/files.h"
#include "engine/storage/preference_store.h"
#include "tests/support/headless.h"
#include "tests/support/process.h"
#include "tests/support/xvfb.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ChildProcess;
using testsupport::ProcessResult;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

using testsupport::FileNames;

// ---- installed and moved --------------------------------------------------------------

// One install per suite: `cmake --install` into a temporary prefix, which is then moved,
// so that no path of the build or the first prefix can be what makes it work.
class InstallTest : public ::testing::Test {
  protected:
    // Runs once for all the tests of the suite. Nothing is asserted here: the result of the
    // install is kept in installLog_ and checked by SetUp.
    static void SetUpTestSuite() {
        root_ = testsupport::MakeTempDir("install");
        const fs::path first = root_ / "prefix";
        ChildProcess child;
        child.program = "cmake";
        child.args = {"--install", DASHFALL_BUILD_DIR, "--prefix", first.string()};
        installLog_ = testsupport::RunProcess(child);
        std::error_code ec;
        // Both folders share one parent, so this is a plain rename. If the install failed there
        // may be nothing to move; the error code form does not throw, and SetUp then shows the
        // cmake output.
        fs::rename(first, root_ / "moved", ec);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // half-made install.
        ASSERT_EQ(installLog_.exitCode, 0) << installLog_.output;
        // Each test gets its own data folder, so saves and logs of one cannot change what the next
        // one sees.
        data_ = testsupport::MakeTempDir("install-data");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(data_, ec);
    }
    static fs::path Prefix() { return root_ / "moved"; }
    // The installed game, started from a folder that is neither the build nor the prefix.
    ProcessResult RunInstalled(std::vector<std::string> extra) const {
        ChildProcess child;
        child.program = Prefix() / "bin" / "dashfall";
        child.args = {"--headless", "--frames", "240", "--data-dir", data_.string()};
        // The extra options follow the fixed ones, so a test adds to this run and does not replace
        // it.
        child.args.insert(child.args.end(), extra.begin(), extra.end());
        child.workingDir = data_;
        return testsupport::RunProcess(child);
    }

    static inline fs::path root_;
    static inline ProcessResult installLog_;
    fs::path data_;
};

TEST_F(InstallTest, LaysOutTheBinaryTheAssetsAndTheFontWithItsLicence) {
    for (const char* file :
         {"bin/dashfall", "share/dashfall/Data/skill_data.json",
          "share/dashfall/fonts/DejaVuSans.ttf", "share/dashfall/fonts/DejaVuSans-Bold.ttf",
          "share/dashfall/fonts/LICENSE.txt"})
        EXPECT_TRUE(fs::is_regular_file(Prefix() / file)) << file;
}

TEST_F(InstallTest, MovedInstallRunsOnItsOwnAssetsAndBundledFont) {
    const ProcessResult r = RunInstalled({});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const fs::path share = Prefix() / "share" / "dashfall";
    EXPECT_TRUE(Has(r.output, "[resources] assets in " + share.string())) << r.output;
    EXPECT_TRUE(Has(r.output, "[ui] font " + (share / "fonts" / "DejaVuSans.ttf").string()));
    // The positive checks alone would not notice a run that also touched the source tree, so its
    // path must not appear anywhere in the output.
    EXPECT_FALSE(Has(r.output, DASHFALL_ASSET_DIR)) << "the source tree is not used";
    EXPECT_TRUE(Has(r.output, "[boot] completed"));
    EXPECT_TRUE(Has(r.output, "[gm] onScene Loaded: GamePlay"));
}

TEST_F(InstallTest, AssetsOptionOverridesAndIsChecked) {
    const ProcessResult named = RunInstalled({"--assets", DASHFALL_ASSET_DIR});
    EXPECT_EQ(named.exitCode, 0) << named.output;
    EXPECT_TRUE(Has(named.output, std::string("[resources] assets in ") + DASHFALL_ASSET_DIR));

    // The data folder exists but has no assets in it, so this shows that the contents are checked,
    // not just that the path is there. The refusal exits with 2.
    const ProcessResult bogus = RunInstalled({"--assets", data_.string()});
    EXPECT_EQ(bogus.exitCode, 2);
    EXPECT_TRUE(Has(bogus.output, "holds no game assets")) << bogus.output;
}

TEST_F(InstallTest, CopyWithoutAssetsSaysWhereItLookedAndFails) {
    // The binary alone, away from share/: it must not quietly fall back to the sources.
    const fs::path lone = data_ / "lone" / "bin";
    fs::create_directories(lone);
    fs::copy_file(Prefix() / "bin" / "dashfall", lone / "dashfall");
    ChildProcess child;
    child.program = lone / "dashfall";
    // The data folder is named explicitly, so the missing assets are the one thing wrong with this
    // run.
    child.args = {"--headless", "--frames", "5", "--data-dir", (data_ / "d").string()};
    const ProcessResult r = testsupport::RunProcess(child);
    // Missing assets are a failed start and give 1, unlike the 2 for a bad --assets option.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Has(r.output, "cannot find the game's assets")) << r.output;
    EXPECT_TRUE(Has(r.output, (lone / "assets").string()));
}

TEST_F(InstallTest, MovedInstallDrawsTextInAWindow) {
    std::string why;
    if (!testsupport::EnsureDisplay(&why)) GTEST_SKIP() << why;
    const fs::path shot = data_ / "boot.png";
    ChildProcess child;
    child.program = Prefix() / "bin" / "dashfall";
    // The picture must be of the boot screen, so the run has to stay short enough not to leave it.
    child.args = {"--frames", "10", "--screenshot", shot.string(), "--data-dir", data_.string()};
    child.workingDir = data_;
    const ProcessResult r = testsupport::RunProcess(child);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto img = engine::Image::Load(shot);
    ASSERT_NE(img, nullptr);
    // The boot screen's title: white glyphs in the middle band of the screen.
    int white = 0;
    // Only the middle third of the rows is searched, but every pixel of it is counted, since glyph
    // strokes are thin and a coarse grid could miss them.
    for (int y = img->height / 3; y < img->height * 2 / 3; ++y)
        for (int x = 0; x < img->width; ++x) {
            const glm::vec4 p = img->PixelAt(x, y);
            if (p.r > 0.9f && p.g > 0.9f && p.b > 0.9f) ++white;
        }
    EXPECT_GT(white, 500) << "the title is drawn with the bundled font";
}

// ---- one game per data folder ---------------------------------------------------------

TEST(DataFolderLockTest, SecondGameOnAFolderInUseSaysSoAndLeavesItAlone) {
    const fs::path dir = testsupport::MakeTempDir("locked");
    {
        // The lock belongs to the test process and the game is a child process, so this covers two
        // separate programs meeting on one folder. It is released at the end of the block.
        engine::files::FolderLock held(dir);  // stands in for a running game
        ASSERT_EQ(held.status(), engine::files::FolderLock::Status::Held);
        const ProcessResult r =
            testsupport::RunGame({"--headless", "--frames", "10", "--data-dir", dir.string()});
        // A folder in use has its own exit code, 3, apart from 1 for a failed start and 2 for bad
        // options.
        EXPECT_EQ(r.exitCode, 3);
        EXPECT_TRUE(
            Has(r.output, "the game is already running with the data folder " + dir.string()))
            << r.output;
        // The refusal has to come before the game creates its log or its save, or their names
        // would be listed here.
        EXPECT_TRUE(FileNames(dir).empty()) << "the running game's log and saves are untouched";
    }
    // The same command now succeeds, which shows that the lock alone caused the refusal, not the
    // options or the folder.
    const ProcessResult after =
        testsupport::RunGame({"--headless", "--frames", "10", "--data-dir", dir.string()});
    EXPECT_EQ(after.exitCode, 0) << after.output;
    fs::remove_all(dir);
}

TEST(DataFolderLockTest, LockIsExclusiveAndEndsWithItsHolder) {
    const fs::path dir = testsupport::MakeTempDir("lock");
    using Status = engine::files::FolderLock::Status;
    {
        engine::files::FolderLock first(dir);
        EXPECT_EQ(first.status(), Status::Held);
        // Even a second lock within the same process must be refused, so a kind of lock that only
        // keeps other processes out would fail here.
        engine::files::FolderLock second(dir);
        EXPECT_EQ(second.status(), Status::Busy);
    }
    // The temporary lock gets the folder because the block above has ended, and it lets go again
    // at the end of this statement.
    EXPECT_EQ(engine::files::FolderLock(dir).status(), Status::Held);
    const engine::files::FolderLock missing(dir / "absent");
    // A folder that does not exist gives Failed with a reason, not Busy: otherwise the player
    // would be told that another game is running.
    EXPECT_EQ(missing.status(), Status::Failed);
    EXPECT_FALSE(missing.error().empty());
    fs::remove_all(dir);
}

// ---- read-only data folders -----------------------------------------------------------

TEST(WritableProbeTest, TriesToCreateAFileRatherThanReadingPermissions) {
    const fs::path dir = testsupport::MakeTempDir("probe");
    EXPECT_TRUE(engine::files::CanCreateFilesIn(dir));
    EXPECT_TRUE(FileNames(dir).empty()) << "the probe cleans up";
    EXPECT_FALSE(engine::files::CanCreateFilesIn(dir / "absent"));
    EXPECT_FALSE(engine::files::CanCreateFilesIn("/proc")) << "refuses even root";
    fs::remove_all(dir);
}

// A data folder the game cannot write. Root writes through permission bits, so as root
// the folder stays root's (0755) and the game runs as "nobody"; otherwise it is made 0555.
class ReadOnlyFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = testsupport::MakeTempDir("readonly");
        fs::permissions(dir_, fs::perms(0755));
        // As root, two things are needed before the game can run as nobody: that user must be able
        // to execute the binary and to read and enter the data folder.
        if (geteuid() == 0 && !(testsupport::NobodyCanAccess(DASHFALL_BINARY, X_OK) &&
                                testsupport::NobodyCanAccess(dir_, R_OK | X_OK)))
            GTEST_SKIP() << "the user nobody cannot run the game here (private folders?)";
    }
    void TearDown() override {
        std::error_code ec;
        // Write permission has to come back before the removal, because an ordinary user cannot
        // delete files from a 0555 folder.
        fs::permissions(dir_, fs::perms(0755), ec);
        fs::remove_all(dir_, ec);
        // out_ stays empty in a test that never prepared a child, and also after a skip in SetUp.
        if (!out_.empty()) fs::remove_all(out_, ec);
    }
    // A returning player's save: three games played, both tutorials passed, some coins.
    void WriteSave() {
        engine::PreferenceStore store(dir_ / "prefs.sqlite");
        store.SetInt("playCount", 3);
        store.SetInt("skill_tutorialPassed", 1);
        store.SetInt("stat_tutorialPassed", 1);
        store.SetInt("totalCoins", 4321);
    }
    void MakeReadOnly() {
        // As root nothing needs to change, since the child runs as nobody and mode 0755 already
        // denies it writing.
        if (geteuid() != 0) fs::permissions(dir_, fs::perms(0555));
    }
    // The game as a user who cannot write the folder, on it, with a folder it may write
    // for caches and screenshots (`out_`).
    ChildProcess Unprivileged(std::vector<std::string> args) {
        ChildProcess child;
        child.program = DASHFALL_BINARY;
        child.args = std::move(args);
        child.args.insert(child.args.end(), {"--data-dir", dir_.string()});
        child.asNobody = true;
        out_ = testsupport::MakeTempDir("readonly-out");
        // The folder is created by the test's user but used by the child as nobody, so it has to
        // be open to everyone.
        fs::permissions(out_, fs::perms(0777));
        child.setEnv = {{"HOME", out_.string()}};  // Mesa's shader cache
        // The runtime folder is private to the user who runs the test, so the child must not be
        // pointed at it.
        child.unsetEnv = {"XDG_RUNTIME_DIR"};
        return child;
    }
    ProcessResult Run(std::vector<std::string> args) {
        return testsupport::RunProcess(Unprivileged(std::move(args)));
    }

    fs::path dir_;
    fs::path out_;
};

TEST_F(ReadOnlyFolderTest, SaveIsReadAndNothingIsWrittenOrMoved) {
    WriteSave();
    // The names and the bytes are recorded before the run. Comparing the names afterwards catches
    // added or renamed files, such as a database journal, and comparing the bytes catches a change
    // inside the save itself.
    const auto before = engine::files::ReadText(dir_ / "prefs.sqlite");
    const auto namesBefore = FileNames(dir_);
    MakeReadOnly();
    const ProcessResult r = Run({"--headless", "--frames", "240"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(r.output, "progress will not be saved")) << r.output;
    // The lobby is reached only if the save was really read: with an empty folder the same run
    // goes to the tutorial battle, as the next test shows.
    EXPECT_TRUE(Has(r.output, "[gm] onScene Loaded: Lobby")) << "the returning player is known";
    EXPECT_FALSE(Has(r.output, "onScene Loaded: GamePlay")) << "not sent back to the tutorial";
    EXPECT_FALSE(Has(r.output, "moved aside")) << "nothing was moved";
    EXPECT_EQ(FileNames(dir_), namesBefore);
    EXPECT_EQ(engine::files::ReadText(dir_ / "prefs.sqlite"), before);
}

TEST_F(ReadOnlyFolderTest, EmptyFolderStartsFreshWithoutClaimingAMove) {
    MakeReadOnly();
    const ProcessResult r = Run({"--headless", "--frames", "240"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(r.output, "progress will not be saved")) << r.output;
    // With no save in the folder there is nothing to set aside, so a message about a move would be
    // untrue.
    EXPECT_FALSE(Has(r.output, "moved aside")) << r.output;
    EXPECT_FALSE(Has(r.output, "[prefs] cannot create")) << "a read-only folder is expected";
    EXPECT_TRUE(Has(r.output, "[gm] onScene Loaded: GamePlay")) << "a new player's tutorial";
    EXPECT_TRUE(FileNames(dir_).empty());
}

TEST_F(ReadOnlyFolderTest, WindowShowsTheNoticeOverTheGame) {
    std::string why;
    if (!testsupport::EnsureDisplay(&why)) GTEST_SKIP() << why;
    WriteSave();
    MakeReadOnly();
    ChildProcess child = Unprivileged({"--frames", "90"});
    // The picture goes to out_ because the child cannot write the data folder. out_ is set by
    // Unprivileged, so this path can only be built after that call.
    const fs::path shot = out_ / "notice.png";
    child.args.insert(child.args.end(), {"--screenshot", shot.string()});
    const ProcessResult r = testsupport::RunProcess(child);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto img = engine::Image::Load(shot);
    ASSERT_NE(img, nullptr);
    // The strip: a band of dark red across the top, with light text in its middle.
    int red = 0, light = 0, samples = 0;
    // The strip is 48 rows high on a 720-row screen and scales with it: 1080 rows give 72.
    // Multiplying first matters, since 48 / 720 in whole numbers is 0.
    const int bandRows = img->height * 48 / 720;
    for (int y = 2; y < bandRows; y += 2)
        for (int x = 0; x < img->width; x += 4) {
            const glm::vec4 p = img->PixelAt(x, y);
            ++samples;
            if (p.r > 0.4f && p.g < 0.25f && p.b < 0.25f) ++red;
            if (p.r > 0.8f && p.g > 0.8f && p.b > 0.8f) ++light;
        }
    // Half is enough because the text covers part of the strip, yet a small red patch could not
    // reach it.
    EXPECT_GT(red, samples / 2) << "the strip spans the top";
    EXPECT_GT(light, 20) << "its text is drawn";
    // Below the strip the game is not tinted red.
    int redBelow = 0;
    for (int x = 0; x < img->width; x += 4) {
        const glm::vec4 p = img->PixelAt(x, img->height / 2);
        if (p.r > 0.4f && p.g < 0.25f && p.b < 0.25f) ++redBelow;
    }
    // One row at half height is sampled at every fourth pixel, so the limit is a quarter of the
    // samples: at a width of 1280, fewer than 80 of 320 may be red.
    EXPECT_LT(redBelow, img->width / 16);
}

// ---- no display, exit codes -----------------------------------------------------------

TEST(NoDisplayTest, WindowedStartFailsAndNamesTheDisplayProblem) {
    const fs::path dir = testsupport::MakeTempDir("nodisplay");
    ChildProcess child;
    child.program = DASHFALL_BINARY;
    child.args = {"--frames", "5", "--data-dir", dir.string()};
    // SDL_VIDEODRIVER is cleared along with the two display variables, because a driver named
    // there, such as the dummy one, could let the window open with no display at all.
    child.unsetEnv = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    const ProcessResult r = testsupport::RunProcess(child);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_TRUE(Has(r.output, "no usable display: neither DISPLAY nor WAYLAND_DISPLAY is set"))
        << r.output;
    // The message also has to name the option that works without a display.
    EXPECT_TRUE(Has(r.output, "--headless"));
    fs::remove_all(dir);
}

TEST(ExitCodeTest, ScreenshotThatCannotBeWrittenFails) {
    std::string why;
    if (!testsupport::EnsureDisplay(&why)) GTEST_SKIP() << why;
    const fs::path dir = testsupport::MakeTempDir("badshot");
    // The parent folder does not exist, so the write fails whatever rights the user has, even as
    // root.
    const fs::path shot = dir / "no-such-folder" / "shot.png";
    const ProcessResult r = testsupport::RunGame(
        {"--demo", "--frames", "3", "--screenshot", shot.string(), "--data-dir", dir.string()});
    // The game itself runs normally here; only the picture is lost, and the exit code must still
    // report it so that a script does not take the run for a success.
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_TRUE(Has(r.output, "cannot write the screenshot " + shot.string()));
    fs::remove_all(dir);
}

}  // namespace
