/*
 * Repairs bad clip settings with a warning instead of failing, so the Animator can play the result
 * without checking it again. The duration is settled first, because the loop check and the event
 * clamping both depend on it.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

AnimationClipPtr AnimationClip::Make(std::string name, float duration, bool loop,
                                     PoseSampler sampler, std::vector<AnimationEvent> events) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    // Written as a negation so that NaN, which fails every comparison, is caught as well.
    if (!(duration >= 0.f) || std::isinf(duration)) {
        log::Warning("[animation] clip \"" + clip->name + "\": duration " +
                     std::to_string(duration) + " is not a length; using 0");
        duration = 0.f;
    }
    // The Animator divides by the duration when it walks the passes of a looping clip.
    if (loop && duration == 0.f) {
        log::Warning("[animation] clip \"" + clip->name + "\": a clip of length 0 cannot loop");
        loop = false;
    }
    clip->duration = duration;
    clip->loop = loop;
    clip->sampler = std::move(sampler);
    for (AnimationEvent& e : events) {
        if (!(e.time >= 0.f && e.time <= duration)) {
            log::Warning("[animation] clip \"" + clip->name + "\": event \"" + e.name + "\" at " +
                         std::to_string(e.time) + " s is outside the clip; clamped");
            e.time = std::isnan(e.time) ? 0.f : std::clamp(e.time, 0.f, duration);
        }
    }
    // Stable, so events at the same time fire in the order given.
    std::stable_sort(
        events.begin(), events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    clip->events = std::move(events);
    return clip;
}

}  // namespace engine
