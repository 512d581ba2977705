// The battle scene's screens from this library: fills the battle screen's templates (god-mode
// offer, waiting cards, skill tutorial, tutorial guide, retry screen, ranking screen,
// victory effect) and adds the reward popup and the in-battle offer. Call after
// BuildBattleScene.
#pragma once

namespace engine {
class World;
}

namespace gameplay {

void InstallBattleScreens(engine::World& world);

}  // namespace gameplay
