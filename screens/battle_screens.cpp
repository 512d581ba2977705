/*
 * Plugs screens into the battle scene by giving the live GameUI, GamePlayUI and GamePlay objects
 * functions that create a screen on demand. Nothing assigned there is built during installation;
 * the caller of a template gets the game object at that moment. The reward popup and the in-battle
 * offer are different, as they are created at once.
 */
#include "screens/battle_screens.h"

#include "battle/game_play.h"
#include "battle/game_play_ui.h"
#include "battle/game_ui.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "screens/in_game_rewards.h"
#include "screens/league_reward_popup.h"
#include "screens/ranking_screen.h"
#include "screens/retry_screen.h"
#include "screens/reward_popup.h"
#include "screens/skill_tutorial_screen.h"
#include "screens/tutorial_guide.h"
#include "screens/wait_for_opponents.h"

namespace gameplay {

void InstallBattleScreens(engine::World& world) {
    // Instance() may be null, and then the templates of that owner are left unset without a log
    // entry, so the scene has to exist first.
    if (GameUI* ui = GameUI::Instance()) {
        ui->pf_uiGodModePopup = [](engine::World& w) -> engine::GameObject& {
            return UI_GodModePopup::Create(w).gameObject();
        };
        ui->pf_waitForOpps = [](engine::World& w) -> engine::GameObject& {
            return utils::UI_WaitForOpponents::Create(w).gameObject();
        };
        ui->pf_rankingScreen = [](engine::World& w) -> engine::GameObject& {
            return utils::UI_RankingScreen::Create(w).gameObject();
        };
        ui->pf_unlockSkillScreen = [](engine::World& w) -> engine::GameObject& {
            return UI_SkillTutorialScreen::Create(w).gameObject();
        };
        ui->pf_uiGameTutorGuide = [](engine::World& w) -> engine::GameObject& {
            // It outlives scenes: the one already leading the player is the one.
            if (UI_GameTutorialGuide* live = UI_GameTutorialGuide::Instance())
                return live->gameObject();
            return UI_GameTutorialGuide::Create(w).gameObject();
        };
    }
    if (GamePlayUI* ui = GamePlayUI::Instance()) {
        ui->pf_retryScreen = [](engine::World& w) -> engine::GameObject& {
            return UI_RetryScreen::Create(w).gameObject();
        };
    }
    if (GamePlay* g = GamePlay::Instance()) {
        // Unlike the templates above, an effect that is already set is kept, so this one is only
        // the default.
        if (!g->eff_levelComplete)
            g->eff_levelComplete = [](engine::World& w) -> engine::GameObject& {
                return EffectLevelComplete::Create(w);
            };
    }
    UI_RewardPopupOnBattleEnd::Create(world);
    InGameRewards::Create(world);
}

}  // namespace gameplay
