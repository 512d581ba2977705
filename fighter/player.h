// Player: the fighter. One upright capsule body on the x/y plane that stands on ground,
// aims, dashes, grabs ledges, spends and regains dash stamina, attacks with its attack
// area, takes hits through GotDamage and leaves the battle when knocked out of the stage.
// The human fighter (PlayerControl) and the bots drive it through the same operations.
//
// Sections: tunables, events, set-up, driving (aim/dash/stamina), life cycle, hits,
// skills, queries, engine callbacks.
//
// Per frame (scaled time; nothing while paused, hit-stopped or blown out):
//   knocked countdown   -dt, or -10 dt on the ground; below 0.01 the knocked state ends
//   stamina             + stats_stmRegenSpd * (8 ground | 6 ledge | 1 air) * dt (x15 god)
// Per fixed step (nothing while hit-stopped or blown out):
//   dashing             dash time -= step; below 0.02 the dash ends; nothing else
//   otherwise           ground test, front test; in the air: fall speed held at 10
//
// Layers: fighter 7, dashing 12, fixed ground 8, carrying surfaces 9 (the fighter rides
// them as a child), hit-stopped 14 (collides with nothing). Tags: "Player" (fighters), "Ledge",
// "AttackArea".
#pragma once
#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_types.h"
#include "fighter/cooldown.h"
#include "fighter/damage.h"
#include "fighter/player_attack_area.h"
#include "progression/character.h"
#include "progression/stat_manager.h"

namespace engine {
class CapsuleCollider;
class Rigidbody;
class GameObject;
}  // namespace engine

namespace gameplay {

class IPlayerModel;
class IPlayerSkill;
class PlayerState;

class Player final : public engine::Component, public IDamage {
  public:
    // Physics set-up -------------------------------------------------------------------
    static constexpr int layer_player = 7;    // a fighter
    static constexpr int layer_dashing = 12;  // a dashing fighter
    static constexpr int layer_ground = 8;    // fixed ground
    static constexpr int layer_carrier = 9;   // surfaces that carry a fighter (moving platforms)
    static constexpr int layer_frozen =
        15;  // a hit-stopped fighter: touches nothing (14 is the traps')
    static constexpr const char* kTagPlayer = "Player";
    static constexpr const char* kTagLedge = "Ledge";
    static constexpr const char* kTagAttackArea = "AttackArea";

    // Tunables (the fighter template may override) ---------------------------------------
    int32_t _maxLifes = 3;                   // declared; PlayerState::_maxLifes governs lives
    float _stmUseDash = 1.f;                 // stamina one dash costs
    float m_IdleAttackCooldown = 0.5f;       // seconds
    float m_MaxDashCount = 3.f;              // stamina capacity, in dashes
    float m_DashDuration = 0.2f;             // seconds of dash at full power
    float m_DashCooldown = 0.1f;             // seconds
    float m_MinKnockedTime = 0.2f;           // knocked seconds floor
    float m_KnockedTimeMultiplier = 0.015f;  // knocked seconds per unit of knock-back
    float m_BouncinessOnKnocked = 0.6f;      // material bounciness while knocked
    float m_HitStopTime = 0.16f;             // seconds
    float m_ShieldBreakStunTime = 2.f;       // declared, not used
    float _groundTestRayLen = 0.3f;          // metres of the downward ground test
    float m_MaxFallSpeed = 10.f;             // metres per second, in the air
    float m_KnockBackLimitX = 15.f;          // |x| of an ordinary knock-back, metres per second
    // Builds the character model under `parent` (the animated presentation); empty: the
    // plain stick figure. Returns the model's object.
    std::function<engine::GameObject*(engine::World&, const Character&, engine::Transform& parent)>
        m_ModelBuilder;
    // Builds one god-mode period object (with a PlayerGodMode); empty: a plain one.
    engine::ObjectTemplate pf_godMode;

