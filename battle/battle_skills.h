// The human fighter's equipped skills in a battle: slots 1 and 2 from the player's
// equipped skill ids at their owned levels (the skill buttons fire them).
#pragma once

namespace gameplay {

class Player;

// Gives `human` its skill slots; a skill id without a template leaves its slot empty.
void EquipHumanSkills(Player& human);

}  // namespace gameplay
