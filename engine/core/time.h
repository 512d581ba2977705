// Frame time. Scaled time stops at a time scale of 0, and so do fixed steps.
// Inside FixedUpdate, deltaTime() is the fixed step. Times are seconds.
#pragma once
#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0;          // scaled seconds since start
    double unscaledTime = 0;  // real (or, headless, simulated) seconds since start
    double fixedTime = 0;     // scaled time of the last fixed step
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;  // scaled seconds per fixed step
    float timeScale = 1;
    float maximumDeltaTime = 0.3333f;  // a long hitch runs at most this much scaled time
    int64_t frameCount = 0;
    int targetFrameRate = -1;  // -1: as fast as vsync allows
    bool vSync = true;
    bool inFixedStep = false;
    double accumulator = 0;
};

class Time {
  public:
    static float time();
    static float unscaledTime();
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float scale);  // negative values clamp to 0
    static int64_t frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool vSync();
    static void SetVSync(bool on);
    static TimeState& State();  // of the live engine
};

}  // namespace engine
