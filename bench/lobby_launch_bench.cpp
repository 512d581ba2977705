// Launch to an interactive lobby in a real window (Mesa under Xvfb, 1280 x 720) through the
// boot scene and its designed pauses (0.75 s) to the lobby accepting a click on its ranked
// button, for a returning player; target 1.5 s. Measured two ways: from the engine's
// creation (window, OpenGL, fonts, audio) in this process, and from the start of a fresh
// process (loading the program included) that does one launch and reports. Also the main
// thread's CPU time of opening each lobby screen (its press, layout and first frame drawn)
// once the lobby runs; worst_ms is the first opening (target under 50 ms each).
// Mesa keeps compiled shaders on disk between runs; MESA_SHADER_CACHE_DISABLE=true gives
// the figures of a first run ever.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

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
    // Today's daily reward taken: its popup, a second into the lobby, would cover the button.
    gameplay::DailyRewardManager::GetCoinRewards();
    return dir;
}

// Steps until the ranked button takes a scripted click (the battle's load is asked for):
// a click every few frames from the moment the button is on screen.
bool RunUntilRankedClickAccepted(engine::Engine& eng) {
    bool clicked = false;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        eng.Step();
        // The load it asks for runs at the end of that frame.
        if (clicked && (eng.scenes().loadPending() || eng.scenes().activeSceneIndex() == 2))
            return true;
        engine::GameObject* play = FindActive(eng.world(), "btn_play");
        if (!play || eng.scenes().activeSceneIndex() != 3 || frame % 3 != 0) continue;
        const glm::vec2 at = play->GetComponent<engine::RectTransform>()->screenRect().center();
        const int64_t f = engine::Time::frameCount();
        engine::Input::Current()->Script({{f + 1, engine::ScriptedPointer::Action::Down, at},
                                          {f + 2, engine::ScriptedPointer::Action::Up, at}});
        clicked = true;
    }
    return false;
}

// One launch in this process: seconds from the engine's creation to the accepted click,
// or a negative number when the click was never taken.
double LaunchOnce(const std::filesystem::path& dir) {
    const auto start = std::chrono::steady_clock::now();
    engine::Engine eng(LaunchConfig(dir));
    eng.time().vSync = false;
    gameplay::RegisterGameScenes(eng);
    eng.scenes().LoadScene(0);
    if (!RunUntilRankedClickAccepted(eng)) return -1.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double MonotonicSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Times `launch` (seconds, or negative when it failed with `failure`) on a fresh folder.
template <typename Launch>
void TimeLaunches(benchmark::State& state, Launch launch, const char* failure) {
    std::string why;
    if (!testsupport::EnsureDisplay(&why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    const auto dir = PrepareFolder();
    for (auto _ : state) {
        const double s = launch(dir);
        if (s < 0.0) {
            state.SkipWithError(failure);
            return;
        }
        state.SetIterationTime(s);
        state.counters["seconds"] = s;
    }
}

void BM_Window_LaunchToInteractiveLobby(benchmark::State& state) {
    TimeLaunches(state, LaunchOnce, "the ranked button never took the click");
}
BENCHMARK(BM_Window_LaunchToInteractiveLobby)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The child's side of the process measure: this program started again with the data folder
// in kProbeEnv runs only this, launches once and prints the monotonic clock at the click.
constexpr const char* kProbeEnv = "DASHFALL_LAUNCH_PROBE_DIR";
constexpr const char* kProbeName = "LaunchProbe";
constexpr const char* kProbeMark = "probe_click_accepted_at ";

const bool probeRegistered = [] {
    if (!std::getenv(kProbeEnv)) return false;
    benchmark::RegisterBenchmark(kProbeName, [](benchmark::State& state) {
        for (auto _ : state) {
            if (LaunchOnce(std::getenv(kProbeEnv)) < 0.0) {
                state.SkipWithError("the ranked button never took the click");
                return;
            }
            std::printf("%s%.6f\n", kProbeMark, MonotonicSeconds());
            std::fflush(stdout);
        }
    })->Iterations(1);
    return true;
}();

// Runs this program as a launch probe; the seconds from just before it was started to the
// click it reports, or negative when it reported none.
double ProbeLaunchFromProcessStart(const std::filesystem::path& dir) {
    int out[2];
    if (pipe(out) != 0) return -1.0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filter = std::string("--benchmark_filter=^") + kProbeName + "/";
    std::vector<char*> argv{const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()),
                            nullptr};
    std::vector<std::string> env{std::string(kProbeEnv) + "=" + dir.string()};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind(kProbeEnv, 0) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const double start = MonotonicSeconds();
    const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; rc == 0 && (n = read(out[0], buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<size_t>(n));
    close(out[0]);
    if (rc != 0) return -1.0;
    int status = 0;
    waitpid(pid, &status, 0);
    const size_t at = text.find(kProbeMark);
    if (at == std::string::npos) return -1.0;
    return std::strtod(text.c_str() + at + std::strlen(kProbeMark), nullptr) - start;
}

void BM_Window_ProcessStartToInteractiveLobby(benchmark::State& state) {
    TimeLaunches(state, ProbeLaunchFromProcessStart, "the launch probe reported no accepted click");
}
BENCHMARK(BM_Window_ProcessStartToInteractiveLobby)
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
    eng.RunFrames(30);
    const int which = static_cast<int>(state.range(0));
    double worst = 0.0;
    for (auto _ : state) {
        gameplay::GameLobby* lobby = gameplay::GameLobby::Instance();
        timespec t0{}, t1{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
        if (which == 0)
            lobby->OnPressStats();
        else if (which == 1)
            lobby->OnPressSkill();
        else
            lobby->OnPressFreePlay();
        eng.Step();  // laid out and drawn once
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
        const double s = static_cast<double>(t1.tv_sec - t0.tv_sec) +
                         static_cast<double>(t1.tv_nsec - t0.tv_nsec) * 1e-9;
        state.SetIterationTime(s);
        worst = std::max(worst, s);
        state.PauseTiming();
        for (const char* n : {"LobbyStats", "LobbySkill", "FreePlayLeagueSelection"})
            if (engine::GameObject* o = FindActive(eng.world(), n)) o->SetActive(false);
        eng.RunFrames(15);  // the lobby sees the screen closed
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worst * 1e3;  // the first opening, as a rule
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
