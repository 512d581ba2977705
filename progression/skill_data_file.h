// Text form of SkillManager::SkillData: one JSON object without whitespace, keys
// "gacha_lv", "gacha_count", "skills" (each record "id", "name", "desc", "rarity",
// "count" in that order). Used for the save file and the shipped catalogue.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "progression/skill_manager.h"

namespace gameplay::skill_data_file {

std::string ToText(const SkillManager::SkillData& data);
// None (with a warning naming `where`) when the text is not JSON or not the layout above.
// Out-of-range numbers are clamped and fields of the wrong type take their defaults, each
// with a warning.
std::optional<SkillManager::SkillData> Parse(std::string_view text, std::string_view where);

}  // namespace gameplay::skill_data_file
