// Frame cost of many animators and sounding voices in a headless engine.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace {

// Prices one engine step as the number of animators or looping voices grows. Each benchmark builds
// its own engine from this configuration and fills the world before the timed loop, so only
// stepping is measured.
engine::EngineConfig Headless() {
    engine::EngineConfig config;
    config.headless = true;
    config.dataDir = std::filesystem::temp_directory_path() / "dashfall-bench-media";
    return config;
}

void BM_AnimatorsPerFrame(benchmark::State& state) {
    engine::Engine eng(Headless());
    // One controller is handed to every animator, so its states and transitions are set up once
    // however many models there are.
    auto ctl = std::make_shared<engine::AnimatorController>();
    ctl->AddState("Idle", engine::AnimationClip::Make("idle", 0.5f, true,
                                                      [](float t, engine::Transform& r) {
                                                          r.SetLocalPosition({0, t, 0});
                                                      },
                                                      {{0.25f, "step", {}}}));
    ctl->AddState("Run", engine::AnimationClip::Make("run", 0.3f, true));
    // Nothing here sets this parameter, so the timed frames run with its initial value.
    ctl->AddParameter("IsRunning", engine::AnimatorParameterType::Bool);
    ctl->AddTransition({"Idle", "Run", {{engine::AnimatorConditionMode::If, "IsRunning"}}});
    ctl->AddTransition({"Run", "Idle", {{engine::AnimatorConditionMode::IfNot, "IsRunning"}}});
    for (int64_t i = 0; i < state.range(0); ++i)
        eng.world().CreateObject("model").AddComponent<engine::Animator>(ctl);
    for (auto _ : state) eng.Step();
    // An item is one animator stepped for one frame: 64 animators over 1000 iterations count as
    // 64000, which makes the rates of different sizes comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorsPerFrame)->Arg(8)->Arg(64)->Arg(512);

void BM_LoopingVoicesPerFrame(benchmark::State& state) {
    engine::Engine eng(Headless());
    auto clip = engine::AudioClip::Tone("hum", 110.f, 1.f);
    // Looping matters because the library picks the iteration count: a clip played once could end
    // partway and leave later frames cheaper.
    for (int64_t i = 0; i < state.range(0); ++i)
        eng.world().CreateObject("speaker").AddComponent<engine::AudioSource>(
            engine::AudioSourceSettings{.clip = clip, .loop = true});
    for (auto _ : state) eng.Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoopingVoicesPerFrame)->Arg(4)->Arg(32);

}  // namespace
