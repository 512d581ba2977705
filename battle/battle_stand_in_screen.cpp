/*
 * Puts up a two-button menu that settles the battle and, in a ranked game that is no tutorial,
 * replaces it with a second menu when the game-over event arrives. Both menus drive GamePlay, the
 * first through EndBattle and the second through ShowSummary. The handle to the current menu is
 * kept so that the swap can remove it.
 */
#include "battle/battle_stand_in_screen.h"

#include "battle/game_play.h"
#include "engine/core/world.h"
#include "presentation/simple_menu.h"
#include "progression/game_play_manager.h"
#include "progression/rank_manager.h"

namespace gameplay {

void BattleStandInScreen::Start() {
    GamePlay::event_GameOver.Subscribe(
        [this] {
            // Ranked battles end on the summary choice; the others move on by themselves.
            if (!GamePlayManager::isTutorial &&
                GamePlayManager::play_mode == GamePlayManager::PlayMode::Ranked)
                ShowSummaryChoice();
        },
        this);
    ShowResultChoice();
}

void BattleStandInScreen::OnDestroy() {
    // The subscribed callback holds this component's pointer, so it must not outlast the
    // component.
    GamePlay::event_GameOver.UnsubscribeOwner(this);
}

void BattleStandInScreen::ShowResultChoice() {
    const std::string title =
        std::string(GamePlayManager::isTutorial ? "Tutorial battle" : "Battle") + " - " +
        std::string(RankManager::GetLeagueName(GamePlayManager::play_league())) + " League, " +
        std::to_string(GamePlayManager::totalPlayers) + " fighters";
    menu_ = &BuildSimpleMenu(world(), title,
                             {{"Win",
                               [] {
                                   // The instance is looked up at the click and nothing is
                                   // captured, so the button relies on neither this component nor
                                   // a GamePlay pointer from the time it was built.
                                   if (GamePlay* g = GamePlay::Instance()) g->EndBattle(true);
                               }},
                              {"Lose", [] {
                                   if (GamePlay* g = GamePlay::Instance()) g->EndBattle(false);
                               }}});
}

void BattleStandInScreen::ShowSummaryChoice() {
    // The old menu goes first, so its Win and Lose buttons do not stay beside the new choice.
    if (engine::GameObject* old = menu_.Get()) world().Destroy(*old);
    const bool won = GamePlay::Instance() && GamePlay::Instance()->isPlayerWin();
    menu_ = &BuildSimpleMenu(world(), won ? "You win!" : "You lose",
                             {{"Next battle",
                               [] {
                                   if (GamePlay* g = GamePlay::Instance()) g->ShowSummary(false);
                               }},
                              {"Lobby", [] {
                                   if (GamePlay* g = GamePlay::Instance()) g->ShowSummary(true);
                               }}});
}

}  // namespace gameplay
