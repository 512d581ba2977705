// The skill catalogue the player owns cards of, the skill gacha and its level, the card
// counts that set skill levels, the level scaling of skill numbers, and the bots' skills.
// Static facade over the run's state (engine::PerRun): Load once at start-up (after coins
// and stats); Save after each spin,
// reward and skill screen exit. The catalogue and gacha state live in "skill_data.json"
// in the app data folder; the shipped catalogue is the resource "Data/skill_data".
//
// Sections: data, storage, lookups, gacha, cards won, debug, bots, level scaling, flags.
#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/per_run.h"
#include "progression/skill_info.h"
#include "progression/skill_template.h"
#include "progression/stored_values.h"

namespace engine::random {
class Stream;
}

namespace gameplay {

class SkillManager {
  public:
    // The whole saved state.
    struct SkillData {
        int gacha_lv = 1;                  // 1..10
        int gacha_count = 0;               // spins since the last gacha level-up
        std::vector<SkillInfoPtr> skills;  // catalogue in file order
    };

    static constexpr int maxGachaLevel = 10;
    static constexpr std::string_view dataFileName = "skill_data.json";
    static constexpr std::string_view shippedCatalogue = "Data/skill_data";
    static constexpr std::string_view key_tutorialPassed = "skill_tutorialPassed";

    // One run's state, in the live engine.
    struct RunData {
        std::array<float, 3> gachaChance = {100.f, 0.f, 0.f};
        SkillData skillData;
        bool loaded = false;
        stored_values::CachedFlag tutorialFlag{key_tutorialPassed};
        std::vector<SkillInfo::LastUpdatedInfo> lastGotSkillList;
    };

    // Thresholds of one ordinary draw; entries 1 and 2 are rewritten before each draw.
    static constexpr engine::RunField<RunData, &RunData::gachaChance> gachaChance{};

    // Data ----------------------------------------------------------------------------
    static bool isLoaded() { return _loaded; }
    static const SkillData& skillData() { return _skillData; }
    static int totalSkills() { return static_cast<int>(_skillData->skills.size()); }
    static const std::vector<SkillInfoPtr>& skillList() { return _skillData->skills; }
    static int gachaLv() { return _skillData->gacha_lv; }
    static int gachaCount() { return _skillData->gacha_count; }
    // Spins needed at the current gacha level: lv x (lv + 4).
    static int gachaNextLevelUp() { return gachaLv() * (gachaLv() + 4); }
    // What the last spin or reward gave (memory only).
    static const std::vector<SkillInfo::LastUpdatedInfo>& last_GotSkill_list() {
        return _lastGotSkillList;
    }

    // Storage -------------------------------------------------------------------------
    // app data folder / "skill_data.json".
    static std::filesystem::path dataPath();
    // Reads the save file, else the shipped catalogue, then refreshes names, texts and
    // rarities from the shipped one. A corrupt save is moved aside with a warning and the
    // shipped catalogue is used; a broken shipped catalogue never trims stored cards.
    static void Load();
    // Writes the whole state atomically. False (with a warning) when nothing was loaded
    // or the write failed; the previous file is then intact.
    static bool Save();
    // Deletes the save file (all player data deleted); memory is left as it is.
    static void ResetData();

    // Lookups -------------------------------------------------------------------------
    // Template from "Skills/skill_<id>", not cached here; null (warning) when missing.
    static SkillTemplatePtr GetSkillByID(int id);
    // First record with `id`; for an unknown id a new empty record (id 0, count 0) that is
    // not added to the catalogue, with a warning.
    static SkillInfoPtr GetSkillInfo(int id);
    // First record with `id`, or null; no warning.
    static SkillInfoPtr FindSkill(int id);

    // Gacha (draws use the global random generator) -----------------------------------
    // One draw with the odds of the current gacha level.
    static SkillInfoPtr GachaSkill();
    // A uniform pick among the records of `rarity`; null (warning) when there is none.
    static SkillInfoPtr GachaSkill(int rarity);
    static SkillInfoPtr GachaSkill(int rarity, engine::random::Stream& stream);
    // Ten cards: ceil(gacha_lv / 2) guaranteed 2- or 3-star cards scattered among
    // ordinary draws. Changes no counts.
    static std::vector<SkillInfoPtr> Gacha10Skills();
    // One spin done: counts it and raises the gacha level when enough spins were made.
    static void UpdateGachaLevel();

    // Cards won -----------------------------------------------------------------------
    static void ClearLastGotSkillList();
    // Adds `amount` cards to skill `id` and records it in last_GotSkill_list; an unknown id
    // does nothing (warning). Does not save.
    static void GotSkill(int id, int amount);
    static void LogGotSkillInfo();

    // Debug (do not save) -------------------------------------------------------------
    static void UnlockAllSkills();
    // 1 card of skill 1001, none of the others.
    static void ResetAllSkills();

    // Bots (by the player's ranked league) --------------------------------------------
    // Template of a skill of a rarity allowed in the league; null when none exists. A
    // battle passes its own stream, so its picks follow its seed alone; without one the
    // draws come from the run's default stream.
    static SkillTemplatePtr GetAISkill(engine::random::Stream& stream);
    static int GetAISkillLevel(engine::random::Stream& stream);
    static SkillTemplatePtr GetAISkill();
    static int GetAISkillLevel();

    // Level scaling -------------------------------------------------------------------
    // ((lv - 1) x lv / 22 + 1) x baseDmg.
    static float DamageByLevel(int lv, float baseDmg);
    static float ImpactByLevel(int lv, float baseImpact);
    // baseCooldown / lv^0.7 + 0.1 seconds; a level below 1 counts as 1.
    static float CooldownByLevel(int lv, float baseCooldown);

    // Flags ---------------------------------------------------------------------------
    // Skill screen tutorial flag ("skill_tutorialPassed"), read once then cached.
    static bool tutorialPassed();
    // Writes the key only when the value changes.
    static void SetTutorialPassed(bool passed);

  private:
    static void CheckAndUpdateSkillData(const std::optional<SkillData>& shipped);
    static void AddToLastGotSkillList(int id, int amount);
    static void EnsureLoaded(std::string_view operation);

    static constexpr engine::RunField<RunData, &RunData::skillData> _skillData{};
    static constexpr engine::RunField<RunData, &RunData::loaded> _loaded{};
    static constexpr engine::RunField<RunData, &RunData::tutorialFlag> _tutorialFlag{};
    static constexpr engine::RunField<RunData, &RunData::lastGotSkillList> _lastGotSkillList{};
};

}  // namespace gameplay
