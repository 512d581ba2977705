// Launch to an interactive lobby in a real window (Mesa under Xvfb, 1280 x 720): from the
// engine's creation (window, OpenGL, fonts, audio) through the boot scene and its designed
// pauses (0.75 s) to the lobby accepting a click on its ranked button, for a returning
// player. Wall-clock time per launch; target 1.5 s. Also the CPU time of opening each lobby
// screen once the lobby runs (target under 50 ms each).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "app/scenes.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/game_manager.h"
#include "progression/daily_reward_manager.h"
#include "progression/skill_manager.h"
#include "progression/stat_manager.h"
#include "screens/game_lobby.h"
#include "tests/support/xvfb.h"

namespace {

engine::EngineConfig LaunchConfig(const std::filesystem::path& dir) {
    engine::EngineConfig c;
    c.headless = false;
    c.windowWidth = 1280;
    c.windowHeight = 720;
    c.dataDir = dir;
    return c;
}

engine::GameObject* FindActive(engine::World& w, const std::string& name) {
    for (auto& o : w.objects())
        if (o->name() == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

// A returning player's data folder (the tutorials passed, launched before).
std::filesystem::path PrepareFolder() {
    const auto dir = std::filesystem::temp_directory_path() / "dashfall-bench-launch";
    std::filesystem::remove_all(dir);
    engine::EngineConfig c;
    c.headless = true;
    c.dataDir = dir;
    engine::Engine eng(c);
    engine::PlayerPrefs::SetInt("playCount", 3);
    gameplay::SkillManager::SetTutorialPassed(true);
    gameplay::StatManager::SetTutorialPassed(true);
    return dir;
}

// Steps until the ranked button takes a scripted click (the battle's load is asked for).
bool RunUntilRankedClickAccepted(engine::Engine& eng) {
    for (int frame = 0; frame < 60 * 30; ++frame) {
        eng.Step();
        engine::GameObject* play = FindActive(eng.world(), "btn_play");
        if (!play || eng.scenes().activeSceneIndex() != 3 || eng.scenes().loadPending()) continue;
        const glm::vec2 at = play->GetComponent<engine::RectTransform>()->screenRect().center();
        const int64_t f = engine::Time::frameCount();
        engine::Input::Current()->Script({{f + 1, engine::ScriptedPointer::Action::Down, at},
                                          {f + 2, engine::ScriptedPointer::Action::Up, at}});
        for (int i = 0; i < 3; ++i) eng.Step();
        return eng.scenes().loadPending() || eng.scenes().activeSceneIndex() == 2;
    }
    return false;
}

void BM_Window_LaunchToInteractiveLobby(benchmark::State& state) {
    std::string why;
    if (!testsupport::EnsureDisplay(&why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    const auto dir = PrepareFolder();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine::Engine eng(LaunchConfig(dir));
        eng.time().vSync = false;
        gameplay::RegisterGameScenes(eng);
        eng.scenes().LoadScene(0);
        if (!RunUntilRankedClickAccepted(eng)) {
            state.SkipWithError("the ranked button never took the click");
            return;
        }
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        state.counters["seconds"] = s;
    }
}
BENCHMARK(BM_Window_LaunchToInteractiveLobby)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// CPU time of one opening (press to the next frame drawn) of each lobby screen.
void BM_Window_OpenLobbyScreen(benchmark::State& state) {
    std::string why;
    if (!testsupport::EnsureDisplay(&why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    const auto dir = PrepareFolder();
    engine::Engine eng(LaunchConfig(dir));
    eng.time().vSync = false;
    gameplay::RegisterGameScenes(eng);
    eng.scenes().LoadScene(0);
    if (!eng.RunUntil(
            [&] { return eng.scenes().activeSceneIndex() == 3 && gameplay::GameLobby::Instance(); },
            60 * 30)) {
        state.SkipWithError("no lobby");
        return;
    }
    gameplay::DailyRewardManager::GetCoinRewards();  // no daily popup over the screens
    eng.RunFrames(30);
    const int which = static_cast<int>(state.range(0));
    for (auto _ : state) {
        gameplay::GameLobby* lobby = gameplay::GameLobby::Instance();
        const std::clock_t c0 = std::clock();
        if (which == 0)
            lobby->OnPressStats();
        else if (which == 1)
            lobby->OnPressSkill();
        else
            lobby->OnPressFreePlay();
        eng.Step();
        state.SetIterationTime(static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC);
        state.PauseTiming();
        for (const char* n : {"LobbyStats", "LobbySkill", "FreePlayLeagueSelection"})
            if (engine::GameObject* o = FindActive(eng.world(), n)) o->SetActive(false);
        eng.RunFrames(15);  // the lobby sees the screen closed
        state.ResumeTiming();
    }
    state.SetLabel(which == 0 ? "stats" : which == 1 ? "skills" : "free play");
}
BENCHMARK(BM_Window_OpenLobbyScreen)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
