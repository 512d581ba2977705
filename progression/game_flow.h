// Seam to the game controller for the code below it (the battle, the screens): the scene
// changes they ask for when a battle ends or a button is pressed. The controller binds
// itself while it lives; a request with none bound is dropped with a warning naming it.
// A screen that needs another of the controller's operations adds it here.
#pragma once

#include "progression/battle_result.h"

namespace engine {
class Component;
}

namespace gameplay {

class GameFlow {
  public:
    virtual void GoToRankedMode() = 0;
    virtual void GoToFreePlaylMode(int league) = 0;
    virtual void NextBattle() = 0;
    virtual void NextToLobby() = 0;
    virtual void GoToLobby() = 0;
    virtual void OnGamePlayEnded(bool isWin) = 0;
    // Once per battle: counts the battle and applies its result (ApplyBattleResult).
    virtual void OnGamePlayEnded(const BattleResult& result) = 0;
    // The lobby screens and the settings: time scale 0 / 1, reload the battle, a fresh game.
    virtual void PauseGame() = 0;
    virtual void ResumeGame() = 0;
    virtual void RestartGamePlay() = 0;
    virtual void DeletePlayerData() = 0;

    // The bound controller, or null (none bound, or it was destroyed).
    static GameFlow* Current();
    // The bound controller for `request`; null with a warning "[flow] <request>: no game
    // controller" when there is none.
    static GameFlow* For(const char* request);
    // `owner` (usually `flow` itself) serves the requests until it is destroyed or unbinds.
    static void Bind(engine::Component& owner, GameFlow& flow);
    static void Unbind(const engine::Component& owner);

  protected:
    ~GameFlow() = default;
};

}  // namespace gameplay
