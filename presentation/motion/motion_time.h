// Shared by the motion helpers: the frame step and start delay in real or scaled time,
// and the eased blend (a smooth start and stop; 3.141 is the tuned constant).
#pragma once
#include <algorithm>
#include <cmath>

#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace gameplay::motion {

inline float FrameStep(bool unscaledTime) {
    return unscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
}

inline engine::WaitAwaiter Delay(float seconds, bool unscaledTime) {
    return unscaledTime ? engine::WaitForSecondsRealtime(seconds) : engine::WaitForSeconds(seconds);
}

// e(t) = (1 - cos(t / time * 3.141)) / 2, clamped to [0, 1]. Past `time` it follows the
// cosine back (looping helpers swing); callers clamp t when they stop.
inline float Ease(float t, float time) {
    if (!(time > 0.f)) return 1.f;
    return std::clamp((1.f - std::cos(t / time * 3.141f)) * 0.5f, 0.f, 1.f);
}

}  // namespace gameplay::motion
