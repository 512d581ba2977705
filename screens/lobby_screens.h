// The lobby's screens, built hidden with the scene: the stats screen, the skill screen,
// the daily reward popup (login bonus and coin gift) and the free-play league choice; and
// the tutorial guide that leads a new player through them.
#pragma once
#include "engine/core/object.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace gameplay {

struct LobbyScreens {
    engine::Handle<engine::GameObject> stats;
    engine::Handle<engine::GameObject> skills;
    engine::Handle<engine::GameObject> dailyReward;
    engine::Handle<engine::GameObject> freePlay;
};

LobbyScreens BuildLobbyScreens(engine::World& world);

// Creates the tutorial guide unless one lives (it survives scene loads).
void ShowTutorialGuide(engine::World& world);

}  // namespace gameplay
