#include "battle/game_play.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/game_manager.h"
#include "game/game_play_manager.h"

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
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (GamePlayManager::isTutorial) {
        gm->OnGamePlayEnded(isWin);
        gm->NextBattle();
    } else if (GamePlayManager::play_mode == GamePlayManager::PlayMode::FreePlay) {
        gm->currentState = GameManager::GameState::Lobby;
        gm->LoadScene(GameManager::SceneBuildIndex::Lobby);
    }
}

void GamePlay::ShowSummary(bool toLobby) {
    GameManager* gm = GameManager::Instance();
    if (!gm || !isGameOver_) return;
    gm->OnGamePlayEnded(isPlayerWin_);
    if (toLobby)
        gm->NextToLobby();
    else
        gm->NextBattle();
}

}  // namespace gameplay
