#include "battle/game_camera_manager.h"

#include <cmath>

#include "battle/game_stage.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "fighter/damage.h"
#include "fighter/player_event.h"
#include "presentation/accessibility.h"
#include "presentation/palette.h"

namespace gameplay {
namespace {

// Shake reactions: seconds and noise gain.
constexpr float kClashTime = 0.3f, kClashGain = 2.f;
// The critical gain must stay exactly twice the ordinary one, or the static_assert in ShakeProfile
// stops the build.
constexpr float kHitTime = 0.1f, kHitGain = 2.f, kCriticalGain = 4.f;
constexpr float kOutTime = 0.7f, kOutGain = 10.f;

constexpr float kStageRadius = 1.f;
constexpr float kFullRollPerGain = 0.15f;  // degrees of roll per unit of gain

}  // namespace

// CameraTargetGroupControl ----------------------------------------------------------------

void CameraTargetGroupControl::Awake() {
    // A group set beforehand is kept. Create reads this handle straight after adding the
    // component, to point the group view at it.
    if (!targetGroup) {
        engine::CameraTargetGroup* g = gameObject().GetComponent<engine::CameraTargetGroup>();
        targetGroup = g ? g : &gameObject().AddComponent<engine::CameraTargetGroup>();
    }
}

void CameraTargetGroupControl::AddMember(engine::Transform& t, float weight, float radius) {
    if (engine::CameraTargetGroup* g = targetGroup.Get()) g->AddMember(t, weight, radius);
}

// The sides are tested before the height, so a target past the side limit is judged by x alone.
// With the default limits, x = 15 gives 1 - 15 * 0.6 / 10 = 0.1, and y = 15 gives the same.
float CameraTargetGroupControl::WeightAt(int index, const glm::vec3& p) const {
    float w = 1.f + (index == 1 ? m_P1WeightPlus : 0.f);
    if (p.x > m_CenterHalfWidth || p.x < -m_CenterHalfWidth)
        w -= std::abs(p.x * 0.6f / m_CenterHalfWidth);
    else if (p.y > m_LimitTop)
        w += (-0.6f * p.y) / m_LimitTop;
    else if (p.y < m_LimitDown)
        w += (-0.6f * p.y) / m_LimitDown;
    // Far targets would go negative without this: x = 20 gives -0.2, which becomes 0.
    return w > 0.f ? w : 0.f;
}

void CameraTargetGroupControl::UpdatePlayersWeight() {
    engine::CameraTargetGroup* g = targetGroup.Get();
    if (!g) return;
    // Target 0 is left out and keeps the weight it was added with. For the others, the weight
    // passed to AddMember lasts only until this runs.
    for (size_t i = 1; i < g->targets.size(); ++i)
        if (const engine::Transform* t = g->targets[i].target.Get())
            g->targets[i].weight = WeightAt(static_cast<int>(i), t->position());
}

void CameraTargetGroupControl::LateUpdate() {
    UpdatePlayersWeight();
}

// CameraShake -----------------------------------------------------------------------------

void CameraShake::Awake() {
    if (!_vcam) _vcam = gameObject().GetComponent<engine::VirtualCamera>();
}

void CameraShake::Shake(float time, float amplitude) {
    // The old Settle has to stop first, or its earlier end would zero the new gain: a 0.1 s hit
    // would cut short a 0.7 s knock-out that follows it.
    StopRoutine(running_);
    running_ = 0;
    engine::VirtualCamera* v = _vcam.Get();
    if (!v) return;
    v->noise.amplitudeGain = amplitude;
    running_ = StartRoutine(Settle(time));
}

engine::Routine CameraShake::Settle(float time) {
    co_await engine::WaitForSeconds(time);
    // The camera is looked up again because it may have gone during the wait.
    if (engine::VirtualCamera* v = _vcam.Get()) v->noise.amplitudeGain = 0.f;
    running_ = 0;
}

// GameCameraManager -----------------------------------------------------------------------

GameCameraManager::NoiseProfile GameCameraManager::ShakeProfile(bool reducedMotion) {
    // A critical hit's gain moves the view by the hit feel's critical shake (an ordinary
    // hit's, at half the gain, by its ordinary one); the rest scale with it.
    static_assert(kCriticalGain == 2.f * kHitGain);
    const palette::ImpactFeel& feel = palette::Impact(reducedMotion);
    // The roll is scaled by the same ratio as the movement. Without reduced motion the ratio is 1,
    // so a knock-out of gain 10 rolls by 1.5 degrees and moves the view by 2.5 times the critical
    // shake.
    const float share = feel.shakeCritical / palette::Impact(false).shakeCritical;
    return {feel.shakeCritical / kCriticalGain, kFullRollPerGain * share};
}

GameCameraManager& GameCameraManager::Create(engine::World& w) {
    // The group's weights are set before the brain frames them: it is created first.
    engine::GameObject& groupObject = w.CreateObject("TargetGroup");
    auto& control = groupObject.AddComponent<CameraTargetGroupControl>();

    engine::GameObject& cam = w.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0.f, 3.f, -30.f});
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.fieldOfView = 40.f;
    camera.farClipPlane = 300.f;
    auto& brain = cam.AddComponent<engine::CameraBrain>();
    brain.defaultBlend = 0.6f;

    engine::GameObject& groupCam = w.CreateObject("CM vcam Group");
    auto& group = groupCam.AddComponent<engine::VirtualCamera>();
    // The intro camera's 20 outranks this 10 while its object is active. Switching that object off
    // is what gives the view back.
    group.priority = 10;
    group.group = control.targetGroup;
    group.fieldOfView = 40.f;
    group.minDistance = 16.f;
    group.maxDistance = 70.f;
    group.groupPadding = 0.35f;
    group.offset = {0.f, 0.3f, 0.f};  // a little above the box centre: more sky than void
    group.damping = 0.4f;
    // The setting is read once, while the rig is built.
    const NoiseProfile profile = ShakeProfile(Accessibility::reducedMotion());
    group.noise.positionAmplitude = {profile.metresPerGain, profile.metresPerGain, 0.f};
    group.noise.rollAmplitude = profile.rollPerGain;
    group.noise.frequency = 12.f;
    auto& shake = groupCam.AddComponent<gameplay::CameraShake>();
    shake._vcam = &group;

    engine::GameObject& introCam = w.CreateObject("CM vcam Intro");
    introCam.SetActive(false);
    auto& intro = introCam.AddComponent<engine::VirtualCamera>();
    intro.priority = 20;
    intro.fieldOfView = 35.f;
    intro.distance = 10.f;
    intro.offset = {0.f, 1.2f, 0.f};
    intro.damping = 0.25f;

    engine::GameObject& managerObject = w.CreateObject("GameCameraManager");
    auto& manager = managerObject.AddComponent<GameCameraManager>();
    manager.targetGroup = &control;
    manager._VCamIntro = &intro;
    manager._VCamGroup = &group;
    manager._brain = &brain;
    return manager;
}

