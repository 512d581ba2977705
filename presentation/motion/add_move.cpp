/*
 * Each activation records the resting position, derives both ends of the slide from it and starts
 * a routine that blends between them. OnDisable restores that position, so repeated activations do
 * not pile up offsets.
 */
#include "presentation/motion/add_move.h"

#include <glm/common.hpp>

#include "engine/core/transform.h"
#include "presentation/motion/motion_time.h"

namespace gameplay {

void AddMove::OnEnable() {
    _origPos = transform().localPosition();
    if (move == MoveType::To) {
        _stPos = _origPos;
        _enPos = _origPos + movePosition;
    } else {
        // Starts displaced and ends at rest: x = 10 with an offset of 5 slides from 15 to 10.
        _stPos = _origPos + movePosition;
        _enPos = _origPos;
    }
    routine_ = StartRoutine(Move());
}

void AddMove::OnDisable() {
    StopRoutine(routine_);
    routine_ = 0;
    transform().SetLocalPosition(_origPos);
}

engine::Routine AddMove::Move() {
    transform().SetLocalPosition(_stPos);
    if (delay > 0.f) co_await motion::Delay(delay, unscaledTime);
    for (float t = 0.f;;) {
        t += motion::FrameStep(unscaledTime);
        // Sets the end exactly, because the cosine turns back past `time`: at 1.5 times `time` it
        // would be about halfway.
        if (!loop && t >= time) {
            transform().SetLocalPosition(_enPos);
            co_return;
        }
        // Looping: the raw cosine keeps swinging, one way every `time` seconds.
        const float e =
            loop && time > 0.f ? (1.f - std::cos(t / time * 3.141f)) * 0.5f : motion::Ease(t, time);
        transform().SetLocalPosition(glm::mix(_stPos, _enPos, e));
        co_await engine::NextFrame();
    }
}

}  // namespace gameplay
