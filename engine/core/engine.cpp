/*
 * Brings up one engine at a time, runs its frames and takes it down again. Each run method drives
 * Step, which advances the TimeState and then walks the world and the subsystems in a fixed order;
 * the Time functions read and write that same TimeState through Engine::Current(). Frame timing is
 * woven into the walk: Enter closes a lap when the part changes, and Step publishes the totals at
 * the end. Quitting takes effect between frames, never in the middle of one.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/files.h"
#include "engine/storage/install_paths.h"
#include "engine/storage/preference_store.h"

namespace engine {
namespace {
Engine* g_current = nullptr;  // the live engine; set for its lifetime

uint64_t NowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    DASHFALL_ASSERT(!g_current, "no other live Engine (one engine lives at a time)");
    // Set before the rest of the set-up, so whatever the constructor calls from here on can
    // already use Current().
    g_current = this;
    ObjectStore::SetCurrent(&store_);
    random::InitState(config_.seed);
    dataDir_ = config_.dataDir.empty() ? files::DefaultDataDir() : config_.dataDir;
    files::SetDataDir(dataDir_);
    dataWritable_ = files::CanCreateFilesIn(dataDir_);
    if (!dataWritable_ || !log::StartRunFile(dataDir_ / "dashfall.log")) {
        log::SetFile({});
        log::Warning("[log] cannot write " + (dataDir_ / "dashfall.log").string() +
                     "; this run logs to the terminal only");
    }
    if (!dataWritable_)
        log::Warning("[storage] data folder " + dataDir_.string() +
                     " is not writable (read-only?): saved progress is read, but progress will not "
                     "be saved");
    // If no folder is found, assetDir_ stays empty and start-up still goes on.
    if (!config_.assetDir.empty()) {
        assetDir_ = config_.assetDir;
    } else if (auto found = install::FindAssetDir()) {
        assetDir_ = *found;
    } else {
        log::Error("[resources] cannot find the game's assets beside " +
                   install::ExecutableDir().string());
    }
    log::Info("[resources] assets in " + assetDir_.string());
    world_ = std::make_unique<World>();
    const std::filesystem::path prefsFile = config_.inMemoryPreferences
                                                ? std::filesystem::path(PreferenceStore::kInMemory)
                                                : dataDir_ / "prefs.sqlite";
    // Only a disk-backed store in an unwritable folder is opened read-only; one in memory does not
    // need the folder.
    AddSubsystem(dataWritable_ || config_.inMemoryPreferences
                     ? std::make_unique<PreferenceStore>(prefsFile)
                     : std::make_unique<PreferenceStore>(prefsFile, PreferenceStore::ReadOnly{}));
    if (config_.installPlatform) InstallPlatform(*this);
    // Read last, so the first real-time frame does not count the set-up as elapsed time.
    lastTicks_ = NowMicros();
}

Engine::~Engine() {
    // Objects go first, while the subsystems and Current() are still there for their callbacks.
    world_->DestroyAll();
    world_.reset();
    // The run's state outlives the objects (their OnDestroy may still reach it) and goes
    // before the platform subsystems.
    runState_.Clear();
    // Subsystems go in reverse order of addition (renderer before window, etc.).
    while (!subsystems_.empty()) {
        // The subsystem is still in the list during OnRemoved, so GetSubsystem can find it until
        // the pop.
        subsystems_.back()->OnRemoved();
        subsystems_.pop_back();
    }
    // Detached after the subsystems are gone, so what they log while going can still reach the
    // run's file.
    log::SetFile({});
    ObjectStore::SetCurrent(nullptr);
    g_current = nullptr;
}

bool Engine::progressSaved() const {
    const PreferenceStore* prefs = GetSubsystem<PreferenceStore>();
    return dataWritable_ && prefs && prefs->saved();
}

Engine& Engine::Current() {
    DASHFALL_ASSERT(g_current, "a live Engine (Engine::Current() called outside its lifetime)");
    return *g_current;
}

Engine* Engine::TryCurrent() {
    return g_current;
}

void Engine::AdvanceTime() {
    TimeState& t = time_;
    float unscaled;
    if (config_.headless || config_.fixedFrameTime) {
        unscaled = config_.headlessFrameTime;
        // Not needed for the delta here, but PaceFrame measures the frame from this reading.
        lastTicks_ = NowMicros();
    } else {
        uint64_t now = NowMicros();
        unscaled = static_cast<float>(now - lastTicks_) * 1e-6f;
        lastTicks_ = now;
    }
    t.frameCount += 1;
    t.unscaledDeltaTime = unscaled;
    t.unscaledTime += unscaled;
    // The clamp comes before the scale: with a maximum of 0.1 and a scale of 0.5, a 0.5 s hitch
    // moves time by 0.05 s, while unscaledTime gets the full 0.5 s.
    t.deltaTime = std::min(unscaled, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
}

void Engine::Step() {
    // Timed only while someone reads the times: the clock is not free at this rate.
    timing_ = recorder_ || frameTimesWanted_;
    frameTimes_ = {};
    part_ = FramePart::Other;
    if (timing_) lapStart_ = std::chrono::steady_clock::now();
    AdvanceTime();
    ForEachSubsystem([&](Subsystem& s) { s.BeginFrame(); });
    Enter(FramePart::Update);
    world_->RunStarts();

    TimeState& t = time_;
    const float frameDelta = t.deltaTime;
    // At a time scale of 0 no fixed step runs and the accumulator keeps its remainder; Update and
    // Render still go on.
    if (t.timeScale > 0.f && t.fixedDeltaTime > 0.f) {
        t.accumulator += frameDelta;
        int steps = 0;
        // The added step makes room for the remainder of earlier frames: with a maximum of 0.25
        // and steps of 0.1 the cap is 2 + 1 = 3. A time scale above 1 can bring in more than that,
        // and then the cap cuts it off.
        const int maxSteps =
            std::max(1, static_cast<int>(t.maximumDeltaTime / t.fixedDeltaTime) + 1);
        // The tolerance lets a step run when rounding leaves the sum a hair short, so the
        // accumulator may end slightly below zero.
        while (t.accumulator + 1e-7 >= t.fixedDeltaTime && steps < maxSteps) {
            // While this is set, Time::deltaTime() returns the fixed step.
            t.inFixedStep = true;
            t.fixedTime += t.fixedDeltaTime;
            Enter(FramePart::Update);
            world_->RunFixedUpdate();
            ForEachSubsystem([&](Subsystem& s) { s.FixedStep(t.fixedDeltaTime); });
            // A second pass, so every subsystem has finished FixedStep before the first
            // AfterFixedStep runs.
            ForEachSubsystem([&](Subsystem& s) { s.AfterFixedStep(); });
            t.inFixedStep = false;
            t.accumulator -= t.fixedDeltaTime;
            ++steps;
            Enter(FramePart::Update);
            // Components added during this step get their Start before the next step's
            // FixedUpdate.
            world_->RunStarts();
        }
        if (steps == maxSteps) t.accumulator = 0;  // drop a long hitch rather than spiral
    }

    Enter(FramePart::Update);
    world_->RunStarts();
    world_->RunUpdate();
    world_->routines().Resume(false);
    world_->RunLateUpdate();
    ForEachSubsystem([&](Subsystem& s) { s.Render(); });
    Enter(FramePart::Update);
    world_->routines().Resume(true);
    ForEachSubsystem([&](Subsystem& s) { s.EndFrame(); });
    Enter(FramePart::Other);
    world_->FlushDestroys();
    scenes_.ProcessPending(*world_);
    // Enter books a lap only when the part changes, so the last one is closed by hand.
    if (timing_) {
        const auto now = std::chrono::steady_clock::now();
        frameTimes_[part_] += std::chrono::duration<float, std::milli>(now - lapStart_).count();
    }
    lastFrameTimes_ = frameTimes_;
    if (recorder_) recorder_->Add(lastFrameTimes_);
    // Paced after the times are stored, so the sleep is not counted as frame cost.
    if (!config_.headless) PaceFrame();
}

template <class F>
void Engine::ForEachSubsystem(F&& f) {
    // By index: a hook may add a subsystem (it joins from the next hook on).
    for (size_t i = 0; i < subsystems_.size(); ++i) {
        // Refers to the subsystem itself, not its slot in the vector, so it stays valid if the
        // hook makes the vector grow.
        Subsystem& s = *subsystems_[i];
        Enter(s.framePart());
        f(s);
    }
}

// Books the time since lapStart_ to the part that is ending: going from Update to Other adds to
// Update.
void Engine::Enter(FramePart part) {
    if (!timing_ || part == part_) return;  // one clock read per change of part
    const auto now = std::chrono::steady_clock::now();
    frameTimes_[part_] += std::chrono::duration<float, std::milli>(now - lapStart_).count();
    lapStart_ = now;
    part_ = part;
}

// Turning it on again while recording keeps the frames gathered so far.
void Engine::RecordFrameTimes(bool on) {
    if (!on) {
        recorder_.reset();
    } else if (!recorder_) {
        recorder_ = std::make_unique<FrameTimeRecorder>();
    }
}

void Engine::PaceFrame() {
    // A rate of 0 or less means no limit. At 60 a frame gets 16666 microseconds, so one that took
    // 10000 sleeps for 6666.
    if (time_.targetFrameRate <= 0) return;
    const uint64_t frameMicros = 1000000ull / static_cast<uint64_t>(time_.targetFrameRate);
    const uint64_t spent = NowMicros() - lastTicks_;
    if (spent < frameMicros)
        std::this_thread::sleep_for(std::chrono::microseconds(frameMicros - spent));
}

void Engine::RunFrames(int frames) {
    for (int i = 0; i < frames && !quit_; ++i) Step();
}

void Engine::RunSeconds(float seconds) {  // frames of headlessFrameTime, windowed too
    // Adding a half rounds to the nearest frame: 0.04 s at 1/60 is 2.4, so 2 frames. Plain
    // truncation would lose a frame whenever the quotient landed just under a whole number.
    RunFrames(static_cast<int>(seconds / config_.headlessFrameTime + 0.5f));
}

bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !quit_; ++i) {
        // Tested before each step, so a condition that already holds costs no frame; the test
        // after the loop covers the last step and a quit.
        if (done()) return true;
        Step();
    }
    return done();
}

void Engine::Run() {
    while (!quit_) Step();
}

void Engine::SetApplicationPaused(bool paused) {
    world_->SendApplicationPause(paused);
}

// Time facade ------------------------------------------------------------------

TimeState& Time::State() {
    // Every Time function comes through here, so calling one without a live engine aborts.
    return Engine::Current().time();
}
float Time::time() {
    // A float gets coarser as it grows: from 65536 s on it moves in steps of 1/128 s. timeAsDouble
    // skips this cast.
    return static_cast<float>(State().time);
}
float Time::unscaledTime() {
    return static_cast<float>(State().unscaledTime);
}
double Time::timeAsDouble() {
    return State().time;
}
double Time::unscaledTimeAsDouble() {
    return State().unscaledTime;
}
float Time::deltaTime() {
    return State().inFixedStep ? State().fixedDeltaTime : State().deltaTime;
}
float Time::unscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return State().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float s) {
    // The floor keeps the step above zero, which Step divides by and needs in order to run fixed
    // steps at all.
    State().fixedDeltaTime = std::max(0.0001f, s);
}
float Time::fixedTime() {
    return static_cast<float>(State().fixedTime);
}
float Time::timeScale() {
    return State().timeScale;
}
void Time::SetTimeScale(float scale) {
    // Negative scales become 0, so scaled time can stop but not run backwards.
    State().timeScale = std::max(0.f, scale);
}
int64_t Time::frameCount() {
    return State().frameCount;
}
int Time::targetFrameRate() {
    return State().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    State().targetFrameRate = fps;
}
bool Time::vSync() {
    return State().vSync;
}
void Time::SetVSync(bool on) {
    State().vSync = on;
}

}  // namespace engine
