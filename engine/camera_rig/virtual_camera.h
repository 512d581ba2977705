// VirtualCamera: a wish for where the real camera should be. The CameraBrain on the real
// camera follows the live virtual camera with the highest priority (the most recently
// enabled one on a tie) and blends when that changes. A virtual camera is live while it is
// enabled and its object active.
//
// Framing, in order of precedence:
//   group    frames every target of a CameraTargetGroup (their box plus `groupPadding`),
//            backing off along -z between minDistance and maxDistance
//   follow   keeps `distance` metres behind one transform along -z
//   neither  stays where its own transform is
// The view looks along +z (the side view of the x/y play plane), offset by `offset`.
// `damping` smooths the travel; a camera that has just gone live starts on its target.
#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/camera_rig/camera_noise.h"
#include "engine/camera_rig/camera_target_group.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

// A camera pose and lens: what virtual cameras produce and the brain blends.
struct CameraState {
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    float fieldOfView = 60.f;  // vertical, degrees

    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

class VirtualCamera final : public Component {
  public:
    // Selection ----------------------------------------------------------------
    int priority = 10;

    // Targets ------------------------------------------------------------------
    Handle<CameraTargetGroup> group;
    Handle<Transform> follow;
    void Follow(Transform* target) { follow = target; }

    // Lens and framing ---------------------------------------------------------
    float fieldOfView = 50.f;   // vertical, degrees
    float distance = 14.f;      // metres behind a followed target
    float minDistance = 8.f;    // metres, group framing
    float maxDistance = 60.f;   // metres, group framing
    float groupPadding = 0.2f;  // share of the view kept free around the group
    glm::vec3 offset{0.f};      // added to the framed point
    float damping = 0.35f;      // seconds to close 99 % of the gap; 0 snaps

    // Shake --------------------------------------------------------------------
    CameraNoise noise;
    double noiseTime() const { return noiseTime_; }

    // State --------------------------------------------------------------------
    // The pose this camera asks for, as of its last update.
    const CameraState& state() const { return state_; }
    // Where the framing wants the camera now, with no damping; `aspect` is width / height.
    CameraState DesiredState(float aspect) const;
    // Moves the state one frame of `dt` seconds toward the framing (the brain calls this).
    void UpdateState(float dt, float aspect);
    // Order in which live cameras went live, for priority ties (larger is later).
    uint64_t activationSerial() const { return activationSerial_; }

    void OnEnable() override;

  private:
    friend class CameraBrain;
    CameraState state_;
    bool snapPending_ = true;
    double noiseTime_ = 0;
    uint64_t activationSerial_ = 0;
};

}  // namespace engine
