#include "screens/lobby_entry.h"

#include "engine/core/log.h"
#include "game/game_manager.h"
#include "progression/rank_manager.h"

namespace gameplay {

void LobbyEntry::OnPressPlay() {
    if (GameManager* gm = GameManager::Instance()) gm->GoToRankedMode();
}

int LobbyEntry::freePlayTopLeague() {
    return RankManager::youTopLeague;
}

void LobbyEntry::OnSelectFreePlay(int league) {
    if (league < 1 || league > freePlayTopLeague()) {
        engine::log::Warning("[lobby] league " + std::to_string(league) +
                             " is not completed yet; free play offers 1.." +
                             std::to_string(freePlayTopLeague()));
        return;
    }
    if (GameManager* gm = GameManager::Instance()) gm->GoToFreePlaylMode(league);
}

}  // namespace gameplay
