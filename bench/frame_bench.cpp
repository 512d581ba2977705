// Frame cost in a real window: Mesa's software OpenGL under Xvfb at 1280 x 720 with one
// rasteriser thread, each scene beside a bare SDL2 + OpenGL clear-and-swap loop of the
// same size in the same run. Times are the process's CPU time per frame (the rasteriser
// thread included). Targets: the lobby at most 3x the bare frame, the demo at most 4x, a
// four-fighter battle with its models, effects and screen at most 6x.
// BENCH_SHOT_DIR=dir saves one screenshot of each scene there.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "app/demo_scene.h"
#include "battle/battle_scene.h"
#include "battle/game_play.h"
#include "bench/repeated_runs.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/renderer.h"
#include "fighter/player_god_mode.h"
#include "presentation/simple_menu.h"
#include "screens/game_lobby.h"
#include "tests/support/xvfb.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

bool PrepareDisplay(benchmark::State& state) {
    setenv("LP_NUM_THREADS", "1", 0);  // one rasteriser thread unless told otherwise
    std::string why;
    if (testsupport::EnsureDisplay(&why)) return true;
    state.SkipWithError(why.c_str());
    return false;
}

void BM_Window_BareClearAndSwap(benchmark::State& state) {
    if (!PrepareDisplay(state)) return;
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          kWidth, kHeight, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        state.SkipWithError("no OpenGL window");
    } else {
        SDL_GL_SetSwapInterval(0);
        for (auto _ : state) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
            glClearColor(0.1f, 0.2f, 0.3f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            SDL_GL_SwapWindow(window);
        }
        SDL_GL_DeleteContext(context);
    }
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

engine::EngineConfig WindowConfig(const char* name) {
    engine::EngineConfig c;
    c.headless = false;
    c.windowWidth = kWidth;
    c.windowHeight = kHeight;
    c.dataDir = std::filesystem::temp_directory_path() / name;
    return c;
}

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Steps `eng` once per iteration after a warm-up, saving a screenshot when asked.
void RunFrames(benchmark::State& state, engine::Engine& eng, const char* shotName) {
    eng.time().vSync = false;
    eng.RunFrames(30);
    if (const char* dir = std::getenv("BENCH_SHOT_DIR")) {
        if (engine::Renderer* r = engine::Renderer::Current())
            r->RequestScreenshot(std::filesystem::path(dir) / shotName);
        eng.Step();
    }
    for (auto _ : state) eng.Step();
}

void BM_Window_LobbyFrame(benchmark::State& state) {
    if (!PrepareDisplay(state)) return;
    engine::Engine eng(WindowConfig("dashfall-bench-lobby"));
    gameplay::BuildLobbyScene(eng.world());
    RunFrames(state, eng, "lobby.png");
}

void BM_Window_DemoFrame(benchmark::State& state) {
    if (!PrepareDisplay(state)) return;
    engine::Engine eng(WindowConfig("dashfall-bench-demo"));
    app::RegisterDemoScene(eng);
    eng.scenes().LoadScene(app::kDemoSceneIndex);
    RunFrames(state, eng, "demo.png");
}

// A ranked four-fighter battle at league 10 (traps, wind, the darkest sky) a few seconds
// into the fight: animated models, trails, sparks and smoke as the bots clash, and the
// battle's screen. Game time runs at most 1/60 s a frame, as on a phone at 60 Hz.
void LoadBenchBattle(engine::Engine& eng) {
    eng.time().maximumDeltaTime = 1.f / 60.f;
    gameplay::PlayerGodMode::available = -1;
    gameplay::BattleSetup setup;
    setup.league = 10;
    setup.hasWaitForOpps = false;
    setup.hasCountdown = false;
    setup.botInHumanSeat = true;  // four fighters that all fight
    eng.scenes().Register(2, "GamePlay",
                          [setup](engine::World& w) { gameplay::BuildBattleScene(w, setup); });
    eng.scenes().LoadScene(2);
    eng.time().vSync = false;
    const double fightFrom = eng.time().time + 3.0;
    while (eng.time().time < fightFrom) eng.Step();
}

