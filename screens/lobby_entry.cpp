/*
 * Turns the player's rank state into a simple menu and passes the presses on to GameFlow. Start
 * builds the buttons once, and their callbacks lead to OnPressPlay or OnSelectFreePlay.
 */
#include "screens/lobby_entry.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "presentation/simple_menu.h"
#include "progression/game_flow.h"
#include "progression/rank_manager.h"

namespace gameplay {

void LobbyEntry::Start() {
    // Callbacks hold a handle, so a press after this component is gone does nothing.
    engine::Handle<LobbyEntry> self(this);
    std::vector<MenuButton> buttons;
    buttons.push_back({"Play ranked", [self] {
                           if (LobbyEntry* l = self.Get()) l->OnPressPlay();
                       }});
    // With no completed league the loop adds nothing and only ranked play is offered. Later
    // progress does not add buttons to a menu already built.
    for (int league = 1; league <= freePlayTopLeague(); ++league) {
        buttons.push_back(
            {"Free play: " + std::string(RankManager::GetLeagueName(league)), [self, league] {
                 if (LobbyEntry* l = self.Get()) l->OnSelectFreePlay(league);
             }});
    }
    const std::string title = std::string(RankManager::GetLeagueName()) + " League - rank " +
                              std::to_string(RankManager::youRank()) + ", " +
                              std::to_string(RankManager::youRankPoints) + " points";
    BuildSimpleMenu(world(), title, buttons);
}

void LobbyEntry::OnPressPlay() {
    if (GameFlow* flow = GameFlow::For("play ranked")) flow->GoToRankedMode();
}

int LobbyEntry::freePlayTopLeague() {
    return RankManager::youTopLeague;
}

void LobbyEntry::OnSelectFreePlay(int league) {
    // Public callers can pass any number, so the range is tested again against the current top
    // league.
    if (league < 1 || league > freePlayTopLeague()) {
        engine::log::Warning("[lobby] league " + std::to_string(league) +
                             " is not completed yet; free play offers 1.." +
                             std::to_string(freePlayTopLeague()));
        return;
    }
    if (GameFlow* flow = GameFlow::For("free play")) flow->GoToFreePlaylMode(league);
}

}  // namespace gameplay
