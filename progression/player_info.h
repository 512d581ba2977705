// The player's two equipped skills, kept only in the preference store under
// "player_skill_slot1" and "player_skill_slot2" (defaults 1001 and 1002).
#pragma once
#include <string_view>

namespace gameplay {

class PlayerInfo {
  public:
    static constexpr std::string_view key_slotPrefix = "player_skill_slot";

    static int skill_slot1() { return GetSlotSkillID(1); }
    static void SetSkill_slot1(int id) { SetSlotSkillID(1, id); }
    static int skill_slot2() { return GetSlotSkillID(2); }
    static void SetSkill_slot2(int id) { SetSlotSkillID(2, id); }

    // Skill id in slot `i` (1 or 2), default 1000 + i. Once the catalogue is loaded, a
    // stored id it does not know gives the default, with a warning (the store is kept).
    static int GetSlotSkillID(int i);
    // Writes the slot at once.
    static void SetSlotSkillID(int i, int id);
};

}  // namespace gameplay
