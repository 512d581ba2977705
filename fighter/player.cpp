/*
 * Runs a fighter's movement, aim, dash and life cycle as flags and countdowns over one rigidbody,
 * with stats and lives held in PlayerState. An attack goes from StartAiming through OnAiming each
 * frame to StartDash; FixedUpdate then counts the dash down and OnDashEnd gives the body back to
 * gravity. Update handles the knocked countdown and stamina, and like FixedUpdate it does nothing
 * during hit stop or blow-out. Layer, kinematic flag and parent are shared by dashing, hanging,
 * riding, hit stop and being out, so a transition such as OnDashEnd tests the other flags before
 * touching them. OnOut parks the fighter, and Renew clears these states for the next life.
 */
#include "fighter/player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "fighter/battle_rules.h"
#include "fighter/fighter_feedback.h"
#include "fighter/player_event.h"
#include "fighter/player_god_mode.h"
#include "fighter/player_model.h"
#include "fighter/player_skill_link.h"
#include "fighter/player_state.h"
#include "fighter/player_stick_figure.h"

namespace gameplay {

namespace {

// Where OnOut leaves the body, kinematic so that it does not fall from there.
constexpr glm::vec3 kParkedPosition{100.f, 100.f, 100.f};
constexpr float kZeroLength = 0.00001f;
constexpr float kDashEndTime = 0.02f;  // seconds of dash left that count as over
constexpr float kKnockedEndTime = 0.01f;

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Unit direction, or zero for a vector too short (or not finite) to have one.
glm::vec3 SafeNormalize(const glm::vec3& v) {
    // A NaN length would compare false with the threshold below, and the division would then
    // return NaN.
    if (!Finite(v)) return glm::vec3(0.f);
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return len < kZeroLength ? glm::vec3(0.f) : v / len;
}

float Length(const glm::vec3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

}  // namespace

// ---- set-up -------------------------------------------------------------------------

void Player::Awake() {
    // Only the state is certain to exist after this; rb_ and col_ may stay null, and their
    // accessors find or add the component on first use.
    state_ = gameObject().GetComponent<PlayerState>();
    if (!state_) state_ = &gameObject().AddComponent<PlayerState>();
    state_->player = this;
    rb_ = gameObject().GetComponent<engine::Rigidbody>();
    col_ = gameObject().GetComponent<engine::CapsuleCollider>();
    // Covers layers 0 to 31, layer_frozen itself included, so two frozen fighters pass through
    // each other as well.
    for (int layer = 0; layer < 32; ++layer)
        engine::Physics::IgnoreLayerCollision(layer_frozen, layer);
}

// Lets set-up calls such as Init and SetStats run before the engine has called Awake. Awake leaves
// state_ set, so the reference is valid either way.
PlayerState& Player::state() {
    if (!state_) Awake();
    return *state_;
}

// Asked several times per fighter per step: the slots found last time are kept while their
// component lives (a cross-cast over every component costs more than the rest of the test).
IPlayerSkill* Player::playerSkill() const {
    // The cross-cast pointer cannot tell that its component has died, so the handle to the same
    // component guards it. Set and clear the two together.
    if (skill_ && skillHolder_.Get()) return skill_;
    skill_ = nullptr;
    skillHolder_.Reset();
    for (const auto& c : gameObject().components())
        if (auto* s = dynamic_cast<IPlayerSkill*>(c.get())) {
            skill_ = s;
            skillHolder_ = c.get();
            return s;
        }
    // A miss is not remembered: a fighter without skill slots scans its components on every call,
    // and a slot added later is found.
    return nullptr;
}

engine::Rigidbody& Player::rb() {
    if (!rb_) rb_ = gameObject().GetComponent<engine::Rigidbody>();
    if (!rb_) rb_ = &gameObject().AddComponent<engine::Rigidbody>();
    return *rb_;
}

engine::CapsuleCollider& Player::capsuleCollider() {
    if (!col_) col_ = gameObject().GetComponent<engine::CapsuleCollider>();
    if (!col_) col_ = &gameObject().AddComponent<engine::CapsuleCollider>();
    return *col_;
}

PlayerAttackArea* Player::attackArea() const {
    return playerAttack_.Get();
}

// Same caching as playerSkill, but the search covers the components of the model object, not those
// of the fighter.
IPlayerModel* Player::model() const {
    if (model_ && modelHolder_.Get()) return model_;
    model_ = nullptr;
    modelHolder_.Reset();
    engine::GameObject* m = playerCharacter_.Get();
    if (!m) return nullptr;
    for (const auto& c : m->components())
        if (auto* pm = dynamic_cast<IPlayerModel*>(c.get())) {
            model_ = pm;
            modelHolder_ = c.get();
            return pm;
        }
    return nullptr;
}

// A null character leaves the present model as it is.
void Player::Init(const std::string& name, CharacterPtr character, int32_t maxLifes) {
    gameObject().SetName(name);
    _maxLifes = maxLifes;
    state().ResetLife();
    state().ResetHP();
    dashRemaining_ = m_MaxDashCount;
    if (character) SetCharacter(std::move(character));
    // Init may run again on the same fighter: the first pair of cooldowns is kept, and only their
    // durations are taken from the tunables again.
    if (!dashCooldown_) {
        Cooldown& cd = gameObject().AddComponent<Cooldown>();
        cd._name = "dash";
        dashCooldown_ = &cd;
    }
    dashCooldown_->cooldownTime = m_DashCooldown;
    if (!idleAttackCooldown_) {
        Cooldown& cd = gameObject().AddComponent<Cooldown>();
        cd._name = "idle attack";
        idleAttackCooldown_ = &cd;
    }
    idleAttackCooldown_->cooldownTime = m_IdleAttackCooldown;
}

void Player::SetCharacter(CharacterPtr character) {
    if (engine::GameObject* old = playerCharacter_.Get()) {
        // Destroy leaves the object alive until the end of the frame, so it is detached first and
        // stops being the fighter's child at once.
        old->transform().SetParent(nullptr);
        world().Destroy(*old);
        playerCharacter_.Reset();
    }
    model_ = nullptr;  // the old model lives on until the end of the frame
    modelHolder_.Reset();
    character_ = std::move(character);
    if (!character_) return;
    engine::GameObject* built = nullptr;
    if (m_ModelBuilder) built = m_ModelBuilder(world(), *character_, transform());
    // An unset builder and one that returns null both end here, so a fighter with a character gets
    // some model.
    if (!built) built = &PlayerStickFigure::Build(world(), *this);
    playerCharacter_ = built;
    // The fighter may have turned before this model was built, so the model takes over the current
    // facing.
    if (IPlayerModel* m = model()) m->SetForward(transform().forward());
}

void Player::SetStats(const StatManager::Stats& stats) {
    state().SetStats(stats);
}

void Player::SetColor(const glm::vec4& color, bool useSkinColor) {
    color_ = color;
    if (!character_) {
        engine::log::Warning("[player] player not have character yet. (not Init ?)");
        return;
    }
    if (character_->name == "Stickman" && !useSkinColor)
        if (IPlayerModel* m = model()) m->SetColor(color);
}

void Player::SetFaceDirection(glm::vec3 dir) {
    glm::vec3 n = SafeNormalize(dir);
    // A vertical or zero aim has no side. Borrowing x from the current forward keeps the fighter
    // facing the way it does.
    if (n.x == 0.f) n.x = transform().forward().x;
    glm::vec3 f(n.x, 0.f, n.z);
    if (Length(f) < kZeroLength) return;
    // Yaw runs from +z towards +x, with the aim's height dropped: aim (0.6, 0.8, 0) leaves f =
    // (0.6, 0, 0) and a yaw of 90 degrees, while (-0.6, 0.8, 0) gives -90.
    const float yaw = std::atan2(f.x, f.z);
    transform().SetRotation(glm::angleAxis(yaw, glm::vec3(0.f, 1.f, 0.f)));
    if (IPlayerModel* m = model()) m->SetForward(transform().forward());
}

void Player::GodMode(float godTimes) {
    if (state().isGod) return;
    // Set here and not left to the period object, so a second call in the same frame is already
    // ignored.
    state().isGod = true;
    engine::GameObject* obj = nullptr;
    if (pf_godMode) {
        obj = &world().Instantiate(pf_godMode, &transform());
    } else {
        obj = &world().CreateObject("god mode", &transform());
    }
    PlayerGodMode* god = obj->GetComponent<PlayerGodMode>();
    if (!god) god = &obj->AddComponent<PlayerGodMode>();
    god->godTimes = godTimes;
    if (IPlayerSkill* skill = playerSkill()) skill->StartCooldown();
}

// ---- engine callbacks --------------------------------------------------------------

void Player::Start() {
    // Called for its side effect: it makes sure a collider exists and is cached in col_, which
    // center() reads without adding one.
    capsuleCollider();
    if (PlayerAttackArea* area = gameObject().GetComponentInChildren<PlayerAttackArea>(true)) {
        playerAttack_ = area;
        area->Init(*this);
        // The area stays off until an attack such as StartDash turns it on.
        area->Inactive();
    }
    isOut_ = false;
    StartRoutine(WaitForPlay());
}

// Keeps the idle attack disabled until play has begun. Without a BattleRules in the world the loop
// breaks on its first pass, with no wait.
engine::Routine Player::WaitForPlay() {
    if (Cooldown* idle = idleAttackCooldown_.Get()) idle->SetEnabled(false);
    for (;;) {
        // The pointer is transient, so it is fetched again each frame and not held across the
        // co_await.
        BattleRules* battle = BattleRules::Find(world());
        if (!battle || battle->HasPlayBegun()) break;
        co_await engine::NextFrame();
    }
    if (IPlayerSkill* skill = playerSkill()) skill->StartCooldown();
    // Resolved again through the handle, because the component may have been destroyed during the
    // wait.
    if (Cooldown* idle = idleAttackCooldown_.Get()) {
        idle->SetEnabled(true);
        idle->StartCooldown();
    }
}

void Player::Update() {
    if (engine::Time::timeScale() == 0.f || isHitStop_ || isBlowOut_) return;
    const float dt = engine::Time::deltaTime();
    if (curKnockedTime_ > 0.f) {
        // Landing cuts the knocked state short: at dt 0.02, 0.3 s left becomes 0.28 in the air but
        // 0.1 on the ground.
        curKnockedTime_ -= isGround_ ? dt * 10.f : dt;
        if (curKnockedTime_ < kKnockedEndTime) KnockedEnd();
    }
    // Ground wins when both flags are set. With a regeneration speed of 0.5 and dt 0.02, a frame
    // adds 0.08 stamina on the ground, 0.06 on a ledge and 0.01 in the air.
    dashRecoveryMult_ = isGround_ ? 8.f : (isLedgeGrab_ ? 6.f : 1.f);
    DashRecovery(state().stats_stmRegenSpd * dashRecoveryMult_ * dt);
}

void Player::FixedUpdate() {
    if (isHitStop_ || isBlowOut_) return;
    if (curDashingTime_ > 0.f) {
        curDashingTime_ -= engine::Time::fixedDeltaTime();
        // With 0.03 s left and a 0.02 step, 0.01 remains and the dash ends now, without one more
        // step at dash speed.
        if (curDashingTime_ < kDashEndTime) OnDashEnd();
        // The ground test is left out while dashing because a landing would put the fighter back
        // on layer_player in mid-dash. isGround_ therefore keeps its last value until OnDashEnd
        // tests again.
        return;
    }
    CheckGround(false);
    CheckFront();
    if (!isGround_) {
        engine::Rigidbody& body = rb();
        // A kinematic body, such as one hanging on a ledge, is not falling and has no speed to
        // cap.
        if (!body.isKinematic()) {
            glm::vec3 v = body.velocity();
            // Only the downward part is limited: with the default cap, (3, -14, 0) becomes (3,
            // -10, 0).
            if (v.y < -m_MaxFallSpeed) {
                v.y = -m_MaxFallSpeed;
                body.SetVelocity(v);
            }
        }
        CheckRemoveParent();
    }
}

void Player::OnDestroy() {
    event_OnOut.Clear();
    event_AimingStart.Clear();
    event_AimingEnd.Clear();
    event_DashStart.Clear();
    event_DashEnd.Clear();
    event_KnockStart.Clear();
    event_KnockEnd.Clear();
    event_Respawn.Clear();
    event_EnterGround.Clear();
    event_LedgeGrab.Clear();
}

// ---- movement ---------------------------------------------------------------------

// The sweep starts at the centre of the capsule's top cap, inside the fighter's own body
// where no solid ground can be: a sweep that starts touching the ground reports nothing
// (and the query counts anything within Bullet's contact margin as touching, which on a
// slope reaches well above the feet). The sphere is a little narrower than the capsule so
// that walls beside it are not touched either; it reaches `_groundTestRayLen - 0.2` (0.1 m
// by default) below the feet.
void Player::CheckGround(bool forceCheck) {
    engine::CapsuleCollider& col = capsuleCollider();
    const engine::Bounds b = col.bounds();
    const float halfWidth = b.extents.x;
    const float radius = halfWidth * 0.9f;
    const float feet = b.min().y;
    // The max matters for a squat collider: the sphere's centre never starts lower than half a
    // width above the feet, so its underside starts above them.
    const float startY = std::max(b.max().y - halfWidth, feet + halfWidth);
    const glm::vec3 origin(b.center.x, startY, b.center.z);
    const float reach = std::max(_groundTestRayLen - 0.2f, 0.02f);
    // Travel from the sphere's underside to `reach` below the feet. For a half-width of 0.5, feet
    // at 0 and top at 2: radius 0.45, start 1.5, reach 0.1, so 1.05 - (-0.1) = 1.15.
    const float distance = (origin.y - radius) - (feet - reach);
    const glm::vec3 down(0.f, -1.f, 0.f);
    constexpr auto kNoTriggers = engine::QueryTriggerInteraction::Ignore;

    // One sweep for both kinds of ground: a carrying surface under the feet wins over fixed
    // ground, however near that is.
    engine::Physics::SphereCastAll(origin, radius, down, distance, groundHits_,
                                   engine::LayerBit(layer_carrier) | engine::LayerBit(layer_ground),
                                   kNoTriggers);
    const engine::RaycastHit* carrier = nullptr;
    const engine::RaycastHit* ground = nullptr;
    // Keeps the first hit of each kind, so the order of hits can decide between two carriers but
    // not between a carrier and fixed ground.
    for (const engine::RaycastHit& hit : groundHits_) {
        const int layer = hit.collider->gameObject().layer();
        if (!carrier && layer == layer_carrier) carrier = &hit;
        if (!ground && layer == layer_ground) ground = &hit;
    }
    if (carrier) {
        // Already standing counts only on this same surface: a fighter that dashed or was
        // moved from other ground onto a carrier must still start riding it.
        engine::Transform& surface = carrier->collider->gameObject().transform();
        if (isGround_ && !forceCheck && transform().parent() == &surface) return;
        if (transform().parent() != &surface) transform().SetParent(&surface, true);
        OnEnterGround();
        return;
    }
    if (ground) {
        // A grounded fighter that still has a parent has just stepped off a carrier, so it goes on
        // to be detached and to land anew.
        if (isGround_ && !forceCheck && !transform().parent()) return;
        CheckRemoveParent();
        OnEnterGround();
        return;
    }
    isGround_ = false;
    CheckRemoveParent();
}

void Player::OnEnterGround() {
    isGround_ = true;
    // In hit stop the layer belongs to the hit stop, and a landing must not take the fighter off
    // it.
    if (!isHitStop_ && gameObject().layer() != layer_player) gameObject().SetLayer(layer_player);
    event_EnterGround.Raise(transform().position());
}

void Player::CheckRemoveParent() {
    if (transform().parent()) transform().SetParent(nullptr, true);
}

void Player::CheckFront() {
    if (!IsAttackable()) return;
    // The collider's centre is in local units, hence the scale: a centre y of 1 at a world scale
    // of 1.5 starts the ray 1.5 above the object's position.
    const float centreHeight = capsuleCollider().center().y * transform().lossyScale().y;
    const glm::vec3 origin = transform().position() + transform().up() * centreHeight;
    // From the middle of the fighter's own capsule, which the ray cannot hit: not tested.
    auto hit =
        engine::Physics::Raycast(origin, transform().forward(), 1.f, engine::kDefaultRaycastLayers,
                                 engine::QueryTriggerInteraction::UseGlobal, &rb());
    if (!hit || !hit->collider) return;
    engine::GameObject& other = hit->collider->gameObject();
    // Only the collider the ray returns counts, so an attack area in front hides a fighter or
    // ledge behind it for this step.
    if (other.CompareTag(kTagAttackArea)) return;
    if (other.CompareTag(kTagPlayer)) {
        IdleAttack();
    } else if (other.CompareTag(kTagLedge)) {
        if (IsDashing()) OnDashEnd();
        LedgeGrab(other.transform().position());
    }
}

void Player::LedgeGrab(glm::vec3 ledgePosition) {
    if (isLedgeGrab_ || isAiming_) return;
    if (!Finite(ledgePosition)) return;
    isLedgeGrab_ = true;
    // Kinematic, so gravity cannot pull the hanging fighter down. StartDash and Renew let go again
    // through StopLedgeGrab.
    rb().SetIsKinematic(true);
    transform().SetPosition(ledgePosition + glm::vec3(0.f, -1.f, 0.f));
    event_LedgeGrab.Raise();
}

void Player::StopLedgeGrab() {
    isLedgeGrab_ = false;
    // A hit-stopped or parked body must stay held, so letting go of the ledge frees it only when
    // neither applies.
    if (!isHitStop_ && !isOut_) rb().SetIsKinematic(false);
}

// ---- aim and dash -----------------------------------------------------------------

bool Player::IsAttackable() {
    // Aiming, dashing and hanging on a ledge do not block an attack; a dash from a ledge depends
    // on that.
    if (isHitStop_ || isOut_ || isBlowOut_ || curKnockedTime_ > 0.f) return false;
    IPlayerSkill* skill = playerSkill();
    return !(skill && skill->isUsing());
}

bool Player::StartAiming() {
    if (!IsAttackable()) return false;
    Cooldown* dashCd = dashCooldown_.Get();
    IPlayerSkill* skill = playerSkill();
    // Stamina must cover the whole cost: at the default cost of 1, having 0.9 left refuses the
    // aim.
    if (dashRemaining_ < _stmUseDash || (dashCd && dashCd->isCoolingDown()) ||
        (skill && skill->isUsing())) {
        isAiming_ = false;
        return false;
    }
    isAiming_ = true;
    aimDir_ = glm::vec3(0.f);
    state().exChargTimes = 0.f;
    event_AimingStart.Raise();
    return true;
}

bool Player::OnAiming(glm::vec3 dir) {
    if (!IsAttackable()) {
        if (isAiming_) StopAiming();
        return false;
    }
    if (!isAiming_) return false;
    // An aim is at most one full drag long; a bad vector from a driver aims nowhere.
    if (!Finite(dir)) dir = glm::vec3(0.f);
    // Only long aims are shortened: (3, 4, 0) becomes (0.6, 0.8, 0). Shorter ones keep their
    // length, which StartDash turns into power and speed.
    if (const float len = Length(dir); len > 1.f) dir /= len;

    const float dt = engine::Time::deltaTime();
    if (aimingTime_ < 1.f) aimingTime_ += dt;
    if (aimingTime_ >= 1.f) aimingTime_ = 1.f;
    engine::Rigidbody& body = rb();
    // Brakes hardest at the start of the hold and fades out over a second. At dt 0.02 the first
    // frame turns 10 m/s into 0.2; once aimingTime_ reaches 1 the velocity is left alone and the
    // fighter falls normally.
    if (!body.isKinematic()) body.SetVelocity(body.velocity() * aimingTime_);
    // A hanging fighter keeps its facing while it aims.
    if (!isLedgeGrab_) SetFaceDirection(dir);
    aimDir_ = dir;
    // Charge time has no cap here, unlike aimingTime_; StartDash hands it on with the attack.
    state().exChargTimes += dt;
    return true;
}

void Player::StopAiming() {
    isAiming_ = false;
    aimingTime_ = 0.f;
    aimDir_ = glm::vec3(0.f);
    event_AimingEnd.Raise();
}

float Player::DashPower(const glm::vec3& aim) {
    const float len = Finite(aim) ? Length(aim) : 0.f;
    // Length 0.5 gives 0.5 and length 2 gives 1; a non-finite aim counts as length 0 and gets 0.1.
    return std::clamp(len, 0.1f, 1.f);
}

void Player::StartDash() {
    if (!IsAttackable() || !isAiming_) return;
    PlayerState& s = state();
    // The cost was checked when the aim began, but DashUsed may have taken stamina since, so the
    // result is held at 0.
    if (dashRemaining_ > 0.f) dashRemaining_ = std::max(dashRemaining_ - _stmUseDash, 0.f);

    // The power follows the aim being released: a short drag is a weaker, shorter dash.
    const glm::vec3 dir = aimDir_;
    const float p = DashPower(dir);
    const bool critical = s.CheckIsCritical();
    // With p 0.5, attack 20, exMultiplier 1, criticalMult 2 and comboAtkMult 0.1: 10, doubled to
    // 20 by a critical, plus 2 for the combo makes 22. The combo share is added last, so neither p
    // nor the critical scales it.
    float damage = p * s.stats_attackPoints * s.exMultiplier();
    if (critical) damage *= s.criticalMult;
    if (s.comboHitCount() >= 1) damage += s.stats_attackPoints * s.comboAtkMult();
    s.SetAttackInfo(dir, damage, s.stats_attackImpact, critical, s.exChargTimes);

    // Must come after the attack is worked out, since it zeroes aimDir_; `dir` keeps the copy used
    // for the velocity below.
    StopAiming();
    if (isLedgeGrab_) StopLedgeGrab();
    // At the default 0.2 s, full power lasts 0.2 s and p 0.5 lasts 0.1 s; weaker dashes are raised
    // to that same 0.1 s.
    curDashingTime_ = std::max(p * m_DashDuration, 0.1f);
    if (Cooldown* cd = dashCooldown_.Get()) cd->StartCooldown();

    engine::Rigidbody& body = rb();
    body.SetIsKinematic(false);
    body.SetUseGravity(false);
    // `dir` is not normalized, so half a drag also moves at half of dashSpeed. With gravity off,
    // the path starts out straight.
    body.SetVelocity(s.dashSpeed * dir);

    if (PlayerAttackArea* area = attackArea()) area->Active();
    gameObject().SetLayer(layer_dashing);
    // As a child of a moving platform the dashing fighter would be carried along with it.
    CheckRemoveParent();
    event_DashStart.Raise();
    PlayerEvent::DashStart.Raise();
}

void Player::OnDashEnd() {
    if (isBlowOut_) return;
    curDashingTime_ = 0.f;
    engine::Rigidbody& body = rb();
    if (!isHitStop_ && !isOut_) {  // a parked body stays put until it respawns
        body.SetIsKinematic(false);
        body.SetUseGravity(true);
        // Keeps a tenth of the speed, so a dash at 20 m/s leaves the fighter drifting at 2.
        body.SetVelocity(body.velocity() * 0.1f);
    }
    if (PlayerAttackArea* area = attackArea()) area->Inactive();
    if (!isHitStop_ && gameObject().layer() != layer_player) gameObject().SetLayer(layer_player);
    // Ground was not tested during the dash, so isGround_ is brought up to date before
    // event_DashEnd is raised.
    CheckGround(false);
    event_DashEnd.Raise();
}

void Player::DashUsed(float amount) {
    if (dashRemaining_ > 0.f && std::isfinite(amount)) dashRemaining_ -= amount;
}

void Player::DashRecovery(float amount) {
    // Exact comparison works because the cap below assigns this very value.
    if (dashRemaining_ == m_MaxDashCount || !std::isfinite(amount)) return;
    dashRemaining_ += state().isGod ? amount * 15.f : amount;
    if (dashRemaining_ > m_MaxDashCount) dashRemaining_ = m_MaxDashCount;
}

// ---- life cycle -------------------------------------------------------------------

void Player::OnOut() {
    // Repeated calls for one exit would each cost a life; Renew clears the flag.
    if (isOut_) return;
    isOut_ = true;
    rb().SetIsKinematic(true);
    transform().SetPosition(kParkedPosition);
    // Fighters out at once share the spot: a dash that left the stage hits nobody there.
    if (PlayerAttackArea* area = attackArea()) area->Inactive();
    Vibrate(250, 50);
    PlayerState& s = state();
    s.total_damageTaken = 0.f;
    BattleRules* battle = BattleRules::Find(world());
    const bool battleOver = battle && battle->IsBattleOver();
    if (!battleOver && !s.isGod) s.SetLifes(s.lifes() - 1);
    // Comes before the events, so listeners see the new life count and, with no lives left, an
    // inactive object. Deactivation also drops running cooldowns, through Cooldown::OnDisable.
    if (s.lifes() <= 0) gameObject().SetActive(false);
    event_OnOut.Raise();
    PlayerEvent::OnOut.Raise();
    ComboEnd();
}

void Player::OnRespawn() {
    // Renewed first, so that listeners of both events meet a fighter that is ready to fight.
    Renew();
    PlayerEvent::OnRespawn.Raise();
    event_Respawn.Raise();
}

// Restores health and stamina but not lives, which HealAll refills.
void Player::Renew() {
    PlayerState& s = state();
    s.ResetHP();
    // Overshoots on purpose and relies on the cap: 1.5 left plus 3 is cut to 3.
    DashRecovery(m_MaxDashCount);
    curDashingTime_ = 0.f;
    curKnockedTime_ = 0.f;
    isAiming_ = false;
    aimingTime_ = 0.f;
    aimDir_ = glm::vec3(0.f);
    isOut_ = false;
    isBlowOut_ = false;
    // A hit stop still running would later freeze the fresh body again.
    isHitStop_ = false;
    hitStopLeft_ = 0.f;
    if (gameObject().layer() != layer_player) gameObject().SetLayer(layer_player);
    if (IPlayerModel* m = model()) {
        m->SetAnimationSpeed(1.f);
        m->modelTransform().SetLocalPosition(glm::vec3(0.f));
    }
    StopLedgeGrab();
    engine::Rigidbody& body = rb();
    // The body can arrive in different states: kinematic from OnOut, or without gravity from a
    // dash whose countdown was zeroed above and so will not reach OnDashEnd.
    body.SetIsKinematic(false);
    body.SetUseGravity(true);
    body.SetVelocity(glm::vec3(0.f));
    body.SetMass(1.f);
    capsuleCollider().SetEnabled(true);
    SetBounciness(0.f);
    if (PlayerAttackArea* area = attackArea()) area->Inactive();
    if (IPlayerSkill* skill = playerSkill(); skill && skill->isUsing()) SkillEnd();
    CheckRemoveParent();
}

void Player::HealAll() {
    state().ResetHP();
    state().SetLifes(state()._maxLifes);
}

// Refills health and lives only: a fighter that is out stays parked until OnRespawn.
void Player::Revive(bool withGod) {
    HealAll();
    if (withGod) GodMode(10.f);
}

void Player::MovePosition(const glm::vec3& position) {
    if (!Finite(position)) return;
    // Detached first, or the carrier's own motion would go on moving the fighter.
    CheckRemoveParent();
    rb().MovePosition(position);
}

int32_t Player::playerID() {
    return state().id;
}

void Player::SetPlayerID(int32_t id) {
    state().id = id;
}

glm::vec3 Player::center() const {
    // Reads col_ directly because this const query must not add a collider; until one is cached,
    // the object's position stands in.
    if (col_) return col_->bounds().center;
    return transform().position();
}

void Player::Vibrate(int milliseconds, int amplitude) const {
    FighterVibrate(milliseconds, amplitude);
}

}  // namespace gameplay
