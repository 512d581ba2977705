// CameraBrain: drives the Camera on its object from the virtual cameras (LateUpdate, so
// targets have moved for the frame). Each frame:
//   1. the live virtual camera with the highest priority is chosen (latest enabled on a tie)
//   2. every live virtual camera moves its state toward its framing
//   3. when the choice changed, a blend starts from the pose shown last frame to the new
//      camera, `defaultBlend` seconds long, easing in and out
//   4. the chosen camera's noise is added on top, and the pose and lens go to the Camera
// Without any live virtual camera the Camera is left as it is. Time is scaled time: the
// camera rests while the game is paused.
#pragma once
#include <vector>

#include "engine/camera_rig/virtual_camera.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

class Camera;

class CameraBrain final : public Component {
  public:
    float defaultBlend = 0.6f;  // seconds

    // The live virtual camera shown (or blended to) now; null when none.
    VirtualCamera* ActiveVirtualCamera() const { return active_.Get(); }
    bool IsBlending() const { return blendDuration_ > 0.f && blendTime_ < blendDuration_; }
    // The pose handed to the Camera last frame, noise excluded.
    const CameraState& output() const { return output_; }

    // The brain of the world's camera rig; null when there is none.
    static CameraBrain* Find(const World& world);
    // Virtual cameras announce themselves; also found by a scan when the brain wakes.
    void Register(VirtualCamera& vcam);

    void Awake() override;
    void LateUpdate() override;

  private:
    VirtualCamera* ChooseLive();

    std::vector<Handle<VirtualCamera>> cameras_;
    Handle<VirtualCamera> active_;
    CameraState output_;
    CameraState blendFrom_;
    float blendTime_ = 0.f;
    float blendDuration_ = 0.f;
    bool hasOutput_ = false;
    uint64_t serial_ = 0;
};

}  // namespace engine
