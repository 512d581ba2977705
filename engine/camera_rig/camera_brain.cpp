/*
 * Chooses one virtual camera per frame, updates all the enabled ones, and writes the resulting
 * pose to its own transform and to the Camera beside it. Virtual cameras are held by handle, so
 * one that is gone reads as null and is dropped at the next choice. The pose without shake is kept
 * from frame to frame as the starting point for the next blend.
 */
#include "engine/camera_rig/camera_brain.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace engine {

CameraBrain* CameraBrain::Find(const World& world) {
    return world.FindObjectOfType<CameraBrain>();
}

void CameraBrain::Register(VirtualCamera& vcam) {
    // The serial is renewed even for a camera already listed, so enabling it again wins ties: with
    // A at 1 and B at 2, A comes back as 3 and beats B at equal priority.
    vcam.activationSerial_ = ++serial_;
    for (const Handle<VirtualCamera>& h : cameras_)
        if (h.Get() == &vcam) return;
    cameras_.emplace_back(&vcam);
}

void CameraBrain::Awake() {
    // A virtual camera's OnEnable registers only if it finds a brain, so those enabled earlier are
    // picked up here.
    for (VirtualCamera* vcam : world().FindObjectsOfType<VirtualCamera>(true)) Register(*vcam);
}

VirtualCamera* CameraBrain::ChooseLive() {
    VirtualCamera* best = nullptr;
    bool dead = false;
    for (const Handle<VirtualCamera>& h : cameras_) {
        VirtualCamera* v = h.Get();
        if (!v) {
            dead = true;
            continue;
        }
        if (!v->isActiveAndEnabled()) continue;
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->activationSerial_ > best->activationSerial_))
            best = v;
    }
    // Done after the loop, because erasing inside it would invalidate its iterators.
    if (dead) std::erase_if(cameras_, [](const Handle<VirtualCamera>& h) { return !h.Get(); });
    return best;
}

void CameraBrain::LateUpdate() {
    VirtualCamera* best = ChooseLive();
    if (!best) {
        // output_ and hasOutput_ stay set, so the next live camera blends from the last pose
        // shown.
        active_.Reset();
        return;
    }
    Camera* camera = gameObject().GetComponent<Camera>();
    const float aspect = camera ? camera->aspect() : 16.f / 9.f;
    const float dt = Time::deltaTime();
    // Cameras that are not shown are updated too, so a later blend heads for a current framing.
    // This must come before best->state() is read below.
    for (const Handle<VirtualCamera>& h : cameras_)
        if (VirtualCamera* v = h.Get(); v && v->isActiveAndEnabled()) v->UpdateState(dt, aspect);

    if (best != active_.Get()) {
        if (hasOutput_ && defaultBlend > 0.f) {
            // output_ may itself be halfway through a blend; starting from it avoids a jump when
            // the choice changes again.
            blendFrom_ = output_;
            blendTime_ = 0.f;
            blendDuration_ = defaultBlend;
        } else {
            blendDuration_ = 0.f;
        }
        active_ = best;
    } else if (IsBlending()) {
        blendTime_ += dt;
    }

    if (IsBlending()) {
        // With a 0.6 s blend, 0.15 s in gives t = 0.25, which the easing turns into about 0.16.
        // The target state is read live, so the blend follows a moving camera.
        const float t = std::clamp(blendTime_ / blendDuration_, 0.f, 1.f);
        output_ = CameraState::Lerp(blendFrom_, best->state(), t * t * (3.f - 2.f * t));
    } else {
        output_ = best->state();
    }
    hasOutput_ = true;

    const CameraNoise::Sample shake = best->noise.Evaluate(best->noiseTime());
    Transform& t = transform();
    // The shake is turned into the camera's axes and left out of output_, so it cannot build up or
    // leak into a blend.
    t.SetPosition(output_.position + output_.rotation * shake.position);
    t.SetRotation(output_.rotation * shake.rotation);
    if (camera) camera->fieldOfView = output_.fieldOfView;
}

}  // namespace engine
