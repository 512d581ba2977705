// Scene unload: destroying every object of a scene grows linearly with the number of
// objects (1,000 and 16,000 here; compare the per-object time of the two).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace {

struct Listener : engine::Component {
    int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

// An engine with nothing but its world: no platform layer, preferences in memory.
engine::EngineConfig BareConfig() {
    engine::EngineConfig config;
    config.headless = true;
    config.installPlatform = false;
    config.inMemoryPreferences = true;
    config.dataDir = std::filesystem::temp_directory_path() / "dashfall-bench-unload";
    return config;
}

// A scene of `count` objects: a quarter are roots, each root holding three children, so
// both wide lists and small trees are torn down.
void BuildScene(engine::World& world, int count) {
    for (int i = 0; i < count / 4; ++i) {
        auto& root = world.CreateObject("root");
        root.AddComponent<Listener>();
        for (int c = 0; c < 3; ++c)
            world.CreateObject("child", &root.transform()).AddComponent<Listener>();
    }
}

void BM_SceneUnload(benchmark::State& state) {
    engine::Engine eng(BareConfig());
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        BuildScene(eng.world(), count);
        state.ResumeTiming();
        eng.world().DestroySceneObjects();
    }
    state.SetComplexityN(count);
    state.counters["per_object"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SceneUnload)->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity();

// One parent with every object as its direct child: the widest list there is.
void BM_WideTreeUnload(benchmark::State& state) {
    engine::Engine eng(BareConfig());
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto& root = eng.world().CreateObject("root");
        for (int i = 1; i < count; ++i) eng.world().CreateObject("leaf", &root.transform());
        state.ResumeTiming();
        eng.world().DestroySceneObjects();
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_WideTreeUnload)->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
