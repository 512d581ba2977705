// The live battle. For now it holds only what the game flow needs: the static flags and
// events other code reads, and a way to end the battle with a result. Fighters, stage and
// the fight itself come with the battle subsystem.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace gameplay {

class GamePlay : public engine::Component {
  public:
    static GamePlay* Instance() { return instance_.Get(); }

    // Set by the controller's restart; cleared only when the controller is created.
    static inline bool RestartGamePlay = false;
    static inline engine::Event<> event_GameOver;
    static inline engine::Event<> event_BattleStart;

    bool isGameOver() const { return isGameOver_; }
    bool isPlayerWin() const { return isPlayerWin_; }
    bool isTutorial() const;

    // Ends the battle: raises the game-over event and hands over to the flow after it
    // (the tutorial goes straight on to the first ranked battle; a ranked battle reports
    // its end and waits for ShowSummary's choice; free play returns to the lobby).
    void EndBattle(bool isWin);
    // After a ranked battle: the player's choice on the summary, next battle or lobby.
    void ShowSummary(bool toLobby);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    static inline engine::Handle<GamePlay> instance_;
    bool isGameOver_ = false;
    bool isPlayerWin_ = false;
};

}  // namespace gameplay
