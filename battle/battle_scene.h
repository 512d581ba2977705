// Assembles the battle scene: the stage, the bots' stage guide, the camera, the battle
// flow and its battle screen (GameUI, GamePlayUI; the screens library fills in their
// overlays' templates). With a set-up given, the battle plays that instead of
// reading the battle configuration (the balance lab, tests).
#pragma once
#include <optional>

#include "battle/battle_setup.h"

namespace engine {
class World;
}

namespace gameplay {

class GamePlay;

GamePlay& BuildBattleScene(engine::World& world, const std::optional<BattleSetup>& setup = {},
                           bool withHud = true);

}  // namespace gameplay
