/*
 * Turns by rate times frame step, so speed does not depend on frame rate; a zero step is skipped.
 */
#include "presentation/motion/add_rotation.h"

#include "engine/core/transform.h"
#include "presentation/motion/motion_time.h"

namespace gameplay {

void AddRotation::Update() {
    const float dt = motion::FrameStep(unscaledTime);
    if (dt > 0.f) transform().Rotate(rotation * dt);
}

}  // namespace gameplay
