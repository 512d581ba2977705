// The live battle. For now it holds only what the game flow needs: the static flags and
// events other code reads, and a way to end the battle with a result. Fighters, stage and
// the fight itself come with the battle subsystem.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/per_run.h"

namespace gameplay {

class GamePlay : public engine::Component {
  public:
    static GamePlay* Instance() { return instance_.Get(); }

    // One run's state, in the live engine.
    struct RunData {
        bool restartGamePlay = false;
        engine::Event<> event_GameOver;
        engine::Event<> event_BattleStart;
    };
    // Set by the controller's restart; cleared only when the controller is created.
    static constexpr engine::RunField<RunData, &RunData::restartGamePlay> RestartGamePlay{};
    static constexpr engine::RunEvent<RunData, &RunData::event_GameOver> event_GameOver{};
    static constexpr engine::RunEvent<RunData, &RunData::event_BattleStart> event_BattleStart{};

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
