/*
 * Registers how each scene is filled; the callbacks create the root objects when a scene is built,
 * not during registration.
 */
#include "game/scenes.h"

#include "battle/battle_stand_in_screen.h"
#include "battle/game_play.h"
#include "engine/core/engine.h"
#include "game/boot.h"
#include "game/boot_screen.h"
#include "game/game_manager.h"
#include "screens/lobby_entry.h"
#include "services/notifications/game_notification.h"

namespace gameplay {

// The numbers must match GameManager::SceneBuildIndex, since the controller loads scenes by that
// index. The name "Boot" matters too: GameManager::Boot loads by it.
void RegisterGameScenes(engine::Engine& engine, const SceneOptions& options) {
    auto& scenes = engine.scenes();
    // options is captured by copy because the callback can run after this function has returned
    // and the caller's object is gone.
    scenes.Register(0, "Boot", [options](engine::World& w) {
        w.CreateObject("notification").AddComponent<utils::GameNotification>();
        auto& boot = w.CreateObject("boot").AddComponent<vantro::Boot>();
        // Boot gets its target before BootScreen is added and pointed at it.
        boot.nextSceneIndex = options.bootNextSceneIndex;
        boot.gameObject().AddComponent<vantro::BootScreen>().boot = &boot;
    });
    scenes.Register(1, "GameInit", [](engine::World& w) {
        w.CreateObject("GameManager").AddComponent<GameManager>();
    });
    scenes.Register(2, "GamePlay", [](engine::World& w) {
        auto& battle = w.CreateObject("GamePlay");
        battle.AddComponent<GamePlay>();
        battle.AddComponent<BattleStandInScreen>();
    });
    scenes.Register(3, "Lobby",
                    [](engine::World& w) { w.CreateObject("Lobby").AddComponent<LobbyEntry>(); });
    scenes.Register(4, "Shop", [](engine::World& w) { w.CreateObject("Shop"); });
}

}  // namespace gameplay
