/*
 * Reads and writes the equipped skill ids through one key built from a prefix and the slot number.
 */
#include "progression/player_info.h"

#include <string>

#include "engine/core/log.h"
#include "engine/storage/preference_store.h"
#include "progression/skill_manager.h"

namespace gameplay {
namespace {

std::string SlotKey(int i) {
    return std::string(PlayerInfo::key_slotPrefix) + std::to_string(i);
}

}  // namespace

int PlayerInfo::GetSlotSkillID(int i) {
    const int fallback = 1000 + i;
    const int id = engine::PlayerPrefs::GetInt(SlotKey(i), fallback);
    // The default passes unchecked, and without a filled catalogue no id can be called unknown, so
    // the stored one is returned as it is.
    if (id == fallback || !SkillManager::isLoaded() || SkillManager::totalSkills() == 0 ||
        SkillManager::FindSkill(id))
        return id;
    engine::log::Warning("[skill] slot " + std::to_string(i) + " holds unknown skill id " +
                         std::to_string(id) + "; using " + std::to_string(fallback));
    return fallback;
}

void PlayerInfo::SetSlotSkillID(int i, int id) {
    engine::PlayerPrefs::SetInt(SlotKey(i), id);
}

}  // namespace gameplay
