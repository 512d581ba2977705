// The lobby scene's controller: the player's own fighter on a small stage, moved with the
// battle's drag-and-dash control, with its stats and equipped skills kept current; the
// two skill buttons to try the skills on the training dummy; the buttons that open ranked
// play, free play, the stats and skill screens; and the daily reward popup.
//
//   idle            fighter controllable, top panel and tabs shown
//   a screen open   control off; the screen is checked every 0.15 s (scaled)
//   screen closed   GoBack(): stats and skills refreshed, control, panels and settings back
#pragma once
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace gameplay {

class CharacterDispBox;
class Player;
class PlayerControl;
class SettingScreenView;

class GameLobby final : public engine::Component {
  public:
    static constexpr float kWatchEvery = 0.15f;      // seconds (scaled) between checks
    static constexpr float kDailyRewardDelay = 1.f;  // seconds (scaled)
    static constexpr glm::vec3 kSpawn{-2.2f, 0.2f, 0.f};
    static constexpr glm::vec3 kDummyAt{2.6f, 1.3f, 0.f};

    static GameLobby* Instance() { return instance_.Get(); }

    // Scene data ----------------------------------------------------------------------
    engine::Handle<engine::GameObject> _topPanel, _tabs;
    engine::Handle<engine::GameObject> vcam_playerZoom;  // on while the stats screen is open
    engine::Handle<Player> _player;
    engine::Handle<CharacterDispBox> _playerSpot;  // where the fighter stands and comes back to
    engine::Handle<engine::GameObject> _statsUpgradeScreen, _skillSetupScreen;
    // The login bonus on the launch's first lobby visit, the coin gift on later ones (both
    // pay the one daily reward).
    engine::Handle<engine::GameObject> _dailyRewardPopup;
    engine::Handle<engine::GameObject> _freeplaySelection;
    engine::Handle<PlayerControl> _playerControl;
    engine::Handle<SettingScreenView> _settingScreen;

    // Buttons ---------------------------------------------------------------------------
    void OnPressPlay();
    void OnPressFreePlay();
    void OnPressStats();
    void OnPressSkill();
    // The daily reward popup, which itself decides whether it has anything to offer.
    void CheckDailyCoinRewards();

    // Fighter -------------------------------------------------------------------------
    void SetPlayer(Player& player, int pID);
    void UpdatedPlayerStats();
    void UpdatedPlayerSkill();

    // Whether this visit's daily popup is the coin gift (tests).
    bool offersCoinGift() const { return coinGift_; }
    // The screen being watched, if any (tests).
    engine::GameObject* watchedScreen() const { return watched_.Get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Routine WaitForScreenClosed(engine::Handle<engine::GameObject> screen);
    engine::Routine DailyRewardLater();
    void Watch(engine::GameObject& screen);
    void GoBack();
    void ShowPanels(bool show);

    static inline engine::Handle<GameLobby> instance_;
    engine::Handle<engine::GameObject> watched_;
    engine::RoutineId watch_ = 0;
    bool coinGift_ = false;
};

// Builds the lobby scene: stage, fighter, dummy, camera, the lobby canvas, every lobby
// screen (hidden) and the controller. Transient reference.
GameLobby& BuildLobbyScene(engine::World& world);

}  // namespace gameplay
