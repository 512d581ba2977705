// The finished look of a real battle: fighters with their animated models, effects and
// skill poses, told apart by the fighter colours; the stage in its league's sky and
// surfaces; the battle's knock-out, final-blow and victory effects.
#pragma once
#include <glm/vec4.hpp>

#include "engine/core/world.h"
#include "progression/character.h"
#include "stage/stage_scene_data.h"

namespace gameplay {

class GamePlay;

namespace battle_look {

// The skin fighter `playerId` wears: the human its own (the first), bots alternate so
// two bots side by side differ in more than colour.
int SkinFor(int playerId);
// The fighter template of a battle: the fighter, its model built with SkinFor(its id),
// PlayerEffect and FighterSkillPose. The human's model is drawn in `humanColor` (its own
// skin colour; the battle does not tint the human).
engine::ObjectTemplate FighterTemplate(glm::vec4 humanColor);
// League `league`'s stage look (clamped into 1..10): its two lighting sets and its three
// surface materials, made once per run and shared by its battles.
stage_scene::Look StageLook(int league);
// The character the human plays, from the character records (the battle's stick figure
// when the record is missing).
CharacterPtr HumanCharacter();
// Puts the look on a battle whose set-up is known and whose fighters do not exist yet:
// the fighter template, the fighter colours (colour-blind set when switched on), the
// characters and the effect templates.
void Dress(GamePlay& play);

}  // namespace battle_look
}  // namespace gameplay