void BM_Window_BattleFrame(benchmark::State& state) {
    if (!PrepareDisplay(state)) return;
    engine::Engine eng(WindowConfig("dashfall-bench-battle"));
    LoadBenchBattle(eng);
    RunFrames(state, eng, "battle.png");
    const gameplay::GamePlay* play = gameplay::GamePlay::Instance();
    state.counters["fighters_left"] = play ? play->playerCount() : 0;
}

// The same battle with a bare clear-and-swap of its own window after every frame, each
// timed alone. The machine's memory speed swings from run to run and moves the bare
// frame (almost all memory fills) far more than the battle (mostly shading), so the two
// sides of the ratio are best taken from the same moments. Counters: both frames' mean
// CPU time and their ratio (target: at most 6).
void BM_Window_BattleBesideBare(benchmark::State& state) {
    if (!PrepareDisplay(state)) return;
    engine::Engine eng(WindowConfig("dashfall-bench-beside"));
    LoadBenchBattle(eng);
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window) {
        state.SkipWithError("no OpenGL window");
        return;
    }
    eng.RunFrames(30);
    double battle = 0.0, bare = 0.0;
    for (auto _ : state) {
        const double t = ProcessCpuMs();
        eng.Step();
        const double mid = ProcessCpuMs();
        battle += mid - t;
        glClearColor(0.1f, 0.2f, 0.3f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        bare += ProcessCpuMs() - mid;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["battle_ms"] = battle / n;
    state.counters["bare_ms"] = bare / n;
    state.counters["ratio"] = bare > 0.0 ? battle / bare : 0.0;
}

// The first frame that shows a newly opened screen (the lobby's menu) in a window whose
// engine has already drawn another screen, as after boot: new texts, their glyphs and
// the atlas upload. Counters: the first frame, the mean of the next ten, and the spike
// (their difference; target under 2 ms).
void BM_Window_ScreenOpenFirstFrame(benchmark::State& state) {
    if (!PrepareDisplay(state)) return;
    double first = 0.0, steady = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            engine::Engine eng(WindowConfig("dashfall-bench-open"));
            eng.time().vSync = false;
            auto& boot = gameplay::BuildSimpleMenu(eng.world(), "Loading", {});
            eng.RunFrames(10);
            eng.world().Destroy(boot);
            eng.RunFrames(2);
            gameplay::BuildSimpleMenu(eng.world(), "Wooden League - rank 100, 100 points",
                                      {{"Play ranked", {}}, {"Free play: Wooden", {}}});
            state.ResumeTiming();
            const double t0 = ProcessCpuMs();
            eng.Step();
            first += ProcessCpuMs() - t0;
            state.PauseTiming();
            const double t1 = ProcessCpuMs();
            eng.RunFrames(10);
            steady += (ProcessCpuMs() - t1) / 10.0;
        }
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["first_ms"] = first / n;
    state.counters["steady_ms"] = steady / n;
    state.counters["spike_ms"] = (first - steady) / n;
}

// Bare first, then each scene, then bare again: drift in the machine shows as a gap
// between the two bare figures.
BENCHMARK(BM_Window_BareClearAndSwap)->Apply(benchsupport::RepeatedRuns);
BENCHMARK(BM_Window_LobbyFrame)->Apply(benchsupport::RepeatedRuns);
BENCHMARK(BM_Window_DemoFrame)->Apply(benchsupport::RepeatedRuns);
BENCHMARK(BM_Window_BattleFrame)->Apply(benchsupport::RepeatedRuns);
BENCHMARK(BM_Window_BattleBesideBare)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Window_ScreenOpenFirstFrame)
    ->MeasureProcessCPUTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Window_BareClearAndSwap)
    ->Name("BM_Window_BareClearAndSwap_again")
    ->Apply(benchsupport::RepeatedRuns);

}  // namespace
