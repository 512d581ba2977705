/*
 * Gives the engine one builder function for each game scene. Registering builds nothing; a builder
 * fills the world it is handed when its scene is loaded. The normal path starts at Boot, which is
 * told the index of the scene to follow, by default 1 (GameInit).
 */
#include "app/scenes.h"

#include "battle/battle_scene.h"
#include "engine/core/engine.h"
#include "fighter/presentation/game_play_audio.h"
#include "game/boot.h"
#include "game/boot_screen.h"
#include "game/game_debug.h"
#include "game/game_manager.h"
#include "game/game_setting.h"
#include "game/setting_screen.h"
#include "presentation/audio_manager.h"
#include "screens/battle_screens.h"
#include "screens/game_lobby.h"
#include "services/notifications/game_notification.h"
#include "services/platform/mediation_service.h"

namespace gameplay {

void RegisterGameScenes(engine::Engine& engine, const SceneOptions& options) {
    auto& scenes = engine.scenes();
    // options is captured by value because the builder runs later, when the caller's object may be
    // gone.
    scenes.Register(0, "Boot", [options](engine::World& w) {
        w.CreateObject("notification").AddComponent<utils::GameNotification>();
        // The advert SDK needs a while to come up; started with the scene, it is ready by the
        // time the boot asks, so the boot's own pauses are all the player waits.
        sdk::MediationService::Get().Initialize();
        auto& boot = w.CreateObject("boot").AddComponent<vantro::Boot>();
        boot.nextSceneIndex = options.bootNextSceneIndex;
        // The screen sits on the same object as the boot it points to, so the two share a
        // lifetime.
        boot.gameObject().AddComponent<vantro::BootScreen>().boot = &boot;
    });
    scenes.Register(1, "GameInit", [](engine::World& w) {
        w.CreateObject("GameManager").AddComponent<GameManager>();
        w.CreateObject("AudioManager").AddComponent<AudioManager>();
        vantro::debug::GameDebug::Create(w);
        vantro::debug::FPSDisplay::Create(w);
        vantro::debug::OnScreenLog::Create(w);
        // Comes last so that the AudioManager exists when the settings are applied.
        GameSetting::ApplyToAudio();
    });
    scenes.Register(2, "GamePlay", [](engine::World& w) {
        BuildBattleScene(w);
        // The screens are installed once the battle scene has been built.
        InstallBattleScreens(w);
        GamePlayAudio::Create(w);
        SettingScreen::Create(w, /*inBattle=*/true);
    });
    scenes.Register(3, "Lobby", [](engine::World& w) {
        BuildLobbyScene(w);
        SettingScreen::Create(w, /*inBattle=*/false);
    });
    // Holds just one empty object.
    scenes.Register(4, "Shop", [](engine::World& w) { w.CreateObject("Shop"); });
}

}  // namespace gameplay
