// The player's stat upgrade levels and the stats records built from them; the bots' stats,
// reaction times and displayed battle points by league; the app-start counter, the ranked
// win counter and the stats tutorial flag. Static state, loaded once at start-up (after
// the ladder, so aiLV sees the league) and saved after each upgrade and ranked win. The
// state is the run's (engine::PerRun), behind these static names.
//
// Sections: stats record, constants, state, storage, formulas, upgrades, player and bots.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/per_run.h"
#include "progression/stored_values.h"

namespace gameplay {

class StatManager {
  public:
    // A fighter's six stats; a fresh record per request, copied by the fighter.
    struct Stats {
        float attack = 0.f;    // damage points of the attack
        float impact = 0.f;    // knock-back power of the attack
        float defense = 0.f;   // left at 0 by both builders
        float weight = 0.f;    // also the fighter's starting hp
        float critical = 0.f;  // left at 0 by both builders
        float stamina = 0.f;   // stamina regeneration speed
    };

    // Constants -----------------------------------------------------------------------
    static constexpr float base_attack = 10.f;          // player's attack at level 1
    static constexpr float base_atkImpact = 4.f;        // player's impact at level 1
    static constexpr float base_weight = 50.f;          // player's weight at level 1
    static constexpr float base_stmRegen = 0.5f;        // player's stamina regen at level 1
    static constexpr float ai_base_attack = 6.f;        // bots' attack at level 1
    static constexpr float ai_base_atkImpact = 4.f;     // bots' impact at level 1
    static constexpr float ai_base_weight = 20.f;       // bots' weight at level 1
    static constexpr float ai_base_stmRegen = 0.5f;     // bots' stamina regen at level 1
    static constexpr float baseCriticalChance = 0.15f;  // 0..1, before the charge bonus
    // Stored levels above this are damage, not play (the cost would overflow long before).
    static constexpr int maxStoredLevel = 100000;

    static constexpr std::string_view key_playCount = "playCount";
    static constexpr std::string_view key_aiLV = "lvAIBaseStats";
    static constexpr std::string_view key_lvAttack = "lvAttack";
    static constexpr std::string_view key_lvAttackImpact = "lvAttackImpact";
    static constexpr std::string_view key_lvDefense = "lvDefense";
    static constexpr std::string_view key_lvWeight = "lvWeight";
    static constexpr std::string_view key_lvCritical = "lvCritical";
    static constexpr std::string_view key_lvStamina = "lvStamina";
    static constexpr std::string_view key_tutorialPassed = "stat_tutorialPassed";

    // State (one run's, in the live engine) ------------------------------------------
    struct RunData {
        int playCount = 0;
        int lvAttack = 1;
        int lvDefense = 1;
        int lvAttackImpact = 1;
        int lvWeight = 1;
        int lvCritical = 1;
        int lvStamina = 1;
        int aiLV = 1;
        engine::Event<const std::string&> event_StatUp;
        stored_values::CachedFlag tutorialFlag{key_tutorialPassed};
    };
    template <auto Member>
    using Field = engine::RunField<RunData, Member>;

    static constexpr Field<&RunData::playCount> playCount{};  // app starts; 0 = first start
    static constexpr Field<&RunData::lvAttack> lvAttack{};
    static constexpr Field<&RunData::lvDefense> lvDefense{};
    static constexpr Field<&RunData::lvAttackImpact> lvAttackImpact{};
    static constexpr Field<&RunData::lvWeight> lvWeight{};
    static constexpr Field<&RunData::lvCritical> lvCritical{};  // saved and loaded, never raised
    static constexpr Field<&RunData::lvStamina> lvStamina{};
    // Raised with "Attack" or "Defense" after an upgrade.
    static constexpr engine::RunEvent<RunData, &RunData::event_StatUp> event_StatUp{};

    // Ranked win counter; the setter forces 1 while the player is in league 1.
    static int aiLV() { return _aiLV; }
    static void SetAiLV(int value);
    // Stats tutorial flag ("stat_tutorialPassed"), read once then cached.
    static bool tutorialPassed();
    // Writes the key only when the value changes.
    static void SetTutorialPassed(bool passed);

    // Storage -------------------------------------------------------------------------
    // Reads every counter and level; odd stored values are clamped with a warning.
    static void Load();
    // Writes playCount, aiLV and the six levels in one durable commit.
    static void Save();
    static void Save(std::string_view key, int value);

    // Formulas (a level below 1 counts as 1) ------------------------------------------
    static float CalAttackDmgPoints(int lv, float base_point);
    static float CalAttackImpactPoints(int lv, float base_point);
    static float CalWeight(int lv, float base_point);
    static float CalStmRegenSpdTime(int lv, float base_point);
    // Coins of the next upgrade at `lv`: 225 x max(lv, 1).
    static int CalCost(int lv);

    // Upgrades (the caller pays first and saves after) --------------------------------
    static bool UpgradeAttack();
    static bool UpgradeDefense();

    // Player and bots -----------------------------------------------------------------
    static Stats GetPlayerStat();
    // League 1: level-1 bot; else attack level league x 1..5, defense level league x 1..4.
    static Stats GetAIStats(int league);
    // Bot reaction time in seconds for `league` (3 outside 1..10). Logs the league.
    static float GetAIResponse(int league);
    // Displayed battle points of an opponent near the player's rank points.
    static int GetAIBP();
    // As GetAIBP() in the player's league; elsewhere around 250 x league.
    static int GetAIBP(int league);

  private:
    static Stats AIStatsLevel(int atkLv, int defLv);

    static constexpr Field<&RunData::aiLV> _aiLV{};
    static constexpr Field<&RunData::tutorialFlag> _tutorialFlag{};
};

}  // namespace gameplay
