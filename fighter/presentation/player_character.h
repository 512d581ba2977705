// PlayerCharacter: the fighter's animated model. It follows the fighter's events with the
// shared state machine (figure_clips.h) on a mesh-built figure (FigureRig), takes the
// fighter's colour, flashes when hit and shakes while aiming.
//
// Objects: the model root (this component, a child of the fighter) and its child "figure"
// (Animator, FigureRig, PlayerAnimationEvent).
#pragma once
#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_override.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "fighter/player_model.h"
#include "fighter/presentation/figure_rig.h"
#include "progression/character.h"

namespace engine {
class Animator;
class GameObject;
class World;
}  // namespace engine

namespace gameplay {

class Player;
class PlayerAnimationEvent;

class PlayerCharacter final : public engine::Component, public IPlayerModel {
  public:
    // Building --------------------------------------------------------------------------
    // The figure style of a character record by its name ("Ninja", "Robot"; anything else
    // is the stick figure).
    static FigureStyle StyleOf(const Character& character);
    // Builds a model under `parent` and returns its root object.
    static engine::GameObject& Build(engine::World& world, engine::Transform& parent,
                                     FigureStyle style, int skin = 0);
    // For Player::m_ModelBuilder: builds the character's model with skin `skin`.
    static std::function<engine::GameObject*(engine::World&, const Character&, engine::Transform&)>
    Builder(int skin = 0);

    // Fields ----------------------------------------------------------------------------
    engine::Handle<Player> player;  // found among the parents on the first frame
    engine::Handle<PlayerAnimationEvent> pAnimEvents;
    std::vector<engine::AnimationClipPtr> attackAnimations;
    const int32_t anim_Idle, anim_OnDashing, anim_LedgeGrab, anim_Knock;
    const int32_t param_IsGround, param_IsAiming, param_IsKnocked, param_IsDashing,
        param_IsLedgeGrab, param_IsShielding;
    std::shared_ptr<engine::AnimatorOverride> animatorOverride;

    PlayerCharacter();

    engine::Animator* animator();  // found among the model's children at first use
    FigureRig* rig();
    engine::MeshRenderer* m_renderer() { return materialRenderer(); }

    // Operations ------------------------------------------------------------------------
    void SetColor(const glm::vec4& color) override;  // "_BaseColor" of the body
    void SetSkin(const engine::MaterialPtr& matSkin);
    float AnimationSpeed();
    void SetAnimationSpeed(float speed) override;
    void PlayAttack();  // a random clip of attackAnimations in "player_attack", then "Attack"
    void PlaySkill(const engine::AnimationClipPtr& clip);  // into "player_skill", then "Skill"
    void IsGround(bool isGround);
    void FacingDirection(const glm::vec3& dir);
    void ResetAnimator();  // "Idle" from its start, every flag but IsGround cleared

    // IPlayerModel
    engine::Transform& modelTransform() override { return transform(); }
    void SetForward(const glm::vec3& forward) override { FacingDirection(forward); }
    engine::MeshRenderer* materialRenderer() override;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Subscribe(Player& p);
    void Flash();
    engine::Routine AimShake();

    engine::Handle<engine::Animator> _animator;
    engine::Handle<FigureRig> rig_;
    engine::RoutineId _aimShaking = 0;
    float flashLeft_ = 0.f;
    bool reducedMotion_ = false;
};

}  // namespace gameplay
