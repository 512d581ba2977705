// A new player's first visit through the tutorial guide, by clicks: after the tutorial
// battle, the lobby, the stats screen's free upgrade and out, the skill screen's free spin;
// and no guide after a relaunch.
#include <gtest/gtest.h>

#include "battle/game_play.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "fighter/player.h"
#include "fighter/player_control.h"
#include "game/game_manager.h"
#include "progression/skill_manager.h"
#include "progression/stat_manager.h"
#include "screens/game_lobby.h"
#include "screens/lobby_skill.h"
#include "screens/lobby_stats.h"
#include "screens/tutorial_guide.h"
#include "tests/screens/lobby_support.h"
#include "tests/support/headless.h"

namespace {

using gameplay::UI_GameTutorialGuide;
using Step = UI_GameTutorialGuide::Step;

// Follows the guide as a player would: RunUntilStep runs frames until a step is on show, PressStep
// then clicks that step's own button, and the checks in between read the screen it opened. The
// options given to Launch decide whether the tutorials still lie ahead, while Shutdown followed by
// Launch tests what was stored.
class LobbyGuideTest : public lobbytest::LobbyTest {
  protected:
    LobbyGuideTest() : LobbyTest("lobby_guide") {}
    UI_GameTutorialGuide* Guide() { return UI_GameTutorialGuide::Instance(); }
    bool RunUntilStep(Step s, int frames = 60 * 6) {
        // Guide() is null until the lobby makes the guide, so each poll tests it first.
        return game_->eng().RunUntil([&] { return Guide() && Guide()->shown(s); }, frames);
    }
    bool PressStep(Step s) {
        // The step's enum value is its index in _steps. Guide() must exist, so call this after
        // RunUntilStep.
        engine::GameObject* step = Guide()->_steps[static_cast<size_t>(s)].Get();
        engine::Transform* b = step ? step->transform().Find("button") : nullptr;
        if (!b) return false;
        // This step holds its button one level deeper, and the second Find may also return null,
        // hence the test in the return.
        if (s == Step::GotoLobby) b = b->Find("btn_to_lobby");
        return b && game_->ClickObject(b->gameObject());
    }
};

TEST_F(LobbyGuideTest, LeadsFromTheTutorialBattleThroughStatsToSkillsOnce) {
    lobbytest::LaunchOptions first;
    first.passTutorials = false;
    // An ASSERT_ that fails inside Launch leaves only Launch; this wrapper makes it end the test
    // too.
    ASSERT_NO_FATAL_FAILURE(game_->Launch(first));
    ASSERT_TRUE(game_->inBattle()) << "a first launch goes into the tutorial battle";
    gameplay::GamePlay* g = gameplay::GamePlay::Instance();
    ASSERT_TRUE(g && g->isTutorial());
    ASSERT_TRUE(game_->eng().RunUntil([&] { return g->isReady(); }, 60 * 10));
    // By handle: the next battle's controller may be made at the very address of this one.
    const engine::Handle<gameplay::GamePlay> tutorial(g);
    g->debug_win();
    // The first ranked battle follows; its ranking screen's lobby button leads on.
    ASSERT_TRUE(
        game_->eng().RunUntil([&] { return gameplay::GamePlay::Instance() && !tutorial; }, 60 * 6));
    gameplay::GameManager::Instance()->NextToLobby();
    ASSERT_TRUE(game_->RunUntilLobby());
    ASSERT_NE(Guide(), nullptr) << "the lobby starts the guide";
    EXPECT_FALSE(Guide()->shown(Step::GotoLobby));

    ASSERT_TRUE(RunUntilStep(Step::GotoStats));
    game_->Frames(2);
    EXPECT_EQ(gameplay::PlayerControl::Instance()->gameObject().activeSelf(), false)
        << "the fighter waits while the guide points";
    ASSERT_TRUE(PressStep(Step::GotoStats));
    auto* stats = game_->world().FindObjectOfType<gameplay::LobbyStats>();
    ASSERT_NE(stats, nullptr) << "the stats screen opened";
    EXPECT_FALSE(Guide()->shown(Step::GotoStats));
    // A few frames give a step that came too early the chance to show itself.
    game_->Frames(3);
    EXPECT_FALSE(Guide()->shown(Step::CloseStatsScreen)) << "not before the upgrade";
    ASSERT_TRUE(game_->Click("btn_upgrade"));  // the free one
    // The free upgrade takes the attack from level 1 to 2; the guide's next step waits for it.
    EXPECT_EQ(gameplay::StatManager::lvAttack, 2);
    ASSERT_TRUE(RunUntilStep(Step::CloseStatsScreen));
    ASSERT_TRUE(PressStep(Step::CloseStatsScreen));
    EXPECT_FALSE(stats->gameObject().activeSelf());
    ASSERT_TRUE(RunUntilStep(Step::GotoSkill));
    ASSERT_TRUE(PressStep(Step::GotoSkill));
    EXPECT_FALSE(Guide()->gameObject().activeSelf()) << "the guide is done";
    auto* skills = game_->world().FindObjectOfType<gameplay::LobbySkill>();
    ASSERT_NE(skills, nullptr);
    game_->Frames(2);
    ASSERT_TRUE(game_->Click("btn_tutorial_spin"));
    EXPECT_TRUE(gameplay::SkillManager::tutorialPassed());
    EXPECT_TRUE(gameplay::StatManager::tutorialPassed());

    game_->Shutdown();
    lobbytest::LaunchOptions again;
    // The tutorials are again not marked as passed by the options, so only the progress stored in
    // the first run can keep the guide away.
    again.passTutorials = false;
    ASSERT_NO_FATAL_FAILURE(game_->Launch(again));
    ASSERT_TRUE(game_->RunUntilLobby()) << "a relaunch opens the lobby";
    game_->Seconds(1.0);
    EXPECT_EQ(Guide(), nullptr) << "shown once";
}

TEST_F(LobbyGuideTest, ARelaunchHalfWayPointsAtTheSkillsWithoutASecondFreeUpgrade) {
    lobbytest::LaunchOptions o;
    o.passTutorials = false;
    o.returning = true;
    ASSERT_NO_FATAL_FAILURE(game_->Launch(o));
    // Set between launch and shutdown, so the second launch reads it from storage.
    gameplay::StatManager::SetTutorialPassed(true);  // the stats part was done, then the app quit
    game_->Shutdown();
    ASSERT_NO_FATAL_FAILURE(game_->Launch(o));
    ASSERT_TRUE(game_->RunUntilLobby());
    // With the stats part passed, the guide must skip GotoStats and go straight to GotoSkill.
    ASSERT_TRUE(RunUntilStep(Step::GotoSkill));
    EXPECT_FALSE(Guide()->shown(Step::GotoStats));
    EXPECT_TRUE(gameplay::StatManager::tutorialPassed()) << "the stats tutorial stays passed";
    ASSERT_TRUE(PressStep(Step::GotoSkill));
    EXPECT_NE(game_->world().FindObjectOfType<gameplay::LobbySkill>(), nullptr);
}

}  // namespace
