/*
 * Sets the starting alpha on activation, waits out the delay, then blends linearly frame by frame.
 */
#include "presentation/motion/add_image_fade_to.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/ui_image.h"
#include "presentation/motion/motion_time.h"

namespace gameplay {

void AddImageFadeTo::OnEnable() {
    routine_ = StartRoutine(Fade());
}

void AddImageFadeTo::OnDisable() {
    StopRoutine(routine_);
    routine_ = 0;
}

engine::Routine AddImageFadeTo::Fade() {
    // Held as a handle and tested again each frame, since the image may be destroyed while the
    // routine waits.
    engine::Handle<engine::UiImage> image = gameObject().GetComponent<engine::UiImage>();
    if (!image) co_return;
    image->color.a = from;
    if (delay > 0.f) co_await motion::Delay(delay, unscaledTime);
    for (float t = 0.f;;) {
        if (!image) co_return;
        t += motion::FrameStep(unscaledTime);
        // The clamp makes a long last frame land on `to`. Fading 1 to 0 over 0.1 s, t = 0.025
        // gives alpha 0.75.
        const float k = time > 0.f ? std::clamp(t / time, 0.f, 1.f) : 1.f;
        image->color.a = from + (to - from) * k;
        if (t >= time) co_return;
        co_await engine::NextFrame();
    }
}

}  // namespace gameplay