    // Per-fighter events (emptied when the fighter is destroyed) -------------------------
    engine::Event<> event_OnOut;
    engine::Event<> event_AimingStart;
    engine::Event<> event_AimingEnd;
    engine::Event<> event_DashStart;
    engine::Event<> event_DashEnd;
    engine::Event<> event_KnockStart;
    engine::Event<> event_KnockEnd;
    engine::Event<> event_Respawn;
    engine::Event<glm::vec3> event_EnterGround;  // the fighter's position on landing
    engine::Event<> event_LedgeGrab;
    engine::Event<glm::vec3> event_AttackHitTarget;  // where this fighter's attack landed

    // Set-up ---------------------------------------------------------------------------
    // Names the object, resets lives, health and stamina, builds the model when `character`
    // is given, adds the "dash" and "idle attack" cooldowns.
    void Init(const std::string& name, CharacterPtr character, int32_t maxLifes = 3);
    // Replaces the model with one built for `character`.
    void SetCharacter(CharacterPtr character);
    void SetStats(const StatManager::Stats& stats);
    // Stores the colour; tints a "Stickman" model unless useSkinColor. Without a character
    // it warns and only stores the colour.
    void SetColor(const glm::vec4& color, bool useSkinColor);
    // Faces left or right along `dir`'s x (x == 0 keeps the current side).
    void SetFaceDirection(glm::vec3 dir);
    // Starts a god-mode period of `godTimes` seconds; ignored while one runs.
    void GodMode(float godTimes);

    // Driving (human control and bots) ---------------------------------------------------
    // Begins an aim; false (nothing starts) when not attackable, short of one dash of
    // stamina, on dash cooldown or using a skill.
    bool StartAiming();
    // Updates the aim with `dir` (at most 1 long); call every frame of the hold. False when
    // no aim runs or the fighter can no longer attack (the aim is then cancelled).
    bool OnAiming(glm::vec3 dir);
    // Releases the aim into a dash attack; ignored unless aiming and attackable.
    void StartDash();
    void DashUsed(float amount);      // when stamina > 0, subtracts `amount`
    void DashRecovery(float amount);  // adds stamina (x15 in god mode), capped at the maximum
    // Dash power p in [0.1, 1] of a release with aim vector `aim` (its length, raised to 0.1).
    static float DashPower(const glm::vec3& aim);

    // Life cycle (battle flow, rewards, skills) ---------------------------------------------
    void OnOut();      // left the stage: parked, maybe a life lost, deactivated with none left
    void OnRespawn();  // renewed; the battle then places it at a respawn point
    void HealAll();    // health reset and lives refilled
    void Revive(bool withGod);
    // Detaches from any carrying surface and moves the body there at the next fixed step.
    void MovePosition(const glm::vec3& position);

    // Hits ---------------------------------------------------------------------------
    float GotDamage(glm::vec3 attackDir, float atkDmgPoint, float atkImpact,
                    bool isCritical) override;
    engine::Transform& damageTransform() override { return transform(); }
    // This fighter's attack reached a target (dmgDealt may be 0: a clash or no effect).
    void OnAttackHitTarget(float dmgDealt, glm::vec3 tgPosition);
    // Freezes the fighter for `time` seconds, shaking its model by `shake`.
    void HitStop(float time, float shake);
    // Ledge grab at a ledge object's position (placed 1 below it); ignored while hanging or
    // aiming. The front test calls it; exposed for stage code.
    void LedgeGrab(glm::vec3 ledgePosition);

    // Skills (the skill slots call these) -------------------------------------------------
    void SkillStart();
    void SkillEnd();

    // Queries --------------------------------------------------------------------------
    PlayerState& state();               // the state on this object (added when missing)
    IPlayerSkill* playerSkill() const;  // null when the object has no skill slots
    engine::Rigidbody& rb();
    engine::CapsuleCollider& capsuleCollider();
    PlayerAttackArea* attackArea() const;  // null before the first frame
    IPlayerModel* model() const;           // null when no model is built
    engine::GameObject* playerCharacter() const { return playerCharacter_.Get(); }
    const CharacterPtr& character() const { return character_; }
    Cooldown* dashCooldown() const { return dashCooldown_.Get(); }
    Cooldown* idleAttackCooldown() const { return idleAttackCooldown_.Get(); }

