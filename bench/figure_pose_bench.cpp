// Posing cost of four animated fighters per frame (target: under 0.2 ms of CPU): each
// fighter's Animator steps its state machine and samples its procedural clip, then its rig
// eases the joints and places them. Measured on the models alone and, for comparison, a
// whole headless frame with and without the four models.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "fighter/presentation/figure_rig.h"
#include "fighter/presentation/player_character.h"

namespace {

struct Models {
    std::vector<engine::Animator*> animators;
    std::vector<gameplay::FigureRig*> rigs;
};

Models MakeModels(engine::Engine& eng, int count) {
    Models m;
    const char* states[] = {"Idle", "OnDashing", "Knock", "LedgeGrab"};
    const char* flags[] = {"IsGround", "IsDashing", "IsKnocked", "IsLedgeGrab"};
    for (int i = 0; i < count; ++i) {
        auto& holder = eng.world().CreateObject("fighter");
        holder.transform().SetPosition({i * 2.f, 0.f, 0.f});
        auto style = static_cast<gameplay::FigureStyle>(i % 3);
        auto& root =
            gameplay::PlayerCharacter::Build(eng.world(), holder.transform(), style, i % 2);
        auto* model = root.GetComponent<gameplay::PlayerCharacter>();
        engine::Animator* a = model->animator();
        a->SetBool(flags[i % 4], true);
        a->Play(states[i % 4]);
        m.animators.push_back(a);
        m.rigs.push_back(model->rig());
    }
    return m;
}

engine::EngineConfig Config() {
    engine::EngineConfig config;
    config.headless = true;
    config.dataDir = std::filesystem::temp_directory_path() / "dashfall-bench-figures";
    return config;
}

void BM_PoseFourFighters(benchmark::State& state) {
    engine::Engine eng(Config());
    Models m = MakeModels(eng, 4);
    eng.RunFrames(5);
    for (auto _ : state) {
        for (size_t i = 0; i < m.animators.size(); ++i) {
            m.animators[i]->Update();
            m.rigs[i]->LateUpdate();
        }
    }
    state.counters["parts"] = m.rigs[0]->partCount() + m.rigs[1]->partCount() +
                              m.rigs[2]->partCount() + m.rigs[3]->partCount();
}
BENCHMARK(BM_PoseFourFighters)->Unit(benchmark::kMicrosecond);

void BM_FrameWithFighters(benchmark::State& state) {
    engine::Engine eng(Config());
    MakeModels(eng, static_cast<int>(state.range(0)));
    eng.RunFrames(5);
    for (auto _ : state) eng.Step();
}
BENCHMARK(BM_FrameWithFighters)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
