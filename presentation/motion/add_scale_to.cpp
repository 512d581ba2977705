/*
 * Each activation restarts a scale blend, which a routine advances once per frame.
 */
#include "presentation/motion/add_scale_to.h"

#include <glm/common.hpp>

#include "engine/core/transform.h"
#include "presentation/motion/motion_time.h"

namespace gameplay {

void AddScaleTo::OnEnable() {
    routine_ = StartRoutine(Scale());
}

void AddScaleTo::OnDisable() {
    StopRoutine(routine_);
    routine_ = 0;
}

engine::Routine AddScaleTo::Scale() {
    // Zero scale hides the object through the delay, until the loop writes the first blended
    // scale.
    transform().SetLocalScale(visibleOnStart ? from : glm::vec3(0.f));
    if (delay > 0.f) co_await motion::Delay(delay, unscaledTime);
    for (float t = 0.f;;) {
        t += motion::FrameStep(unscaledTime);
        if (!loop && t >= time) {
            transform().SetLocalScale(to);
            co_return;
        }
        // When looping, t keeps growing: the scale reaches `to` at `time` and is back at `from` at
        // twice that. With a zero time, Ease returns 1 and the loop holds `to`.
        const float e =
            loop && time > 0.f ? (1.f - std::cos(t / time * 3.141f)) * 0.5f : motion::Ease(t, time);
        transform().SetLocalScale(glm::mix(from, to, e));
        co_await engine::NextFrame();
    }
}

}  // namespace gameplay
