// Dashfall: the game, or (with --demo) the engine demo scene, or (with --sandbox) the
// fighter sandbox.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/demo_scene.h"
#include "app/options.h"
#include "app/sandbox_scene.h"
#include "app/save_notice.h"
#include "app/scenes.h"
#include "app/simulator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/files.h"
#include "engine/storage/install_paths.h"

namespace {

// Exit codes: 0 done, 1 the run failed, 2 bad arguments, 3 the data folder is in use.
constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr int kFolderInUse = 3;

// Hands the code back so that a caller can report and leave in one return statement. Returning
// from main, unlike calling exit, still destroys its locals, among them the engine and the folder
// lock.
int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "dashfall: %s\n", message.c_str());
    return code;
}

// The asset folder to use, or an error text.
std::string ResolveAssets(const app::Options& options, std::filesystem::path& out) {
    // An empty result means success. A folder named by the user is taken or refused, with no
    // fallback to the search, so a mistyped path cannot quietly run on other assets.
    if (!options.assetDir.empty()) {
        out = options.assetDir;
        if (engine::install::IsAssetDir(out)) return {};
        return "--assets " + options.assetDir + " holds no game assets (no Data/skill_data.json)";
    }
    if (auto found = engine::install::FindAssetDir()) {
        out = *found;
        return {};
    }
    std::string tried;
    for (const auto& dir : engine::install::AssetCandidates(engine::install::ExecutableDir()))
        tried += "\n  " + dir.string();
    return "cannot find the game's assets; looked in:" + tried + "\nuse --assets DIR to name them";
}

}  // namespace

int main(int argc, char** argv) {
    const app::Options options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.error.empty())
        return Fail(kUsage, options.error + "\nrun 'dashfall --help' for the options");
    if (options.help) {
        std::fputs(app::HelpText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts(app::VersionText().c_str());
        return 0;
    }

    // Zero already asks for a simulation; a negative value means none. This branch leaves before
    // main looks for assets, takes the folder lock or builds an engine.
    if (options.simulate >= 0) return app::RunSimulation(options);

    engine::EngineConfig config;
    // The same problem has two exit codes: 2 when --assets named a bad folder, 1 when the search
    // found nothing.
    if (std::string problem = ResolveAssets(options, config.assetDir); !problem.empty())
        return Fail(options.assetDir.empty() ? kFailed : kUsage, problem);
    config.headless = options.headless;
    config.seed = app::EngineSeed(options.seed);
    config.dataDir = options.dataDir.empty() ? engine::files::DefaultDataDir()
                                             : std::filesystem::path(options.dataDir);

    // One game per data folder: a second one would overwrite the first one's saves.
    std::error_code ec;
    // The error_code overload does not throw on failure; the run goes on to try the lock.
    std::filesystem::create_directories(config.dataDir, ec);
    // Declared before the engine, so it is released after the engine is destroyed, and shutdown
    // still happens under the lock. It needs a name: a temporary would let go at once.
    const engine::files::FolderLock lock(config.dataDir);
    if (lock.status() == engine::files::FolderLock::Status::Busy)
        return Fail(kFolderInUse,
                    "the game is already running with the data folder " + config.dataDir.string());

    engine::Engine eng(config);
    // Unlike Busy, a lock that could not be taken does not stop the run; the game goes on with a
    // warning.
    if (lock.status() == engine::files::FolderLock::Status::Failed)
        engine::log::Warning("[app] cannot lock the data folder " + config.dataDir.string() + ": " +
                             lock.error());
    engine::Renderer* renderer = engine::Renderer::Current();
    if (!options.headless && !(renderer && renderer->drawsFrames()))
        return Fail(kFailed,
                    "cannot show the game: no usable display or OpenGL 3.3 (see the error "
                    "above); run with --headless to play without a window");
    eng.RecordFrameTimes(options.stats);
    // Printed however the run ends (window closed or frame count reached).
    struct StatsAtExit {
        // The object is declared after eng and so destroyed before it, which keeps this reference
        // valid. The early returns further down print the statistics too.
        const engine::Engine& eng;
        ~StatsAtExit() {
            if (const engine::FrameTimeRecorder* r = eng.frameTimeRecorder())
                std::fputs(engine::FormatFrameStats(*r).c_str(), stdout);
        }
    } statsAtExit{eng};

    // The demo wins if both scene options are set. Registration comes first because LoadScene
    // finds a scene by its index.
    if (options.demo) {
        app::RegisterDemoScene(eng);
        eng.scenes().LoadScene(app::kDemoSceneIndex);
    } else if (options.sandbox) {
        app::RegisterSandboxScene(eng);
        eng.scenes().LoadScene(app::kSandboxSceneIndex);
    } else {
        gameplay::RegisterGameScenes(eng);
        eng.scenes().LoadScene(0);
    }
    if (!eng.progressSaved())
        app::ShowSaveNotice(eng.world(),
                            eng.dataWritable() ? app::kPrefsNoticeText : app::kSaveNoticeText);

    if (options.frames < 0) {
        eng.Run();
        return 0;
    }
    const int shotFrame = options.frames;
    // Counts from 1, and ends one past the limit after a full run. With 3 frames, the screenshot
    // is requested before the third Step and frame ends at 4; a quit seen after the second Step
    // leaves it at 3, which the check below reports as stopped too early.
    int frame = 1;
    for (; frame <= shotFrame && !eng.quitRequested(); ++frame) {
        if (frame == shotFrame && !options.screenshot.empty())
            renderer->RequestScreenshot(options.screenshot);
        eng.Step();
    }
    if (!options.screenshot.empty()) {
        if (frame <= shotFrame)
            return Fail(kFailed, "the game stopped before frame " + std::to_string(shotFrame) +
                                     "; no screenshot taken");
        // The request returns no result here, so a failed write is found by reading the count
        // after the last Step.
        if (renderer->failedScreenshots() > 0)
            return Fail(kFailed, "cannot write the screenshot " + options.screenshot);
    }
    return 0;
}
