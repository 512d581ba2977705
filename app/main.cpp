// Dashfall: the game, or (with --demo) the engine demo scene, or (with --sandbox) the
// fighter sandbox.
#include <cstdio>
#include <string>
#include <vector>

#include "app/demo_scene.h"
#include "app/options.h"
#include "app/simulator.h"
#include "app/scenes.h"
#include "app/sandbox_scene.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"

int main(int argc, char** argv) {
    const app::Options options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.error.empty()) {
        std::fprintf(stderr,
                     "dashfall: %s\nusage: dashfall [--headless] [--frames N] [--seed S] "
                     "[--data-dir D] [--screenshot FILE] [--demo] [--sandbox] [--simulate N "
                     "--league L [--report FILE]]\n",
                     options.error.c_str());
        return 2;
    }

    if (options.simulate >= 0) return app::RunSimulation(options);

    engine::EngineConfig config;
    config.headless = options.headless;
    config.seed = options.seed;
    config.dataDir = options.dataDir;
    engine::Engine eng(config);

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

    if (options.frames < 0) {
        eng.Run();
        return 0;
    }
    const int shotFrame = options.frames;
    for (int frame = 1; frame <= shotFrame && !eng.quitRequested(); ++frame) {
        if (frame == shotFrame && !options.screenshot.empty()) {
            if (engine::Renderer* r = engine::Renderer::Current())
                r->RequestScreenshot(options.screenshot);
        }
        eng.Step();
    }
    if (shotFrame == 0 && !options.screenshot.empty()) {
        engine::log::Warning("[app] --screenshot needs at least one frame");
    }
    return 0;
}