    int32_t playerID();
    void SetPlayerID(int32_t id);
    glm::vec3 center() const;  // world centre of the capsule's bounds
    const glm::vec4& color() const { return color_; }
    float DashRemaining() const { return dashRemaining_; }
    bool IsOut() const { return isOut_; }
    bool IsBlowOut() const { return isBlowOut_; }
    bool IsDashing() const { return curDashingTime_ > 0.f; }
    bool IsAiming() const { return isAiming_; }
    bool IsLedgeGrabbing() const { return isLedgeGrab_; }
    bool IsGround() const { return isGround_; }
    bool IsHitStop() const { return isHitStop_; }
    bool IsKnocked() const { return curKnockedTime_ > 0.f; }
    bool IsAttackable();
    float knockedTime() const { return curKnockedTime_; }   // seconds left
    float dashTimeLeft() const { return curDashingTime_; }  // seconds left
    float aimingTime() const { return aimingTime_; }
    glm::vec3 aimDir() const { return aimDir_; }
    float dashRecoveryMult() const { return dashRecoveryMult_; }

    // The last hit a skill landed here, noted by the skill: the battle credits a fall to
    // the skill when no other knock came after it.
    struct SkillHit {
        int32_t skillId = 0;  // 0: no skill hit yet
        int64_t frame = -1;   // engine frame of the hit
        bool byFighter = false;
    };
    void NoteSkillHit(const SkillHit& hit) { lastSkillHit_ = hit; }
    const SkillHit& lastSkillHit() const { return lastSkillHit_; }

    // Engine callbacks -------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    // movement
    void CheckGround(bool forceCheck);
    void CheckFront();
    void OnEnterGround();
    void CheckRemoveParent();
    void StopLedgeGrab();
    void StopAiming();
    void OnDashEnd();
    void Renew();
    engine::Routine WaitForPlay();
    // attacks and hits
    void IdleAttack();
    void Attack();
    void OnKnocked(float blowMagnitude);
    void KnockedEnd();
    bool CheckBlowOutHit();
    void OverKilled();
    void ComboEnd();
    void SetBounciness(float bounciness);
    void EndHitStop();
    void TickHitStop();
    void Vibrate(int milliseconds, int amplitude) const;

    PlayerState* state_ = nullptr;  // same object: lives as long as this component
    engine::Rigidbody* rb_ = nullptr;
    engine::CapsuleCollider* col_ = nullptr;
    engine::Handle<PlayerAttackArea> playerAttack_;
    engine::Handle<engine::GameObject> playerCharacter_;
    engine::Handle<Cooldown> idleAttackCooldown_;
    engine::Handle<Cooldown> dashCooldown_;
    CharacterPtr character_;
    glm::vec4 color_{0.f};
    // Found by playerSkill() and model(); good while the component named by the handle lives.
    mutable IPlayerSkill* skill_ = nullptr;
    mutable engine::Handle<engine::Component> skillHolder_;
    mutable IPlayerModel* model_ = nullptr;
    mutable engine::Handle<engine::Component> modelHolder_;

    bool isGround_ = false;
    bool isAiming_ = false;
    bool isLedgeGrab_ = false;
    bool isHitStop_ = false;
    bool isShieldBreak_ = false;  // nothing sets it
    bool isOut_ = false;
    bool isBlowOut_ = false;
    float curDashingTime_ = 0.f;
    float curKnockedTime_ = 0.f;
    float dashRecoveryMult_ = 1.f;
    float aimingTime_ = 0.f;
    glm::vec3 aimDir_{0.f};
    float dashRemaining_ = 0.f;

    // hit stop
    glm::vec3 hitStopVelocity_{0.f};
    float hitStopScale_ = 1.f;  // camera distance factor of the shake
    int layerBeforeHitStop_ = layer_player;
    float hitStopShake_ = 0.f;
    float hitStopLeft_ = 0.f;
    float hitStopTime_ = 0.f;
    SkillHit lastSkillHit_;
    std::vector<engine::RaycastHit> groundHits_;  // the ground test's, kept to save allocations
};

}  // namespace gameplay
