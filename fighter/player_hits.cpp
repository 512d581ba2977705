// Player: attacks, hits taken, knock-back, the knocked state, blow-out and hit stop.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "fighter/battle_rules.h"
#include "fighter/player.h"
#include "fighter/player_event.h"
#include "fighter/player_model.h"
#include "fighter/player_skill_link.h"
#include "fighter/player_state.h"
#include "fighter/player_utils.h"
#include "presentation/palette.h"

namespace gameplay {

namespace {

// Runs both sides of a fighter's hit: the attacker's recoil, combo and cooldowns, and the victim's
// damage, knock-back and possible blow-out. GotDamage adds up the damage, turns it into a
// velocity, starts the knocked state through OnKnocked, then lets CheckBlowOutHit choose between a
// lethal flight and an ordinary hit stop. While a hit stop runs the body is kinematic and
// hitStopVelocity_ holds the pending motion, so code that changes the speed must write there
// instead of to the body. LateUpdate counts the stop down and EndHitStop hands the velocity back.
constexpr float kZeroLength = 0.00001f;
constexpr float kSpecialHit = 9000.f;  // damage or impact beyond this: a fixed huge blow
constexpr float kSpecialBlow = 100.f;
constexpr float kMaxHitValue = 1.0e6f;  // larger (or infinite) hit numbers count as this
constexpr float kBlowOutRay = 50.f;     // metres searched for ground along a lethal blow

// Returns zero for NaN, infinite or near-zero input, so a hit without a usable direction gives no
// knock-back velocity instead of spreading NaN into the body.
glm::vec3 SafeNormalize(const glm::vec3& v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return glm::vec3(0.f);
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return len < kZeroLength ? glm::vec3(0.f) : v / len;
}

}  // namespace

void Player::IdleAttack() {
    Cooldown* idle = idleAttackCooldown_.Get();
    if (!isGround_ || isAiming_ || !IsAttackable()) return;
    if (!idle || !idle->enabled() || idle->isCoolingDown()) return;
    PlayerState& s = state();
    // Must come before Active(), which copies these values into the attack area. An idle attack
    // deals 15% of the attack points, so 20 points give 3 damage, but keeps the full impact.
    s.SetAttackInfo(transform().forward(), s.stats_attackPoints * 0.15f, s.stats_attackImpact,
                    false, 0.f);
    if (PlayerAttackArea* area = attackArea()) area->Active();
    Attack();
}

// Both cooldowns restart together, so an idle attack also delays the next dash and a landed dash
// delays the next idle attack.
void Player::Attack() {
    if (Cooldown* idle = idleAttackCooldown_.Get()) idle->StartCooldown();
    if (Cooldown* dash = dashCooldown_.Get()) dash->StartCooldown();
}

void Player::OnAttackHitTarget(float dmgDealt, glm::vec3 tgPosition) {
    if (PlayerAttackArea* area = attackArea()) area->Inactive();
    if (isBlowOut_) return;
    if (!std::isfinite(dmgDealt)) dmgDealt = 0.f;
    state().totalDamageDealt += dmgDealt;
    // Read before OnDashEnd so that the recoil comes from the speed at contact: 10 to the right
    // becomes 2 to the left.
    const glm::vec3 v = rb().velocity();
    OnDashEnd();
    if (!isHitStop_) rb().SetVelocity(v * -0.2f);
    if (dmgDealt < 1.f) {
        PlayerEvent::AttackCrash.Raise();
        return;
    }
    Attack();
    // Comes after the recoil is set, because a new stop saves the body's current velocity and
    // gives it back at the end.
    HitStop(m_HitStopTime, 0.1f);
    state().SetComboHitCount(state().comboHitCount() + 1);
    event_AttackHitTarget.Raise(tgPosition);
    PlayerEvent::AttackHit.Raise(dmgDealt, state().attackCritical());
}

// Returns the damage taken after the cap, or 0 when the hit was ignored.
float Player::GotDamage(glm::vec3 attackDir, float atkDmgPoint, float atkImpact, bool isCritical) {
    PlayerState& s = state();
    if (s.isGod || isOut_) return 0.f;  // parked outside the stage: out of play
    if (PlayerAttackArea* area = attackArea()) area->Inactive();
    // NaN compares false: such a hit is no hit.
    if (!(atkDmgPoint >= 1.f) || isBlowOut_) return 0.f;
    // Infinite damage passes the test above and is capped here. A non-finite impact counts as 0.
    atkDmgPoint = std::min(atkDmgPoint, kMaxHitValue);
    atkImpact = std::isfinite(atkImpact) ? std::clamp(atkImpact, 0.f, kMaxHitValue) : 0.f;

    if (IPlayerSkill* skill = playerSkill(); skill && skill->isUsing()) {
        if (skill->isUsingSelfSkill()) return 0.f;
        SkillEnd();
    }
    if (isAiming_) StopAiming();
    if (isLedgeGrab_) StopLedgeGrab();
    if (IsDashing()) OnDashEnd();

    s.hp -= atkDmgPoint;
    s.total_damageTaken += atkDmgPoint;
    engine::Rigidbody& body = rb();
    // Mass follows the accumulated damage: 50 taken gives 0.5, and below 10 it stays at 0.1.
    body.SetMass(std::max(s.total_damageTaken / 100.f, 0.1f));

    const glm::vec3 d = SafeNormalize(attackDir);
    float blow = 0.f;
    glm::vec3 v(0.f);
    if (atkDmgPoint > kSpecialHit || atkImpact > kSpecialHit) {
        blow = kSpecialBlow;
        v = kSpecialBlow * d;
    } else {
        // The total already includes this hit, so its own damage raises its blow.
        blow = PlayerUtils::CalBlowAwayPower(s.total_damageTaken, atkImpact, s.stats_weight);
        v = blow * d;
        // The sideways limit holds both ways; scaling x and y together keeps the direction.
        if (std::abs(v.x) > m_KnockBackLimitX) {
            // With a limit of 10, a velocity of (20, 6) gets k = 0.5 and becomes (10, 3).
            const float k = m_KnockBackLimitX / std::abs(v.x);
            v.x *= k;
            v.y *= k;
        }
    }
    if (isHitStop_) {
        hitStopVelocity_ = v;  // handed to the body when the running stop ends
    } else {
        body.SetIsKinematic(false);
        body.SetVelocity(v);
    }
    body.SetUseGravity(true);
    // Must precede CheckBlowOutHit, which doubles or replaces the knocked time and may change the
    // bounciness set here.
    OnKnocked(blow);

    if (CheckBlowOutHit()) {
        if (s.lifes() == 1)
            if (BattleRules* battle = BattleRules::Find(world())) battle->FinalBlow(*this);
    } else {
        // Shake grows with damage: 30 points give 0.5. If a stop is already running, the velocity
        // stored above survives the restart.
        HitStop(m_HitStopTime, atkDmgPoint * 0.01f + 0.2f);
    }
    Vibrate(100, 50);
    IDamage::onGotDamage.Raise(transform().position(), atkDmgPoint, isCritical);
    ComboEnd();
    return atkDmgPoint;
}

void Player::OnKnocked(float blowMagnitude) {
    if (isBlowOut_) return;
    curKnockedTime_ = m_MinKnockedTime + m_KnockedTimeMultiplier * blowMagnitude;
    SetBounciness(m_BouncinessOnKnocked);
    PlayerEvent::OnKnocked.Raise(curKnockedTime_);
    event_KnockStart.Raise();
}

void Player::KnockedEnd() {
    if (isBlowOut_) return;
    curKnockedTime_ = 0.f;
    DashRecovery(1.f);
    SetBounciness(0.f);
    if (Cooldown* idle = idleAttackCooldown_.Get()) idle->StartCooldown();
    event_KnockEnd.Raise();
}

// True only for a lethal flight: hp used up, a position one second ahead at the current velocity
// outside the stage, and no ground along the path. With ground in the way the fighter stays in
// play, but knocked twice as long, fully bouncy and light.
bool Player::CheckBlowOutHit() {
    if (state().hp > 0.f) return false;
    BattleRules* battle = BattleRules::Find(world());
    if (!battle) return false;
    engine::Rigidbody& body = rb();
    const glm::vec3 velocity = isHitStop_ ? hitStopVelocity_ : body.velocity();
    if (!battle->CheckOutOfStage(body.position() + velocity)) return false;
    auto ground =
        engine::Physics::Raycast(center(), velocity, kBlowOutRay, engine::LayerBit(layer_ground),
                                 engine::QueryTriggerInteraction::Ignore);
    if (!ground) {
        OverKilled();
        PlayerEvent::OnBlowToDead.Raise();
        return true;
    }
    curKnockedTime_ *= 2.f;
    SetBounciness(1.f);
    body.SetMass(0.1f);
    return false;
}

// Setting isBlowOut_ makes later hits, OnKnocked and KnockedEnd return early, and keeps EndHitStop
// from restoring the layer.
void Player::OverKilled() {
    isBlowOut_ = true;
    curKnockedTime_ = 99.f;
    // Flies through everything: out of every contact, as with its collider off.
    gameObject().SetLayer(layer_frozen);
    engine::Rigidbody& body = rb();
    body.SetUseGravity(false);
    if (isHitStop_) {
        hitStopVelocity_ *= 5.f;
    } else {
        body.SetVelocity(body.velocity() * 5.f);
    }
}

void Player::ComboEnd() {
    state().SetComboHitCount(0);
}

void Player::SetBounciness(float bounciness) {
    capsuleCollider().material().bounciness = bounciness;
}

// A running stop is replaced without its end steps. The countdown is ticked in LateUpdate
// (after the frame's routines, as a routine would be), starting in the frame of the hit;
// no routine is started, so a hit allocates nothing.
void Player::HitStop(float time, float shake) {
    if (!std::isfinite(time)) time = 0.f;
    if (!std::isfinite(shake)) shake = 0.f;
    engine::Rigidbody& body = rb();
    // Velocity and layer are saved only by the first stop; a replacing one would read the frozen
    // layer and a kinematic body.
    if (!isHitStop_) hitStopVelocity_ = body.velocity();
    if (!isHitStop_) layerBeforeHitStop_ = gameObject().layer();
    isHitStop_ = true;
    // Out of every contact, as if its collider were off (without rebuilding the body).
    gameObject().SetLayer(layer_frozen);
    body.SetIsKinematic(true);
    if (IPlayerModel* m = model()) m->SetAnimationSpeed(0.f);
    hitStopTime_ = time;
    hitStopLeft_ = time;
    hitStopShake_ = shake;
    hitStopScale_ = 1.f;
    // A camera at z = -30 triples the shake; nearer than 10 units the scale stays 1.
    if (engine::Camera* cam = engine::Camera::main())
        hitStopScale_ = std::max(cam->transform().position().z * -0.1f, 1.f);
}

void Player::TickHitStop() {
    if (!isHitStop_) return;
    // Checked before the division below, so a stop of zero length ends here and never divides by
    // zero.
    if (hitStopLeft_ <= 0.f) {
        EndHitStop();
        return;
    }
    if (IPlayerModel* m = model()) {
        const float lift =
            isGround_ ? 0.f : engine::random::Named(palette::kLookStream).Range(-0.25f, 0.25f);
        m->modelTransform().SetLocalPosition(glm::vec3(hitStopShake_ * hitStopScale_, lift, 0.f));
    }
    hitStopLeft_ -= engine::Time::deltaTime();
    // The negative factor swings the model to the other side each frame while it fades: with 0.08
    // of 0.1 seconds left, 0.5 becomes -0.42.
    hitStopShake_ *= -1.05f * hitStopLeft_ / hitStopTime_;
}

void Player::LateUpdate() {
    TickHitStop();
}

void Player::EndHitStop() {
    isHitStop_ = false;
    // Restored only if still frozen, so a layer set by other code during the stop is kept.
    if (!isBlowOut_ && gameObject().layer() == layer_frozen)
        gameObject().SetLayer(layerBeforeHitStop_);
    engine::Rigidbody& body = rb();
    // A fighter on a ledge or out of the stage keeps its current body state, and the saved
    // velocity is not applied.
    if (!isLedgeGrab_ && !isOut_) {
        body.SetIsKinematic(false);
        body.SetVelocity(hitStopVelocity_);
    }
    if (IPlayerModel* m = model()) {
        m->SetAnimationSpeed(1.f);
        m->modelTransform().SetLocalPosition(glm::vec3(0.f));
    }
}

void Player::SkillStart() {
    if (isAiming_) StopAiming();
    engine::Rigidbody& body = rb();
    body.SetUseGravity(false);
    body.SetVelocity(glm::vec3(0.f));
    PlayerEvent::UseSkill.Raise();
}

// Also called by GotDamage to break a skill; the zero velocity set here is then replaced by the
// knock-back.
void Player::SkillEnd() {
    if (IPlayerSkill* skill = playerSkill(); skill && skill->isUsing()) skill->EndSkill();
    engine::Rigidbody& body = rb();
    body.SetUseGravity(true);
    body.SetVelocity(glm::vec3(0.f));
    CheckGround(true);
    if (Cooldown* idle = idleAttackCooldown_.Get()) idle->StartCooldown();
}

}  // namespace gameplay
