// The persistent game controller: created in the first scene after boot, it survives
// every later scene change and owns the game state, all scene changes between the lobby
// and battles, the interstitial decision between battles, loading saved progress at
// start-up, pausing by time scale and the reminder scheduled when the app goes to the
// background.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/date_time.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/per_run.h"
#include "engine/core/scene_manager.h"
#include "progression/battle_result.h"
#include "progression/game_flow.h"

namespace gameplay {

class GameManager final : public engine::Component, public GameFlow {
  public:
    enum class SceneBuildIndex { Boot = 0, GameInit = 1, GamePlay = 2, Lobby = 3, Shop = 4 };
    enum class GameState { Init = 0, Brawl = 1, VS100 = 2, Shop = 3, Lobby = 4 };

    // The single live controller (null when none lives).
    static GameManager* Instance() { return instance_.Get(); }

    // Scene data --------------------------------------------------------------------
    int targetFrameRate = 60;
    bool _noInterstitialAd = false;

    // State -------------------------------------------------------------------------
    GameState currentState = GameState::Brawl;
    engine::Event<GameState> onStateChanged;
    bool _isGamePlayEnded = false;
    struct RunData {
        int prevSceneIndex = 0;
    };
    static constexpr engine::RunField<RunData, &RunData::prevSceneIndex> _prevSceneIndex{};
    std::optional<engine::DateTime> first_play_date;

    static bool isGamePaused();
    static bool isTutorial();  // true until both the skill and the stats tutorial are passed
    int _roundCount() const;

    // Scene flow --------------------------------------------------------------------
    void LoadScene(int buildIndex);
    void LoadScene(SceneBuildIndex index) { LoadScene(static_cast<int>(index)); }
    void LoadPrevScene();
    void GoToRankedMode() override;
    void GoToFreePlaylMode(int league) override;
    void GoToTestGamePlay(int playMode, int players, bool ai, bool countdown, bool waitForOpps);
    void RestartGamePlay() override;
    void NextBattle() override;
    void NextToLobby() override;
    void GoToLobby() override;
    void GoToShop();
    void OnExitShop();
    void OnGamePlayEnded(bool isWin) override;
    // Once per battle: counts it and applies its result to progression.
    void OnGamePlayEnded(const BattleResult& result) override;
    // True when an interstitial is being shown: the caller's flow then continues in
    // onShowAdEnded when it closes. False: the caller continues itself.
    bool CheckInterstitialAd(std::function<void()> onShowAdEnded);
    void PauseGame() override;
    void ResumeGame() override;
    void DeletePlayerData() override;
    // Restarts from the boot scene; the controller is destroyed and made anew.
    static void Boot();
    void LogAnalyticsEquipSkills();

    // Callbacks ---------------------------------------------------------------------
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

  private:
    void InitData();
    void OnSceneLoaded(const engine::SceneInfo& scene);
    void RaiseStateChanged();

    static inline engine::Handle<GameManager> instance_;
    bool duplicate_ = false;
    engine::ListenerId sceneListener_ = 0;
};

}  // namespace gameplay
