// The battle camera on the engine's camera rig. One GameCameraManager per battle scene
// (GameCameraManager::Instance()); a second copy destroys itself.
//
//   group view    a virtual camera framing the target group: the stage (target 0, weight
//                 0.5) and the fighters the battle adds (human first, weight 1, radius 1);
//                 every frame the fighters' weights drop with distance from the centre
//   intro         a higher-priority camera that visits each fighter (0.8 s for the human,
//                 0.5 s for each other) and hands back to the group view with a blend
//   shake         the active virtual camera's noise gain, for a time: clash 0.3 s x 2,
//                 hit 0.1 s x 2 (x 4 critical), knock-out 0.7 s x 10; a new shake
//                 replaces a running one; the noise per unit of gain follows the hit
//                 feel (palette::Impact), gentler with reduced motion
#pragma once
#include <glm/vec3.hpp>

#include "engine/camera_rig/camera_brain.h"
#include "engine/camera_rig/camera_target_group.h"
#include "engine/camera_rig/virtual_camera.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class World;
}

namespace gameplay {

// Weights the rig's target group: the human's bonus, and less weight far from the centre
// so that a fighter flying off the stage does not drag the view after it.
class CameraTargetGroupControl final : public engine::Component {
  public:
    engine::Handle<engine::CameraTargetGroup> targetGroup;
    float m_P1WeightPlus = 0.f;      // extra weight of target 1 (the human)
    float m_CenterHalfWidth = 10.f;  // half width of the central zone
    float m_LimitTop = 10.f;         // above this height a target loses weight
    float m_LimitDown = -5.f;        // below this height a target loses weight

    void AddMember(engine::Transform& t, float weight, float radius);
    // Recomputes the weight of every target from index 1 on.
    void UpdatePlayersWeight();
    // The weight of target `index` (1 or more) at `position`, never below 0.
    float WeightAt(int index, const glm::vec3& position) const;

    void Awake() override;
    void LateUpdate() override;
};

// Shakes one virtual camera through its noise gain.
class CameraShake final : public engine::Component {
  public:
    engine::Handle<engine::VirtualCamera> _vcam;

    // Gain `amplitude` for `time` seconds (scaled), then 0; replaces a running shake.
    void Shake(float time, float amplitude);

    void Awake() override;

  private:
    engine::Routine Settle(float time);
    engine::RoutineId running_ = 0;
};

class GameCameraManager final : public engine::Component {
  public:
    static GameCameraManager* Instance() { return instance_.Get(); }

    engine::Handle<CameraTargetGroupControl> targetGroup;
    engine::Handle<engine::VirtualCamera> _VCamIntro;
    engine::Handle<gameplay::CameraShake> _shake;  // found on first use and kept
    engine::Handle<engine::CameraBrain> _brain;
    engine::Handle<engine::VirtualCamera> _VCamGroup;

    // The group view's noise per unit of gain, from the hit feel (a quarter with reduced
    // motion): an ordinary hit's shake moves the view by the feel's shake amplitude.
    struct NoiseProfile {
        float metresPerGain;
        float rollPerGain;
    };
    static NoiseProfile ShakeProfile(bool reducedMotion);

    static constexpr float kStageWeight = 0.5f;
    static constexpr float kFirstVisit = 0.8f;  // seconds on the human
    static constexpr float kNextVisit = 0.5f;   // seconds on each other fighter

    // Builds the battle camera rig: main camera with its brain, the group view with its
    // shake, the intro camera (inactive), the target group and this manager.
    static GameCameraManager& Create(engine::World& world);

    // Adds the stage as target 0 and starts listening for clashes, hits and knock-outs.
    // Called once by the battle set-up.
    void Init();
    // The intro routine (the battle starts it with the countdown); StartIntro runs it here.
    engine::Routine Intro();
    void StartIntro();
    bool isIntroRunning() const { return introRunning_; }
    // Shakes the rig's active virtual camera, when it has a CameraShake.
    void CameraShake(float time, float amplitude);

    void Awake() override;
    void OnDestroy() override;

  private:
    static inline engine::Handle<GameCameraManager> instance_;
    bool initialised_ = false;
    bool introRunning_ = false;
};

}  // namespace gameplay
