/*
 * Builds a fighter's model and animates it from the fighter's events. Build creates the objects
 * and fills the handles; Start then looks for a Player above the model and subscribes to it. From
 * there the event handlers set animator flags and start states, while Update polls what has to be
 * followed each frame: ground contact, ledge release, aim tilt and the fading hit flash. Without a
 * Player the model just stands, but its public operations still work. Animator and rig are reached
 * through accessors that can return null, so callers check them.
 */
#include "fighter/presentation/player_character.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "fighter/player.h"
#include "fighter/presentation/fighter_listeners.h"
#include "fighter/presentation/figure_clips.h"
#include "fighter/presentation/player_animation_event.h"
#include "presentation/accessibility.h"
#include "presentation/palette.h"

namespace gameplay {

namespace {
constexpr float kDefaultShake = 0.1f;  // a camera at z = -20

// Attack picks and the aim shake draw from the same named stream as the fighter sounds, so adding
// or removing a draw shifts the values that follow.
engine::random::Stream& LookRandom() {
    return engine::random::Named(palette::kLookStream);
}
}  // namespace

// The names are hashed once here and have to match the states and parameters of the controller.
PlayerCharacter::PlayerCharacter()
    : anim_Idle(engine::Animator::StringToHash("Idle")),
      anim_OnDashing(engine::Animator::StringToHash("OnDashing")),
      anim_LedgeGrab(engine::Animator::StringToHash("LedgeGrab")),
      anim_Knock(engine::Animator::StringToHash("Knock")),
      param_IsGround(engine::Animator::StringToHash("IsGround")),
      param_IsAiming(engine::Animator::StringToHash("IsAiming")),
      param_IsKnocked(engine::Animator::StringToHash("IsKnocked")),
      param_IsDashing(engine::Animator::StringToHash("IsDashing")),
      param_IsLedgeGrab(engine::Animator::StringToHash("IsLedgeGrab")),
      param_IsShielding(engine::Animator::StringToHash("IsShielding")) {}

FigureStyle PlayerCharacter::StyleOf(const Character& character) {
    // The match is exact, including case: "ninja" would give the stick figure.
    if (character.name == "Ninja") return FigureStyle::Ninja;
    if (character.name == "Robot") return FigureStyle::Robot;
    return FigureStyle::Stickman;
}

engine::GameObject& PlayerCharacter::Build(engine::World& world, engine::Transform& parent,
                                           FigureStyle style, int skin) {
    engine::GameObject& root = world.CreateObject("character model", &parent);
    root.transform().SetLocalPosition(glm::vec3(0.f));
    root.transform().SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    engine::GameObject& figure = world.CreateObject("figure", &root.transform());
    FigureRig& rig = FigureRig::Build(figure, style, skin);
    auto& animator = figure.AddComponent<engine::Animator>(figure::Controller());
    figure.AddComponent<PlayerAnimationEvent>();
    auto& model = root.AddComponent<PlayerCharacter>();
    model._animator = &animator;
    model.rig_ = &rig;
    model.pAnimEvents = figure.GetComponent<PlayerAnimationEvent>();
    model.attackAnimations = figure::AttackClips();
    // Each model makes its own override, so the clips that PlayAttack and PlaySkill put into it
    // are not shared with other fighters.
    model.animatorOverride = std::make_shared<engine::AnimatorOverride>(figure::Controller());
    animator.SetOverride(model.animatorOverride);
    return root;
}

std::function<engine::GameObject*(engine::World&, const Character&, engine::Transform&)>
PlayerCharacter::Builder(int skin) {
    // The skin is captured by value, so the returned function can be called long after Builder has
    // returned.
    return [skin](engine::World& world, const Character& character, engine::Transform& parent) {
        return &Build(world, parent, StyleOf(character), skin);
    };
}

engine::Animator* PlayerCharacter::animator() {
    // The search runs again whenever the handle is empty, so a model put together without Build
    // also finds its animator.
    if (!_animator) _animator = gameObject().GetComponentInChildren<engine::Animator>(true);
    return _animator.Get();
}

FigureRig* PlayerCharacter::rig() {
    if (!rig_) rig_ = gameObject().GetComponentInChildren<FigureRig>(true);
    return rig_.Get();
}

engine::MeshRenderer* PlayerCharacter::materialRenderer() {
    FigureRig* r = rig();
    return r ? r->torsoRenderer() : nullptr;
}

void PlayerCharacter::SetColor(const glm::vec4& color) {
    if (FigureRig* r = rig()) r->SetBodyColor(color);
}

void PlayerCharacter::SetSkin(const engine::MaterialPtr& matSkin) {
    if (FigureRig* r = rig()) r->SetBodyOverride(matSkin);
}

float PlayerCharacter::AnimationSpeed() {
    engine::Animator* a = animator();
    return a ? a->speed() : 0.f;
}

void PlayerCharacter::SetAnimationSpeed(float speed) {
    if (engine::Animator* a = animator()) a->SetSpeed(speed);
}

void PlayerCharacter::PlayAttack() {
    engine::Animator* a = animator();
    if (!a || attackAnimations.empty()) return;
    // The index must stay below the list's size, so this relies on Range leaving out its upper end
    // for integers: three clips give 0, 1 or 2.
    const int pick = LookRandom().Range(0, static_cast<int>(attackAnimations.size()));
    // The clip goes into its slot before Play, so the state starts with the new one.
    if (animatorOverride) animatorOverride->Set("player_attack", attackAnimations[pick]);
    a->Play("Attack", 0.f);
}

void PlayerCharacter::PlaySkill(const engine::AnimationClipPtr& clip) {
    engine::Animator* a = animator();
    if (!a) return;
    if (animatorOverride) animatorOverride->Set("player_skill", clip);
    a->Play("Skill", 0.f);
}

void PlayerCharacter::IsGround(bool isGround) {
    if (engine::Animator* a = animator()) a->SetBool(param_IsGround, isGround);
}

// Turns the model about the vertical axis only. The height of `dir` is dropped and the rest scaled
// to length 1: (1, 0, 0) gives atan2(1, 0), a yaw of 90 degrees that turns +z to +x, and (-1, 0,
// 0) gives -90 degrees with facing sign -1. An x of exactly 0 counts as facing right.
void PlayerCharacter::FacingDirection(const glm::vec3& dir) {
    glm::vec3 f(dir.x, 0.f, dir.z);
    const float len = std::sqrt(f.x * f.x + f.z * f.z);
    // A zero or purely vertical direction has no heading, so the model keeps the one it has. The
    // negated test also rejects NaN.
    if (!(len > 1e-5f)) return;
    f /= len;
    transform().SetRotation(glm::angleAxis(std::atan2(f.x, f.z), glm::vec3(0.f, 1.f, 0.f)));
    if (FigureRig* r = rig()) r->SetFacingSign(f.x < 0.f ? -1.f : 1.f);
}

void PlayerCharacter::ResetAnimator() {
    engine::Animator* a = animator();
    if (!a) return;
    a->Play(anim_Idle, 0.f);
    // IsGround is left out because Update writes it from the fighter every frame.
    for (int p :
         {param_IsAiming, param_IsKnocked, param_IsLedgeGrab, param_IsShielding, param_IsDashing})
        a->SetBool(p, false);
}

void PlayerCharacter::Start() {
    // Read once, so a later change of the setting does not reach this model.
    reducedMotion_ = Accessibility::reducedMotion();
    const engine::Transform* parent = transform().parent();
    Player* p = parent ? parent->gameObject().GetComponentInParent<Player>() : nullptr;
    player = p;
    if (!p) {
        // A model on its own (the lobby's and stats screen's figure) stands on the floor.
        IsGround(true);
        return;
    }
    Subscribe(*p);
    // Only a "Stickman" is tinted by the fighter; every other character wears the team
    // colour on its limbs so four fighters still read apart.
    if (p->character() && StyleOf(*p->character()) != FigureStyle::Stickman && p->color().a > 0.f)
        SetColor(p->color());
    // The events report only changes, so the fighter's present facing and ground state are copied
    // here.
    FacingDirection(p->transform().forward());
    IsGround(p->IsGround());
}

void PlayerCharacter::Subscribe(Player& p) {
    // All listeners are registered under this component, which lets OnDestroy drop them together.
    // The handlers look the fighter up through the handle instead of capturing `p`.
    const engine::Object* me = this;
    p.event_AttackHitTarget.Subscribe([this](glm::vec3) { PlayAttack(); }, me);
    p.event_AimingStart.Subscribe(
        [this] {
            if (engine::Animator* a = animator()) a->SetBool(param_IsAiming, true);
            // A second start without an end in between would otherwise leave two shake loops
            // moving the model.
            StopRoutine(_aimShaking);
            _aimShaking = StartRoutine(AimShake());
        },
        me);
    p.event_AimingEnd.Subscribe(
        [this] {
            if (engine::Animator* a = animator()) a->SetBool(param_IsAiming, false);
            StopRoutine(_aimShaking);
            _aimShaking = 0;
        },
        me);
    p.event_DashStart.Subscribe(
        [this] {
            Player* pl = player.Get();
            if (pl) FacingDirection(pl->transform().forward());
            if (engine::Animator* a = animator()) {
                a->SetBool(param_IsDashing, true);
                a->Play(anim_OnDashing);
            }
        },
        me);
    p.event_DashEnd.Subscribe(
        [this] {
            engine::Animator* a = animator();
            Player* pl = player.Get();
            if (!a || !pl) return;
            a->SetBool(param_IsDashing, false);
            // Refreshed along with the dash flag, so the animator does not leave the dash with
            // last frame's ground state.
            a->SetBool(param_IsGround, pl->IsGround());
        },
        me);
    p.event_KnockStart.Subscribe(
        [this] {
            if (engine::Animator* a = animator()) {
                a->SetBool(param_IsKnocked, true);
                a->Play(anim_Knock, 0.f);
            }
            // Outside the animator check, so the hit shows even on a model without one.
            Flash();
        },
        me);
    p.event_KnockEnd.Subscribe(
        [this] {
            engine::Animator* a = animator();
            Player* pl = player.Get();
            if (!a || !pl) return;
            a->SetBool(param_IsKnocked, false);
            a->SetBool(param_IsGround, pl->IsGround());
        },
        me);
    p.event_LedgeGrab.Subscribe(
        [this] {
            // AimShake writes its offsets to this same local position, so the model is put back on
            // the fighter's origin for the grab.
            transform().SetLocalPosition(glm::vec3(0.f));
            if (Player* pl = player.Get()) FacingDirection(pl->transform().forward());
            if (engine::Animator* a = animator()) {
                a->SetBool(param_IsLedgeGrab, true);
                a->Play(anim_LedgeGrab);
            }
        },
        me);
    p.event_OnOut.Subscribe([this] { ResetAnimator(); }, me);
}

void PlayerCharacter::Update() {
    Player* p = player.Get();
    if (p) {
        if (engine::Animator* a = animator()) {
            a->SetBool(param_IsGround, p->IsGround());
            // Nothing announces letting go of a ledge: follow the fighter's own flag.
            if (!p->IsLedgeGrabbing() && a->GetBool(param_IsLedgeGrab))
                a->SetBool(param_IsLedgeGrab, false);
        }
        // While aiming the body leans into the aim: upright for a dash upwards, bent low
        // for one downwards.
        if (FigureRig* r = rig()) {
            const glm::vec3 aim = p->aimDir();
            const bool aiming = p->IsAiming() && (aim.x * aim.x + aim.y * aim.y) > 1e-4f;
            // The angle above the horizon, the same for left and right because x is taken
            // absolute. Aiming 45 degrees up gives 0.785, so the spine tilts by -0.353 and the
            // neck by -0.393; downwards the signs flip. When not aiming, or with an aim shorter
            // than 0.01, it is 0 and the rig eases back upright.
            const float up = aiming ? std::atan2(aim.y, std::abs(aim.x)) : 0.f;
            r->SetTilt(-0.45f * up, -0.5f * up);
        }
    }
    if (flashLeft_ > 0.f) {
        const palette::ImpactFeel& feel = palette::Impact(reducedMotion_);
        // The flash fades in a straight line: with half its time left it has half its strength.
        // Clamping at 0 makes the last SetFlash pass an amount of exactly 0, which clears the
        // colour.
        flashLeft_ = std::max(0.f, flashLeft_ - engine::Time::deltaTime());
        if (FigureRig* r = rig())
            r->SetFlash(feel.flashColor, feel.flashStrength * flashLeft_ / feel.flashSeconds);
    }
}

void PlayerCharacter::Flash() {
    // A new hit during a flash restarts it at full length and strength.
    flashLeft_ = palette::Impact(reducedMotion_).flashSeconds;
    const palette::ImpactFeel& feel = palette::Impact(reducedMotion_);
    if (FigureRig* r = rig()) r->SetFlash(feel.flashColor, feel.flashStrength);
}

engine::Routine PlayerCharacter::AimShake() {
    float s = kDefaultShake;
    if (const engine::Camera* cam = engine::Camera::main())
        s = cam->transform().position().z / -10.f * 0.05f;
    if (reducedMotion_) s *= 0.25f;
    for (;;) {
        Player* p = player.Get();
        // The loop also ends by itself when the fighter is gone or has stopped aiming, even if no
        // AimingEnd arrives.
        if (!p || !p->IsAiming()) co_return;
        if (p->IsAttackable()) {
            // On the ground the height stays 0, so the shake does not lift the feet off the floor
            // or sink them into it.
            const float y = p->IsGround() ? 0.f : LookRandom().Range(-s, s);
            transform().SetLocalPosition({LookRandom().Range(-s, s), y, LookRandom().Range(-s, s)});
        }
        // One offset per frame; without this wait the loop would never hand control back.
        co_await engine::NextFrame();
    }
}

void PlayerCharacter::OnDestroy() {
    Player* p = player.Get();
    // If the fighter went first, there are no events left to leave. Otherwise its listeners hold
    // this component's pointer and must go before it does.
    if (!p) return;
    DropFighterListeners(*p, this);
}

}  // namespace gameplay
