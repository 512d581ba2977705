/*
 * Holds the rules behind a fighter's battle numbers: limits on incoming stats, health and life
 * resets, combo counting, critical chance and the comparison of two attacks. SetStats filters a
 * stats record before other code reads the copies. Combo changes also raise events, after the new
 * count is stored. Apart from those events, the warnings and the critical roll, the methods work
 * on the stored values alone.
 */
#include "fighter/player_state.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "fighter/player_event.h"

namespace gameplay {

namespace {

// Stats beyond these never reach the body: a weight becomes a mass divisor and a health
// bar, a stamina rate a multiplier of every frame.
constexpr float kMaxStat = 1.0e6f;
constexpr float kMinWeight = 1.f;

// Non-finite input takes the fallback, while a finite value outside low..kMaxStat moves to the
// nearer bound. Both cases log a warning.
float ClampStat(const char* name, float value, float low, float fallback) {
    if (!std::isfinite(value)) {
        engine::log::Warning(std::string("[player] stats ") + name + " is not a number; using " +
                             std::to_string(fallback));
        return fallback;
    }
    const float clamped = std::clamp(value, low, kMaxStat);
    if (clamped != value) {
        engine::log::Warning(std::string("[player] stats ") + name + " " + std::to_string(value) +
                             " out of range; clamped to " + std::to_string(clamped));
    }
    return clamped;
}

}  // namespace

void PlayerState::SetLifes(int32_t value) {
    _lifes = std::max(value, 0);
}

// A fraction, not 0 to 100: 25 of 100 gives 0.25. It turns negative when hp does.
float PlayerState::hp_percentage() const {
    return stats_weight != 0.f ? hp / stats_weight : 0.f;
}

float PlayerState::exMultiplier() const {
    return 1.f + std::clamp(exChargTimes, 0.f, 1.f);
}

void PlayerState::SetComboHitCount(int32_t value) {
    if (!hasCombo) return;
    if (value <= 0) {
        if (_comboCount > 0) {
            // The best count is recorded only as a combo ends, which is why maxComboCount() also
            // looks at the running one.
            _maxComboCount = std::max(_maxComboCount, _comboCount);
            _comboCount = value;
            PlayerEvent::OnComboEnd.Raise();
            return;
        }
        _comboCount = value;
        return;
    }
    _comboCount = value;
    // The multiplier grows by 0.1 per hit after the first: the fourth hit raises 1.3.
    PlayerEvent::OnCombo.Raise(value, (value - 1) * 0.1f + 1.f);
}

void PlayerState::SetAttackInfo(glm::vec3 direction, float damagePoints, float impact,
                                bool critical, float chargeTime) {
    attackInfo = AttackInfo{direction, damagePoints, impact, critical, chargeTime};
}

void PlayerState::SetStats(const StatManager::Stats& stats) {
    stats_attackPoints = ClampStat("attack", stats.attack, 0.f, 0.f);
    stats_attackImpact = ClampStat("impact", stats.impact, 0.f, 0.f);
    stats_weight = ClampStat("weight", stats.weight, kMinWeight, StatManager::base_weight);
    // Refills health to the new weight but leaves total_damageTaken, and so the knock-back, as it
    // was; ResetHP clears both.
    hp = stats_weight;
    stats_stmRegenSpd = ClampStat("stamina", stats.stamina, 0.f, StatManager::base_stmRegen);
    stats_criticalDmg = ClampStat("critical", stats.critical, 0.f, 0.f);
}

void PlayerState::ResetHP() {
    hp = stats_weight;
    total_damageTaken = 0.f;
}

void PlayerState::ResetLife() {
    SetLifes(_maxLifes);
}

float PlayerState::CriticalThreshold() const {
    // Half a second of aiming adds 0.075; from one second on the bonus stays at 0.15.
    const float charge = std::isfinite(exChargTimes) ? std::clamp(exChargTimes, 0.f, 1.f) : 0.f;
    return criticalChance + charge * 0.15f;
}

bool PlayerState::CheckIsCritical() const {
    return engine::random::Value() < CriticalThreshold();
}

int PlayerState::CompareAttackInfo(const AttackInfo& a1, const AttackInfo& a2) {
    const auto level = [](float chargeTime) {
        // Truncated to whole tenths: 0.95 s is level 9 and charged, 0.85 s is level 8 and not.
        // Charges of 1.23 s and 1.27 s are both level 12, so neither prevails.
        const float tenths = chargeTime * 10.f;
        if (!std::isfinite(tenths)) return 0;
        return static_cast<int>(std::clamp(tenths, -1.0e6f, 1.0e6f));
    };
    const int l1 = level(a1.chargeTime);
    const int l2 = level(a2.chargeTime);
    const bool c1 = l1 >= kChargedLevel;
    const bool c2 = l2 >= kChargedLevel;
    if (c1 && c2) return l1 > l2 ? 1 : (l2 > l1 ? 2 : 0);
    if (c1) return 1;
    if (c2) return 2;
    return 0;
}

}  // namespace gameplay
