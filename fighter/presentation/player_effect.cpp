/*
 * Switches a fighter's visual effects on and off in answer to the events of the Player on the same
 * object. Awake makes the effects attached to the fighter; Start finds the Player, subscribes to
 * its events, then makes the hit and landing effects and tints the trail and smoke with the
 * fighter's colour. OnDestroy drops the subscriptions again. Effects are reached through handles
 * tested at each use, so one that is gone is skipped.
 */
#include "fighter/presentation/player_effect.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "fighter/player.h"
#include "fighter/player_state.h"
#include "fighter/presentation/fighter_effects.h"
#include "fighter/presentation/fighter_listeners.h"

namespace gameplay {

void PlayerEffect::Awake() {
    engine::World& w = world();
    // Each effect is built only when its handle is empty, so one assigned beforehand is kept.
    if (!_dash) _dash = &effects::DashTrail(w, transform());
    if (!_smokeTrail)
        _smokeTrail = effects::KnockSmoke(w, transform()).GetComponent<engine::ParticleSystem>();
    if (!_attackCharging) _attackCharging = &effects::AimCharge(w, transform());
}

void PlayerEffect::Start() {
    // Without a Player nothing is subscribed and _player stays empty, which turns OnDestroy and
    // ShowHit into no-ops.
    Player* p = gameObject().GetComponent<Player>();
    if (!p) {
        engine::log::Warning("No Player Component");
        return;
    }
    _player = p;
    if (engine::GameObject* d = _dash.Get()) d->SetActive(false);
    if (engine::ParticleSystem* s = _smokeTrail.Get()) s->Stop();

    // Passed with each subscription as its owner; OnDestroy hands the same object to
    // DropFighterListeners. The lambdas capture this, so they must not outlive the component.
    const engine::Object* me = this;
    p->event_AimingStart.Subscribe(
        [this] {
            if (auto* o = _attackCharging.Get()) o->SetActive(true);
        },
        me);
    p->event_AimingEnd.Subscribe(
        [this] {
            if (auto* o = _attackCharging.Get()) o->SetActive(false);
        },
        me);
    p->event_DashStart.Subscribe(
        [this] {
            if (auto* o = _dash.Get()) o->SetActive(true);
        },
        me);
    p->event_DashEnd.Subscribe(
        [this] {
            if (auto* o = _dash.Get()) o->SetActive(false);
        },
        me);
    p->event_KnockStart.Subscribe(
        [this] {
            if (auto* s = _smokeTrail.Get()) s->Play();
        },
        me);
    p->event_KnockEnd.Subscribe(
        [this] {
            if (auto* s = _smokeTrail.Get()) s->Stop();
        },
        me);
    // Going out ends charge, trail and smoke together, without waiting for their own end events.
    p->event_OnOut.Subscribe([this] { StopAll(); }, me);
    p->event_EnterGround.Subscribe(
        [this](glm::vec3 at) {
            if (auto* o = _enterGround.Get()) {
                o->transform().SetPosition(at);
                Restart(o);
            }
        },
        me);
    p->event_AttackHitTarget.Subscribe([this](glm::vec3 at) { ShowHit(at); }, me);

    // These are created in the world rather than under this transform, so the handlers place them
    // at the spot they are given.
    engine::World& w = world();
    _attackHit = &effects::HitSpark(w, false);
    _attackHitMore = &effects::HitSpark(w, true);
    _enterGround = &effects::LandingPuff(w);

    const glm::vec4 c = p->color();
    if (auto* d = _dash.Get()) effects::TintTrail(*d, c);
    if (auto* s = _smokeTrail.Get()) s->startColor = c;
}

void PlayerEffect::OnDestroy() {
    Player* p = _player.Get();
    if (!p) return;
    DropFighterListeners(*p, this);
}

void PlayerEffect::StopAll() {
    if (auto* o = _attackCharging.Get()) o->SetActive(false);
    if (auto* o = _dash.Get()) o->SetActive(false);
    if (auto* s = _smokeTrail.Get()) s->Stop();
}

void PlayerEffect::Restart(engine::GameObject* effect) {
    if (!effect) return;
    // An effect still active from the previous hit would see no change from SetActive(true) alone;
    // going through inactive makes it start over.
    effect->SetActive(false);
    effect->SetActive(true);
}

void PlayerEffect::ShowHit(const glm::vec3& position) {
    Player* p = _player.Get();
    if (!p) return;
    const PlayerState& s = p->state();
    const bool strong = s.exChargTimes > kStrongChargeTime;
    engine::GameObject* hit = strong ? _attackHitMore.Get() : _attackHit.Get();
    if (!hit) return;
    // The same spark object serves one hit after another, so the scale is written back to 1 for an
    // ordinary hit; otherwise it would keep the 2 of an earlier critical one.
    if (!strong) hit->transform().SetLocalScale(glm::vec3(s.attackInfo.critical ? 2.f : 1.f));
    Restart(hit);
    const glm::vec3 d = s.attackInfo.direction;
    // Normalizing a zero vector gives NaN. Below a length of about 0.0001 the spark keeps the
    // rotation it had.
    if (d.x * d.x + d.y * d.y + d.z * d.z > 1e-8f) {
        // Sparks fly out along the attack.
        const glm::vec3 f = glm::normalize(d);
        // The look rotation needs an up vector that is not parallel to f. Within about 8 degrees
        // of vertical, such as f = (0, 1, 0), the x axis is used instead of y.
        const glm::vec3 up =
            std::abs(f.y) > 0.99f ? glm::vec3(1.f, 0.f, 0.f) : glm::vec3(0.f, 1.f, 0.f);
        hit->transform().SetRotation(glm::quatLookAtLH(f, up));
    }
    hit->transform().SetPosition(position);
}

engine::Routine PlayerEffect::StopTime() {
    const float before = engine::Time::timeScale();
    engine::Time::SetTimeScale(kStopTimeScale);
    // Waits in real time because the scale is already lowered: 0.2 scaled seconds at a scale of
    // 0.5 would last 0.4 real seconds.
    co_await engine::WaitForSecondsRealtime(kStopSeconds);
    engine::Time::SetTimeScale(before);
}

}  // namespace gameplay
