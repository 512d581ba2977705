#include "battle/battle_scene.h"

#include "ai/ai_guide.h"
#include "battle/battle_look.h"
#include "battle/game_camera_manager.h"
#include "battle/game_play.h"
#include "battle/game_play_ui.h"
#include "battle/game_stage.h"
#include "battle/game_ui.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace gameplay {

GamePlay& BuildBattleScene(engine::World& world, const std::optional<BattleSetup>& setup,
                           bool withHud) {
    // The set-up first: the stage is built for it and draws from the battle's stream.
    engine::GameObject& battle = world.CreateObject("GamePlay");
    GamePlay& play = battle.AddComponent<GamePlay>();
    play.SetSetup(setup ? GamePlay::Seeded(*setup) : GamePlay::SetupFromConfiguration());

    // The look before any fighter exists; the stage in its league's sky and surfaces.
    battle_look::Dress(play);
    GameStage::Create(world, play.random(), battle_look::StageLook(play.setup().league));
    world.CreateObject("AIGuide").AddComponent<AIGuide>();

    GameCameraManager::Create(world);

    if (withHud) {
        world.CreateObject("GameUI").AddComponent<GameUI>();
        world.CreateObject("GamePlayUI").AddComponent<GamePlayUI>();
    }
    return play;
}

}  // namespace gameplay
