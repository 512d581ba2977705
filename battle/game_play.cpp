#include "battle/game_play.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "progression/game_flow.h"
#include "progression/game_play_manager.h"

namespace gameplay {

bool GamePlay::isTutorial() const {
    return GamePlayManager::isTutorial;
}

void GamePlay::Awake() {
    if (GamePlay* live = Instance(); live && live != this) {
        world().Destroy(gameObject());
        return;
    }
    instance_ = this;
}

void GamePlay::Start() {
    engine::log::Info("[gameplay] battle with " + std::to_string(GamePlayManager::totalPlayers) +
                      " fighters at league " + std::to_string(GamePlayManager::play_league()));
    event_BattleStart.Raise();
}

void GamePlay::OnDestroy() {
    if (Instance() == this) {
        instance_.Reset();
        // The battle's static events belong to its scene.
        event_GameOver.Clear();
        event_BattleStart.Clear();
    }
}

void GamePlay::EndBattle(bool isWin) {
    if (isGameOver_) return;
    isGameOver_ = true;
    isPlayerWin_ = isWin;
    event_GameOver.Raise();
    GameFlow* flow = GameFlow::Current();
    if (!flow) return;
    if (GamePlayManager::isTutorial) {
        flow->OnGamePlayEnded(isWin);
        flow->NextBattle();
    } else if (GamePlayManager::play_mode == GamePlayManager::PlayMode::FreePlay) {
        flow->GoToLobby();
    }
}

void GamePlay::ShowSummary(bool toLobby) {
    GameFlow* flow = GameFlow::Current();
    if (!flow || !isGameOver_) return;
    flow->OnGamePlayEnded(isPlayerWin_);
    if (toLobby)
        flow->NextToLobby();
    else
        flow->NextBattle();
}

}  // namespace gameplay
