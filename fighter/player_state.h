// PlayerState: one fighter's battle numbers (lives, health, combat stats copied from a
// stats record, critical numbers, combo counters) and the attack it currently delivers.
// Numbers and simple rules only; Player changes them. Lives on the fighter's object.
#pragma once
#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "progression/stat_manager.h"

namespace gameplay {

class Player;

class PlayerState final : public engine::Component {
  public:
    // The attack being delivered; a plain value, copied on read.
    struct AttackInfo {
        glm::vec3 direction{0.f};  // world direction, not normalised (an aim is at most 1 long)
        float damagePoints = 0.f;
        float impact = 0.f;  // feeds the knock-back formula
        bool critical = false;
        float chargeTime = 0.f;  // seconds the aim was held before release
    };

    // Fields ---------------------------------------------------------------------------
    Player* player = nullptr;  // declared; fighter code reaches the state via Player::state()
    int32_t id = 0;            // 0: the human fighter; 1, 2, ...: bots
    int32_t _lifes = 3;
    int32_t _maxLifes = 3;
    float hp = 100.f;  // may go below 0
    float stats_attackPoints = 0.f;
    float stats_attackImpact = 0.f;
    float stats_weight = 0.f;        // also the maximum health
    float stats_stmRegenSpd = 0.5f;  // stamina per second before the fighter's multipliers
    float stats_criticalDmg = 0.f;   // copied; no rule reads it
    float criticalChance = StatManager::baseCriticalChance;  // 0..1 before the charge bonus
    float criticalMult = 1.3f;
    float total_damageTaken = 0.f;  // since the last reset; drives knock-back
    float dashSpeed = 18.f;         // world units per second
    bool isGod = false;
    float exChargTimes = 0.f;  // seconds the current aim has been held
    float totalDamageDealt = 0.f;
    bool hasCombo = false;  // combos are counted (the human fighter only)
    int32_t _comboCount = 0;
    int32_t _maxComboCount = 0;
    AttackInfo attackInfo;

    // Properties -----------------------------------------------------------------------
    int32_t lifes() const { return _lifes; }
    void SetLifes(int32_t value);  // clamped below at 0
    float stats_maxHP() const { return stats_weight; }
    float hp_percentage() const;  // hp / stats_weight (0 when the weight is 0)
    bool isDead() const { return _lifes <= 0; }
    float exMultiplier() const;  // 1 + charge clamped to [0, 1]
    glm::vec3 attackDirection() const { return attackInfo.direction; }
    float attackDamagePoints() const { return attackInfo.damagePoints; }
    float attackImpact() const { return attackInfo.impact; }
    bool attackCritical() const { return attackInfo.critical; }
    int32_t comboHitCount() const { return _comboCount; }
    // Ignored unless hasCombo; <= 0 ends a running combo (OnComboEnd), > 0 raises OnCombo.
    void SetComboHitCount(int32_t value);
    float comboAtkMult() const { return (_comboCount - 1) * 0.1f + 1.f; }
    int32_t maxComboCount() const {
        return _maxComboCount > _comboCount ? _maxComboCount : _comboCount;
    }

    // Operations -----------------------------------------------------------------------
    void SetAttackInfo(glm::vec3 direction, float damagePoints, float impact, bool critical,
                       float chargeTime);
    AttackInfo GetAttackInfo() const { return attackInfo; }
    // Copies attack, impact, weight (also hp), stamina and critical. Non-finite or
    // out-of-range values are clamped with a warning so they never reach the body.
    void SetStats(const StatManager::Stats& stats);
    void ResetHP();    // hp <- weight, total_damageTaken <- 0
    void ResetLife();  // lifes <- _maxLifes
    // criticalChance + clamp(exChargTimes, 0, 1) * 0.15.
    float CriticalThreshold() const;
    // A fresh uniform roll in [0, 1] below the threshold.
    bool CheckIsCritical() const;

    // Clash of two attack records: 1 when a1 prevails, 2 when a2 does, 0 when neither.
    // Charge level = whole tenths of chargeTime; a record is charged from level 9.
    static int CompareAttackInfo(const AttackInfo& a1, const AttackInfo& a2);
    static constexpr int kChargedLevel = 9;
};

}  // namespace gameplay
