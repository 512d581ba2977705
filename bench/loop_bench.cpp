// Frame cost of the loop with 1,000 idle components (target: under 0.2 ms per frame).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace {

// Gives the loop components whose three callbacks do nothing, so the time of a stepped frame is
// the engine's own cost of carrying them, not of work done inside them.
struct Idle : engine::Component {
    void Update() override {}
    void LateUpdate() override {}
    void FixedUpdate() override {}
};

void BM_FrameWithIdleComponents(benchmark::State& state) {
    engine::EngineConfig config;
    config.headless = true;
    config.dataDir = std::filesystem::temp_directory_path() / "dashfall-bench-loop";
    engine::Engine eng(config);
    const int count = static_cast<int>(state.range(0));
    // Integer division drops a remainder: 1000 gives 100 objects, hence 900 Idle components and
    // 100 Transforms, and 1005 would give the same.
    for (int i = 0; i < count / 10; ++i) {
        auto& go = eng.world().CreateObject("idle");
        for (int c = 0; c < 9; ++c) go.AddComponent<Idle>();  // + its Transform = 10
    }
    eng.RunFrames(10);
    for (auto _ : state) eng.Step();
    state.counters["components"] = static_cast<double>(eng.world().componentCount());
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
