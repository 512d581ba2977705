/*
 * Works out the pose a virtual camera wants and eases its own state toward it. The framing comes
 * from the group's box first, then the followed transform, then the held framing or the object's
 * own transform. Enabling requests a snap, so the next update takes the wanted pose at once
 * instead of gliding from an old one. It also registers with the brain, which calls UpdateState
 * each frame.
 */
#include "engine/camera_rig/virtual_camera.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

#include "engine/camera_rig/camera_brain.h"
#include "engine/core/game_object.h"

namespace engine {

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    CameraState s;
    s.position = glm::mix(a.position, b.position, t);
    s.rotation = glm::slerp(a.rotation, b.rotation, t);
    s.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t;
    return s;
}

CameraState VirtualCamera::DesiredState(float aspect) const {
    CameraState s;
    s.fieldOfView = fieldOfView;
    s.rotation = glm::quat(1.f, 0.f, 0.f, 0.f);  // looking along +z at the play plane
    const CameraTargetGroup* g = group.Get();
    const std::optional<Bounds> box = g ? g->WeightedBounds() : std::nullopt;
    if (box) {
        // Back off until the box, padded, fits both the height and the width of the view.
        const float safeAspect = aspect > 0.f ? aspect : 1.f;
        // Extents are half sizes. For extents of 4 by 1 and aspect 2, the width needs 4 / 2 = 2,
        // more than the height's 1; padding of 0.25 makes it 2.5, and a 90 degree view then backs
        // off 2.5.
        const float halfHeight =
            std::max(box->extents.y, box->extents.x / safeAspect) * (1.f + groupPadding);
        // The clamp keeps the tangent positive and finite for the division below.
        const float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 1.f, 179.f)) * 0.5f);
        const float d = std::clamp(halfHeight / tanHalf, minDistance, maxDistance);
        s.position = glm::vec3(box->center.x, box->center.y, box->center.z - d) + offset;
    } else if (const Transform* t = follow.Get()) {
        s.position = t->position() + glm::vec3(0.f, 0.f, -distance) + offset;
    } else if (g && state_.fieldOfView > 0.f && !snapPending_) {
        s.position = state_.position;  // an empty group holds the last framing
    } else {
        // An empty group also ends up here before its first update after enabling, when state_
        // holds no current framing.
        s.position = transform().position();
        s.rotation = transform().rotation();
    }
    return s;
}

void VirtualCamera::UpdateState(float dt, float aspect) {
    const CameraState want = DesiredState(aspect);
    // Advanced before the early return, so the shake keeps moving when damping is off.
    noiseTime_ += dt;
    if (snapPending_ || damping <= 0.f) {
        state_ = want;
        snapPending_ = false;
        return;
    }
    // 99 % of the gap closed in `damping` seconds, whatever the frame rate.
    const float k = 1.f - std::exp(-4.6f * std::max(dt, 0.f) / damping);
    // With damping 0.5 and a step of 0.1 s, k = 1 - exp(-0.92), about 0.6. A step of 0 gives k = 0
    // and leaves the state where it is.
    state_ = CameraState::Lerp(state_, want, k);
}

void VirtualCamera::OnEnable() {
    snapPending_ = true;
    if (CameraBrain* brain = CameraBrain::Find(world())) brain->Register(*this);
}

}  // namespace engine