void GameCameraManager::Awake() {
    if (GameCameraManager* live = Instance(); live && live != this) {
        engine::log::Warning("[camera] a second GameCameraManager removes itself");
        world().Destroy(gameObject());
        return;
    }
    instance_ = this;
}

void GameCameraManager::OnDestroy() {
    // Hit events outlive the battle scene; the camera's listeners must not.
    PlayerEvent::AttackCrash.UnsubscribeOwner(this);
    PlayerEvent::OnOut.UnsubscribeOwner(this);
    IDamage::onGotDamage.UnsubscribeOwner(this);
    // A duplicate that destroys itself also comes through here and must not clear the live
    // manager's handle.
    if (Instance() == this) instance_.Reset();
}

void GameCameraManager::Init() {
    // A second pass would add the stage again, at an index weighted as a fighter, and would make
    // each event shake twice.
    if (initialised_) {
        engine::log::Warning("[camera] Init called twice: ignored");
        return;
    }
    initialised_ = true;
    CameraTargetGroupControl* control = targetGroup.Get();
    if (!control) {
        engine::log::Warning("[camera] no target group: the camera frames nothing");
    } else if (GameStage* stage = GameStage::Instance()) {
        control->AddMember(stage->transform(), kStageWeight, kStageRadius);
    } else {
        // The fighters' weights are kept by index from 1: something must be target 0.
        engine::log::Warning("[camera] no stage: the camera's own object stands in for it");
        control->AddMember(transform(), kStageWeight, kStageRadius);
    }
    // The listeners hold a handle, not a bare pointer, so a late event finds null instead of a
    // dead manager. The owner argument is the key that OnDestroy unsubscribes by.
    engine::Handle<GameCameraManager> self(this);
    PlayerEvent::AttackCrash.Subscribe(
        [self] {
            if (GameCameraManager* m = self.Get()) m->CameraShake(kClashTime, kClashGain);
        },
        this);
    IDamage::onGotDamage.Subscribe(
        [self](glm::vec3, float, bool critical) {
            if (GameCameraManager* m = self.Get())
                m->CameraShake(kHitTime, critical ? kCriticalGain : kHitGain);
        },
        this);
    PlayerEvent::OnOut.Subscribe(
        [self] {
            if (GameCameraManager* m = self.Get()) m->CameraShake(kOutTime, kOutGain);
        },
        this);
}

engine::Routine GameCameraManager::Intro() {
    engine::VirtualCamera* intro = _VCamIntro.Get();
    const CameraTargetGroupControl* control = targetGroup.Get();
    const engine::CameraTargetGroup* group = control ? control->targetGroup.Get() : nullptr;
    if (!intro || !group) co_return;
    introRunning_ = true;
    intro->gameObject().SetActive(true);
    // The count is fixed here, so a fighter added during the intro is not visited. The stage and
    // four fighters take 0.8 + 3 * 0.5 = 2.3 s.
    const size_t n = group->targets.size();
    for (size_t p = 1; p < n; ++p) {
        // Looked up again on each pass, since the camera can be destroyed during the wait.
        if ((intro = _VCamIntro.Get()) == nullptr) break;
        intro->Follow(group->targets[p].target.Get());
        co_await engine::WaitForSeconds(p == 1 ? kFirstVisit : kNextVisit);
        group = control ? control->targetGroup.Get() : nullptr;
        if (!group) break;
    }
    if ((intro = _VCamIntro.Get())) intro->gameObject().SetActive(false);
    introRunning_ = false;
}

void GameCameraManager::StartIntro() {
    StartRoutine(Intro());
}

void GameCameraManager::CameraShake(float time, float amplitude) {
    // The intro camera from Create carries no CameraShake, so a shake asked for while it is
    // active, before one has been found, is dropped and the search is repeated next time.
    if (!_shake) {
        const engine::CameraBrain* brain = _brain.Get();
        const engine::VirtualCamera* active = brain ? brain->ActiveVirtualCamera() : nullptr;
        if (!active) return;
        _shake = active->gameObject().GetComponent<gameplay::CameraShake>();
        if (!_shake) return;
    }
    _shake->Shake(time, amplitude);
}

}  // namespace gameplay
