// Engine: the frame loop and the owner of the world, scenes, time and platform
// subsystems. One engine lives at a time; while it lives it is Engine::Current() and the
// static facades (Time, handles, preferences...) read it.
//
// One frame (Step):
//   1. time advances (headless: a fixed frame time; windowed: the real one)
//   2. subsystems BeginFrame (window events, pointer input)
//   3. Start for components that have not started
//   4. fixed steps while the accumulated scaled time allows: FixedUpdate, physics,
//      trigger callbacks
//   5. Update
//   6. routines whose wait is over
//   7. LateUpdate
//   8. Render
//   9. end-of-frame routines, subsystems EndFrame
//  10. deferred destroys, then a pending scene load
#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/frame_times.h"
#include "engine/core/object.h"
#include "engine/core/run_state.h"
#include "engine/core/scene_manager.h"
#include "engine/core/subsystem.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

struct EngineConfig {
    bool headless = true;  // no window, null renderer, silent audio
    float headlessFrameTime = 1.f / 60.f;
    // Windowed too, every frame advances by headlessFrameTime instead of the real time, so
    // a window test plays the same however slowly the machine draws.
    bool fixedFrameTime = false;
    uint32_t seed = 12345;
    std::filesystem::path dataDir;   // empty: $XDG_DATA_HOME/dashfall or ~/.local/share/dashfall
    std::filesystem::path assetDir;  // empty: found beside the executable (install::FindAssetDir)
    int windowWidth = 1280;
    int windowHeight = 720;
    std::string title = "Dashfall";
    bool installPlatform = true;  // add the platform subsystems (tests may skip)
    // Preferences in memory only (PreferenceStore::kInMemory): nothing is read from or
    // written to the data folder's store (tests, simulated runs).
    bool inMemoryPreferences = false;
};

class Engine {
  public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();  // DASHFALL_ASSERTs that an engine lives
    static Engine* TryCurrent();

    // Loop -----------------------------------------------------------------------
    void Step();  // one frame
    void RunFrames(int frames);
    void RunSeconds(float seconds);  // headless: frames of headlessFrameTime
    // Steps until `done` returns true or `maxFrames` pass; true if `done` was reached.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);
    void Run();  // until Quit (window closed)
    void Quit() { quit_ = true; }
    // What the last finished frame cost, by part (see frame_times.h); all zero unless
    // wanted (the debug overlay asks while it shows) or recorded.
    const FrameTimes& lastFrameTimes() const { return lastFrameTimes_; }
    void SetFrameTimesWanted(bool on) { frameTimesWanted_ = on; }
    // Keeps every frame's times from now on (for a summary at exit); off drops them.
    void RecordFrameTimes(bool on);
    const FrameTimeRecorder* frameTimeRecorder() const { return recorder_.get(); }
    bool quitRequested() const { return quit_; }
    // App sent to / back from the background: OnApplicationPause on every component.
    void SetApplicationPaused(bool paused);

    // Parts ----------------------------------------------------------------------
    World& world() { return *world_; }
    SceneManager& scenes() { return scenes_; }
    TimeState& time() { return time_; }
    ObjectStore& store() { return store_; }
    // This run's state (engine::PerRun, engine/core/per_run.h); gone with the engine.
    RunState& runState() { return runState_; }
    const EngineConfig& config() const { return config_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    const std::filesystem::path& assetDir() const { return assetDir_; }
    // Whether files can be made in the data folder (tried at start-up). When not, saved
    // progress is still read, but nothing this run does is kept.
    bool dataWritable() const { return dataWritable_; }
    // Whether this run's progress reaches the disk (the folder and the preference store).
    bool progressSaved() const;

    template <class T>
    T& AddSubsystem(std::unique_ptr<T> s) {
        T& ref = *s;
        subsystems_.push_back(std::move(s));
        ref.OnInstalled();
        return ref;
    }
    // A search by type: for set-up code. Per-frame code uses the facades' Current().
    template <class T>
    T* GetSubsystem() const {
        for (auto& s : subsystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

  private:
    void AdvanceTime();
    template <class F>
    void ForEachSubsystem(F&& f);  // each hook's time counts into its framePart()
    void Enter(FramePart part);    // the time from now on counts into `part`
    void PaceFrame();

    EngineConfig config_;
    std::filesystem::path dataDir_;
    std::filesystem::path assetDir_;
    bool dataWritable_ = true;
    ObjectStore store_;
    TimeState time_;
    SceneManager scenes_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    RunState runState_;  // after the subsystems: destroyed before them
    std::unique_ptr<World> world_;
    bool quit_ = false;
    uint64_t lastTicks_ = 0;
    FrameTimes frameTimes_;      // the frame being run
    FrameTimes lastFrameTimes_;  // the last one finished
    std::chrono::steady_clock::time_point lapStart_;
    FramePart part_ = FramePart::Other;  // what the time since lapStart_ counts into
    bool timing_ = false;                // this frame is timed
    bool frameTimesWanted_ = false;
    std::unique_ptr<FrameTimeRecorder> recorder_;
};

// Adds the platform subsystems for this configuration (engine/platform_install.cpp).
void InstallPlatform(Engine& engine);

}  // namespace engine
