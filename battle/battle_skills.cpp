#include "battle/battle_skills.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "fighter/player.h"
#include "progression/player_info.h"
#include "progression/skill_info.h"
#include "progression/skill_manager.h"
#include "skills/player_skill.h"

namespace gameplay {

void EquipHumanSkills(Player& human) {
    auto* slots = human.gameObject().GetComponent<skill::PlayerSkill>();
    if (!slots) slots = &human.gameObject().AddComponent<skill::PlayerSkill>();
    const int ids[2] = {PlayerInfo::skill_slot1(), PlayerInfo::skill_slot2()};
    for (int slot = 1; slot <= 2; ++slot) {
        const int id = ids[slot - 1];
        SkillTemplatePtr skill = SkillManager::GetSkillByID(id);
        if (!skill) continue;
        SkillInfoPtr info = SkillManager::FindSkill(id);
        slots->SetSlot(slot, skill, std::max(1, info ? info->lv() : 1));
    }
}

}  // namespace gameplay
