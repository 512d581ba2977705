// The battle's fighters take their skills: the human its two equipped skills in slots 1
// and 2 (slot 0 stays empty), a bot one skill of the player's league in slot 0. A skill id
// without a usable template leaves its slot empty (the catalogue warns). A bot's pick
// draws from the battle's stream. A bot in the human's seat (the balance lab) gets a bot's
// skill in slot 0 as well.
#pragma once

namespace engine::random {
class Stream;
}

namespace gameplay {

class Player;

void EquipHumanSkills(Player& player);
void EquipBotSkill(Player& player, engine::random::Stream& battleStream);

}  // namespace gameplay
