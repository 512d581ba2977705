// FigureRig: a fighter's body built from meshes (cylinder limbs with round joints, a head,
// and each character's own parts: the ninja's mask and headband, the robot's boxy head,
// visor, chest and feet) on a hierarchy of joints, posed from a figure::Pose.
//
// Axes of the rig (the model's local space): y up, z towards the facing side, x the depth
// axis. The "near" limbs sit at +x, the camera's side while facing right; SetFacingSign
// swaps the near and far tints so the limb in front always reads brighter.
//
// Poses are targets: clips write them (SetTarget) and LateUpdate eases the joints towards
// them, so state changes blend over a few frames instead of snapping.
#pragma once
#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "fighter/presentation/figure_pose.h"

namespace engine {
class GameObject;
class MeshRenderer;
class Transform;
class World;
}  // namespace engine

namespace gameplay {

enum class FigureStyle { Stickman, Ninja, Robot };

class FigureRig final : public engine::Component {
  public:
    static constexpr float kHipHeight = 0.8f;   // metres above the feet at rest
    static constexpr float kFollowRate = 28.f;  // per second: how fast joints reach the target

    // Builds the body under `root` (whose object gets this component).
    static FigureRig& Build(engine::GameObject& root, FigureStyle style, int skin);

    FigureStyle style() const { return style_; }
    int skin() const { return skin_; }

    // Posing -----------------------------------------------------------------------------
    void SetTarget(const figure::Pose& pose) { target_ = pose; }
    const figure::Pose& target() const { return target_; }
    const figure::Pose& current() const { return current_; }
    // An extra tilt of the spine and head on top of the clip's pose (the aim's angle), eased
    // like the pose.
    void SetTilt(float spine, float neck) { tiltTarget_ = {spine, neck}; }
    void Snap();                 // joints jump to the target now
    void Follow(float seconds);  // eases towards the target by `seconds` and places the joints

    // Look -------------------------------------------------------------------------------
    // The team colour of the body parts (far limbs a shade darker).
    void SetBodyColor(const glm::vec4& color);
    glm::vec4 bodyColor() const;
    // Draws every body part with `material` on top (skins); none takes it off. A material
    // put in the torso's last slot from outside (god mode) is copied to the other parts
    // each frame, and taken off them when it leaves the torso.
    void SetBodyOverride(const engine::MaterialPtr& material);
    const engine::MaterialPtr& bodyOverride() const { return override_; }
    // Blends `flash` over the body colour by `amount` (0..1): hit flashes.
    void SetFlash(const glm::vec4& flash, float amount);
    void SetFacingSign(float sign);  // +1 facing right, -1 left
    engine::MeshRenderer* torsoRenderer() const;
    int partCount() const { return static_cast<int>(parts_.size()); }

    void LateUpdate() override;

  private:
    enum Joint {
        kBody,
        kSpine,
        kNeck,
        kShoulderNear,
        kElbowNear,
        kShoulderFar,
        kElbowFar,
        kHipNear,
        kKneeNear,
        kHipFar,
        kKneeFar,
        kTails,
        kJointCount
    };
    enum class Tint { Centre, Near, Far, Fixed };  // Centre: torso and head, always bright
    struct Part {
        engine::Handle<engine::MeshRenderer> renderer;
        Tint tint;
    };

    engine::Transform& MakeJoint(Joint j, engine::Transform& parent, glm::vec3 at);
    engine::MeshRenderer& AddMesh(engine::Transform& parent, const char* name, int primitive,
                                  glm::vec3 at, glm::vec3 scale, Tint tint,
                                  const engine::MaterialPtr& fixed = nullptr);
    void AddLimb(engine::Transform& joint, float length, float width, Tint tint, bool up);
    void BuildBody();
    void BuildHead(engine::Transform& neck);
    void ApplyPose();
    void MirrorTorso();
    void ApplyOverride(const engine::MaterialPtr& material, bool skipTorso);
    void RefreshMaterials();

    FigureStyle style_ = FigureStyle::Stickman;
    int skin_ = 0;
    std::array<engine::Handle<engine::Transform>, kJointCount> joints_{};
    std::vector<Part> parts_;
    engine::MaterialPtr centre_, near_, far_;
    engine::MaterialPtr override_;
    glm::vec4 color_{0.12f, 0.13f, 0.16f, 1.f};
    glm::vec4 flash_{1.f};
    float flashAmount_ = 0.f;
    float facing_ = 1.f;
    figure::Pose target_, current_;
    glm::vec2 tiltTarget_{0.f}, tilt_{0.f};
    engine::Handle<engine::MeshRenderer> torso_;
};

}  // namespace gameplay
