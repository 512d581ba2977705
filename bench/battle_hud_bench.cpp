// The battle screen's cost. Headless (null renderer): a four-fighter battle frame with the
// battle screen (four status bars, life panels, a running combo, damage numbers popping
// every few frames, both skill buttons) beside the same battle without it; the difference
// is the screen's CPU time (target: at most 0.5 ms). In a window (Mesa under Xvfb, 1280 x
// 720): the same battle frame, to compare with BM_Window_BareClearAndSwap of frame_bench
// (target: at most 6x); run both in one process:
//   dashfall_bench --benchmark_filter='Window_(Bare|BattleScreen)'
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "battle/battle_scene.h"
#include "battle/game_play.h"
#include "bench/repeated_runs.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/gl_renderer.h"
#include "engine/render/renderer.h"
#include "fighter/damage.h"
#include "fighter/player.h"
#include "fighter/player_event.h"
#include "fighter/player_god_mode.h"
#include "tests/support/xvfb.h"

namespace {

gameplay::BattleSetup StillBattle() {
    gameplay::BattleSetup s;
    s.totalPlayers = 4;
    s.hasCountdown = false;
    s.hasWaitForOpps = false;
    s.hasAI = false;  // the bots stand still: the frames stay comparable
    return s;
}

void Load(engine::Engine& eng, bool withHud) {
    gameplay::PlayerGodMode::available = -1;
    eng.scenes().Register(2, "GamePlay", [withHud](engine::World& w) {
        gameplay::BuildBattleScene(w, StillBattle(), withHud);
    });
    eng.scenes().LoadScene(2);
    eng.RunUntil(
        [] { return gameplay::GamePlay::Instance() && gameplay::GamePlay::Instance()->isPlay(); },
        600);
    // A touch shows the skill buttons; a combo and hits show the counter and numbers.
    const int64_t f = engine::Time::frameCount();
    engine::Input::Current()->Script({{f + 1, engine::ScriptedPointer::Action::Down, {5, 5}},
                                      {f + 3, engine::ScriptedPointer::Action::Up, {5, 5}}});
    eng.RunFrames(30);
}

// One frame with a hit every fifth frame (numbers keep popping) and the combo climbing.
void HudFrame(engine::Engine& eng, int& n) {
    if (++n % 5 == 0) {
        gameplay::GamePlay* g = gameplay::GamePlay::Instance();
        if (gameplay::Player* p = g ? g->GetPlayer(1 + n % 3) : nullptr)
            gameplay::IDamage::onGotDamage.Raise(p->transform().position(), 10.f + n % 40,
                                                 n % 15 == 0);
        gameplay::PlayerEvent::OnCombo.Raise(1 + (n / 5) % 20, 1.5f);
    }
    eng.Step();
}

engine::EngineConfig HeadlessConfig(const char* name) {
    engine::EngineConfig c;
    c.dataDir = std::filesystem::temp_directory_path() / name;
    return c;
}

void BM_BattleFrame_WithScreen(benchmark::State& state) {
    engine::Engine eng(HeadlessConfig("dashfall-bench-hud"));
    engine::Input::Current()->SetScreenSize({1920, 1080});
    Load(eng, true);
    int n = 0;
    for (int i = 0; i < 120; ++i) HudFrame(eng, n);  // text caches warm
    for (auto _ : state) HudFrame(eng, n);
}
BENCHMARK(BM_BattleFrame_WithScreen)->Unit(benchmark::kMicrosecond);

void BM_BattleFrame_WithoutScreen(benchmark::State& state) {
    engine::Engine eng(HeadlessConfig("dashfall-bench-nohud"));
    engine::Input::Current()->SetScreenSize({1920, 1080});
    Load(eng, false);
    int n = 0;
    for (int i = 0; i < 120; ++i) HudFrame(eng, n);
    for (auto _ : state) HudFrame(eng, n);
}
BENCHMARK(BM_BattleFrame_WithoutScreen)->Unit(benchmark::kMicrosecond);

void WindowBattle(benchmark::State& state, bool withHud) {
    setenv("LP_NUM_THREADS", "1", 0);
    std::string why;
    if (!testsupport::EnsureDisplay(&why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    engine::EngineConfig c = HeadlessConfig("dashfall-bench-battle-window");
    c.headless = false;
    c.windowWidth = 1280;
    c.windowHeight = 720;
    engine::Engine eng(c);
    eng.time().vSync = false;
    Load(eng, withHud);
    int n = 0;
    for (int i = 0; i < 60; ++i) HudFrame(eng, n);
    if (const char* dir = std::getenv("BENCH_SHOT_DIR"); dir && withHud) {
        if (engine::Renderer* r = engine::Renderer::Current())
            r->RequestScreenshot(std::filesystem::path(dir) / "battle_screen.png");
        eng.Step();
    }
    for (auto _ : state) HudFrame(eng, n);
}
void BM_Window_BattleScreen_On(benchmark::State& state) {
    WindowBattle(state, true);
}
// The same battle without its screen: what the screen itself adds in the window.
void BM_Window_BattleScreen_Off(benchmark::State& state) {
    WindowBattle(state, false);
}
BENCHMARK(BM_Window_BattleScreen_On)->Apply(benchsupport::RepeatedRuns);
BENCHMARK(BM_Window_BattleScreen_Off)->Apply(benchsupport::RepeatedRuns);

}  // namespace
