/*
 * Fills a fighter's PlayerSkill slots, either from the human's equipped skill ids or from one pick
 * made with the battle's random stream.
 */
#include "battle/battle_skills.h"

#include "engine/core/game_object.h"
#include "fighter/player.h"
#include "progression/player_info.h"
#include "progression/skill_manager.h"
#include "skills/player_skill.h"

namespace gameplay {
namespace {

skill::PlayerSkill& Slots(Player& player) {
    if (auto* s = player.gameObject().GetComponent<skill::PlayerSkill>()) return *s;
    return player.gameObject().AddComponent<skill::PlayerSkill>();
}

}  // namespace

void EquipHumanSkills(Player& player) {
    skill::PlayerSkill& slots = Slots(player);
    for (int slot : {1, 2}) {
        SkillInfoPtr info = SkillManager::GetSkillInfo(PlayerInfo::GetSlotSkillID(slot));
        if (SkillTemplatePtr t = info ? info->skill() : nullptr) slots.SetSlot(slot, t, info->lv());
    }
}

// The stream goes to the skill pick first, and to the level only when a template came back, so
// changing this order can change what a given stream yields.
void EquipBotSkill(Player& player, engine::random::Stream& battleStream) {
    if (SkillTemplatePtr t = SkillManager::GetAISkill(battleStream))
        Slots(player).SetSlot(0, t, SkillManager::GetAISkillLevel(battleStream));
}

}  // namespace gameplay
