/*
 * Keeps the player's upgrade levels and turns levels into fighter stats, for the player from the
 * stored levels and for bots from a league number with random multipliers. Both builders share the
 * same level formulas and differ only in base values and in where the level comes from. Load fills
 * the run's state and needs the league to be known already; upgrades change levels in memory, and
 * Save writes them out. Bot reaction times and displayed battle points are drawn anew on each
 * call.
 */
#include "progression/stat_manager.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/storage/preference_store.h"
#include "progression/rank_manager.h"
#include "progression/stored_values.h"

namespace gameplay {
namespace {

constexpr double kUpgradeCostPerLevel = 150.0 * 1.5;  // coins per level of the next upgrade
constexpr int kOtherLeagueBaseBP = 250;               // displayed points per league number

struct ResponseRange {
    float minSeconds;
    float maxSeconds;
};
// Bot reaction time by league 1..10, seconds, both ends included.
constexpr ResponseRange kResponseByLeague[] = {
    {1.5f, 2.f},   {0.5f, 1.5f},  {0.5f, 1.f},   {0.4f, 0.6f},  {0.3f, 0.6f},
    {0.25f, 0.6f}, {0.25f, 0.5f}, {0.25f, 0.4f}, {0.25f, 0.3f}, {0.15f, 0.25f}};
// Longer than any table entry, so a league outside the table gives the slowest bot.
constexpr float kResponseOutsideLeagues = 3.f;

// Level 1 means zero steps, which makes every formula below return its plain base value at level 1
// or lower.
int LevelSteps(int lv) {
    return std::max(lv - 1, 0);
}

// Truncation toward zero that saturates instead of overflowing on odd inputs.
int TruncateToInt(double value) {
    // Written as a negated comparison so that NaN also ends here instead of reaching the cast,
    // which would be undefined for it.
    if (!(value > static_cast<double>(INT_MIN))) return INT_MIN;
    if (!(value < static_cast<double>(INT_MAX))) return INT_MAX;
    return static_cast<int>(value);
}

int LoadLevel(std::string_view key) {
    return stored_values::GetClampedInt(key, 1, 1, StatManager::maxStoredLevel);
}

}  // namespace

void StatManager::SetAiLV(int value) {
    _aiLV = value;
    // The league is looked up at the moment of the call, so a later change of league does not
    // alter the counter until the next call.
    if (RankManager::youLeague() == 1) _aiLV = 1;
}

bool StatManager::tutorialPassed() {
    return _tutorialFlag->Get();
}

void StatManager::SetTutorialPassed(bool passed) {
    _tutorialFlag->Set(passed);
}

void StatManager::Load() {
    using stored_values::GetClampedInt;
    // The upper limit leaves room to add one without integer overflow.
    playCount = GetClampedInt(key_playCount, 0, 0, INT_MAX - 1);
    // Goes through the setter to apply the league rule: a stored 7 becomes 1 for a player in
    // league 1.
    SetAiLV(GetClampedInt(key_aiLV, 1, 1, INT_MAX - 1));
    lvAttack = LoadLevel(key_lvAttack);
    lvAttackImpact = LoadLevel(key_lvAttackImpact);
    lvDefense = LoadLevel(key_lvDefense);
    lvWeight = LoadLevel(key_lvWeight);
    lvCritical = LoadLevel(key_lvCritical);
    lvStamina = LoadLevel(key_lvStamina);
    _tutorialFlag->Forget();  // a fresh start reads the flag again
}

void StatManager::Save() {
    // One commit: a crash mid-save leaves all old or all new values, never a mix.
    engine::PlayerPrefs::Transaction transaction;
    // These writes must stay within the lifetime of `transaction` to share its commit. The
    // tutorial flag is not among them; it is stored through SetTutorialPassed.
    Save(key_playCount, playCount);
    Save(key_aiLV, _aiLV);
    Save(key_lvAttack, lvAttack);
    Save(key_lvAttackImpact, lvAttackImpact);
    Save(key_lvDefense, lvDefense);
    Save(key_lvWeight, lvWeight);
    Save(key_lvCritical, lvCritical);
    Save(key_lvStamina, lvStamina);
}

void StatManager::Save(std::string_view key, int value) {
    engine::PlayerPrefs::SetInt(key, value);
}

float StatManager::CalAttackDmgPoints(int lv, float base_point) {
    // Each step adds half the base, without compounding: base 10 at level 3 gives 10 + 5 x 2 = 20.
    return base_point + base_point * 0.5f * static_cast<float>(LevelSteps(lv));
}

float StatManager::CalAttackImpactPoints(int lv, float base_point) {
    // Shares the attack curve, so changing that curve also changes knock-back.
    return CalAttackDmgPoints(lv, base_point);
}

float StatManager::CalWeight(int lv, float base_point) {
    // The gain is a flat 10 per step whatever the base: at level 4 the player has 80 and a bot 50.
    return base_point + 10.f * static_cast<float>(LevelSteps(lv));
}

float StatManager::CalStmRegenSpdTime(int lv, float base_point) {
    return base_point + 0.01f * static_cast<float>(LevelSteps(lv));
}

int StatManager::CalCost(int lv) {
    // Multiplied as double so that a huge level saturates at INT_MAX instead of overflowing. Level
    // 4 costs 900.
    return TruncateToInt(static_cast<double>(std::max(lv, 1)) * kUpgradeCostPerLevel);
}

bool StatManager::UpgradeAttack() {
    lvAttack += 1;
    lvAttackImpact += 1;
    // Raised after both levels have changed, so listeners that read the stats see the new values.
    if (event_StatUp.HasListeners()) event_StatUp.Raise("Attack");
    return true;
}

bool StatManager::UpgradeDefense() {
    lvDefense += 1;
    // GetPlayerStat reads lvWeight and lvStamina, not lvDefense, so these two increments carry the
    // visible gain.
    lvWeight += 1;
    lvStamina += 1;
    if (event_StatUp.HasListeners()) event_StatUp.Raise("Defense");
    return true;
}

StatManager::Stats StatManager::GetPlayerStat() {
    Stats s;
    s.attack = CalAttackDmgPoints(lvAttack, base_attack);
    s.impact = CalAttackImpactPoints(lvAttackImpact, base_atkImpact);
    s.weight = CalWeight(lvWeight, base_weight);
    s.stamina = CalStmRegenSpdTime(lvStamina, base_stmRegen);
    return s;
}

StatManager::Stats StatManager::AIStatsLevel(int atkLv, int defLv) {
    Stats s;
    s.attack = CalAttackDmgPoints(atkLv, ai_base_attack);
    s.impact = CalAttackImpactPoints(atkLv, ai_base_atkImpact);
    s.weight = CalWeight(defLv, ai_base_weight);
    s.stamina = CalStmRegenSpdTime(defLv, ai_base_stmRegen);
    return s;
}

StatManager::Stats StatManager::GetAIStats(int league) {
    if (league == 1) return AIStatsLevel(1, 1);
    // The integer upper bound is excluded, giving 1..5 here and 1..4 below. In league 3, draws of
    // 5 and 2 give attack level 15 and defense level 6, hence attack 48 and weight 70.
    const int a = engine::random::Range(1, 6);
    const int b = engine::random::Range(1, 5);
    return AIStatsLevel(league * a, league * b);
}

float StatManager::GetAIResponse(int league) {
    engine::log::Info("Get ai res at league " + std::to_string(league));
    // Guards the table index below; raising highestLeague requires a row for each added league.
    if (league < 1 || league > RankManager::highestLeague) return kResponseOutsideLeagues;
    const ResponseRange& r = kResponseByLeague[league - 1];
    return engine::random::Range(r.minSeconds, r.maxSeconds);
}

int StatManager::GetAIBP() {
    const float p = static_cast<float>(RankManager::youRankPoints);
    // With 1000 rank points the result lies between 850 and 1500; with 0 points it is 0.
    const float r = engine::random::Range(-0.15f * p, 0.5f * p);
    return TruncateToInt(p + r);
}

int StatManager::GetAIBP(int league) {
    if (league == RankManager::youLeague()) return GetAIBP();
    const float a = static_cast<float>(kOtherLeagueBaseBP * league);
    // Reaches higher than the player's own league does: league 4 has a base of 1000 and gives 850
    // to 1800.
    const float r = engine::random::Range(-0.15f * a, 0.8f * a);
    return TruncateToInt(a + r);
}

}  // namespace gameplay
