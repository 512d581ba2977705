/*
 * Builds the four lobby screens in the given world and returns handles to their game objects,
 * while the tutorial guide is made separately on request.
 */
#include "screens/lobby_screens.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "progression/game_flow.h"
#include "progression/rank_manager.h"
#include "screens/league_display.h"
#include "screens/lobby_kit.h"
#include "screens/lobby_skill.h"
#include "screens/lobby_stats.h"
#include "screens/login_bonus.h"
#include "screens/tutorial_guide.h"

namespace gameplay {

LobbyScreens BuildLobbyScreens(engine::World& world) {
    LobbyScreens s;
    // Create returns the screen's component; the struct keeps the game object that carries it.
    s.freePlay = &UI_FreePlayLeagueSelection::Create(world).gameObject();
    s.stats = &LobbyStats::Create(world).gameObject();
    s.skills = &LobbySkill::Create(world).gameObject();
    s.dailyReward = &UI_LogingBonus::Create(world).gameObject();
    return s;
}

void ShowTutorialGuide(engine::World& world) {
    if (!UI_GameTutorialGuide::Instance()) UI_GameTutorialGuide::Create(world);
}

}  // namespace gameplay
