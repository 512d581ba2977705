// One battle through the real loop and real physics: the tutorial's layout and names, the
// kill target and a win in the same frame as the last knock-out, retries, targets after
// eliminations, start facing, the final blow, respawns, the result and bad set-ups.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "ai/ai_control.h"
#include "battle/game_stage.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "fighter/player_control.h"
#include "progression/game_play_manager.h"
#include "stage/stage_ground.h"
#include "tests/battle/battle_support.h"
#include "tests/support/log_capture.h"

namespace battle_test {
namespace {

using gameplay::GamePlay;
using gameplay::GamePlayManager;
using gameplay::Player;

// Leaves the fighter with one life, then throws it out of the stage.
void Eliminate(Player& p) {
    // Falling out costs one life, so a fighter set to one life is eliminated by its next fall.
    // Nothing happens here yet: the battle notices the position in the next frame, so callers must
    // step the engine before checking counts.
    p.state()._lifes = 1;
    p.transform().SetPosition(glm::vec3(0.f, -40.f, 0.f));
}

TEST_F(BattleTest, TutorialPutsTutorOnTheInnerStartPointsUnshuffled) {
    auto s = QuickSetup(2, 1);
    s.isTutorial = true;
    GamePlay& g = Load(s);
    ASSERT_EQ(g.totalPlayerCount(), 2);
    // The kill target is the number of opponents: two fighters make 1, and the four-fighter
    // battles below make 3.
    EXPECT_EQ(g.killTarget(), 1);
    gameplay::GameStage* stage = gameplay::GameStage::Instance();
    ASSERT_NE(stage, nullptr);
    Player& human = Fighter(0);
    Player& bot = Fighter(1);
    EXPECT_EQ(human.gameObject().name(), "Player");
    EXPECT_EQ(bot.gameObject().name(), "AI1");
    EXPECT_EQ(g.displayName(0), "YOU");
    EXPECT_EQ(g.displayName(1), "Tutor");
    // Start points 0 and 1 are the inner left and right quarters of the ground.
    EXPECT_NEAR(human.transform().position().x, stage->startPoints()[0].x, 0.3f);
    EXPECT_NEAR(bot.transform().position().x, stage->startPoints()[1].x, 0.3f);
    EXPECT_LT(human.transform().position().x, 0.f);
    EXPECT_GT(bot.transform().position().x, 0.f);
    ASSERT_EQ(g.aiControls().size(), 1u);
    // A response time of 5 gives thinking delays of 0.25 to 0.5 times 5, that is 1.25 to 2.5
    // seconds, so the tutor reacts slowly.
    EXPECT_FLOAT_EQ(g.aiControls()[0]->m_responseTime, 5.f);
    EXPECT_FALSE(g.aiControls()[0]->m_canUseSkill);
    EXPECT_EQ(g.aiControls()[0]->gameObject().name(), "AI1_control");
    EXPECT_TRUE(human.state().hasCombo);
    EXPECT_FALSE(bot.state().hasCombo);
}

TEST_F(BattleTest, RankedBattleNamesBotsFromTheDrawAndGivesThemOwnColours) {
    GamePlay& g = Load(QuickSetup(4, 3));
    std::set<std::string> names;
    std::set<std::string> objects;
    for (int id = 1; id <= 3; ++id) {
        names.insert(g.displayName(id));
        objects.insert(Fighter(id).gameObject().name());
        EXPECT_NE(g.displayName(id), "Tutor");
        EXPECT_NE(g.displayName(id), "");
    }
    // A set drops duplicates, so three entries prove that no two bots drew the same name.
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(objects, (std::set<std::string>{"AI1", "AI2", "AI3"}));
    EXPECT_NE(Fighter(1).color(), Fighter(2).color());
    EXPECT_EQ(g.aiControls().size(), 3u);
}

TEST_F(BattleTest, FightersStartFacingTheCentre) {
    // At x = 0 there is no side to turn from, so the facing falls back to +x instead of a zero
    // vector.
    EXPECT_EQ(GamePlay::StartFacing({0.f, 1.f, 0.f}), glm::vec3(1.f, 0.f, 0.f));
    // The result is the horizontal offset to the centre, not a unit vector: x = 4 gives -4 and the
    // height of 1 is dropped. The -0 compares equal to 0.
    EXPECT_EQ(GamePlay::StartFacing({4.f, 1.f, 0.f}), glm::vec3(-4.f, 0.f, -0.f));
    Load(QuickSetup(4, 1), /*untilPlay=*/false);
    // Facing is checked as soon as the battle is ready, before play starts and fighters can turn
    // by themselves.
    ASSERT_TRUE(eng().RunUntil([] { return GamePlay::Instance()->isReady(); }, 300));
    for (Player* p : GamePlay::Instance()->AllFighters()) {
        const float x = p->transform().position().x;
        const float facing = p->transform().forward().x;
        if (x != 0.f) {
            // Facing the centre means the signs of position and forward differ: at x = -4 a
            // forward of +1 gives -4. At x = 0 the product is 0 and would fail the strict
            // comparison, hence the condition above.
            EXPECT_LT(x * facing, 0.f) << p->gameObject().name() << " at " << x;
        }
    }
}

TEST_F(BattleTest, LastKnockOutWinsInTheSameFrame) {
    GamePlay& g = Load(QuickSetup(4, 1));
    EXPECT_EQ(g.killTarget(), 3);
    Eliminate(Fighter(1));
    Eliminate(Fighter(2));
    // Both eliminations are found in this single frame, so the count goes from 0 to 2 at once, one
    // short of the target of 3.
    eng().Step();
    EXPECT_EQ(g.killCount(), 2);
    EXPECT_FALSE(g.isGameOver());
    Eliminate(Fighter(3));
    // Taken before the step so that the check below proves only one frame passed between the last
    // fall and the finished result.
    const int64_t frame = engine::Time::frameCount();
    eng().Step();
    EXPECT_EQ(engine::Time::frameCount(), frame + 1);
    EXPECT_EQ(g.killCount(), 3);
    EXPECT_TRUE(g.isGameOver());
    EXPECT_TRUE(g.isPlayerWin());
    EXPECT_TRUE(g.result().win);
    EXPECT_EQ(g.result().knockOuts, 3);
}

TEST_F(BattleTest, BotsRespawnAfterTwoSecondsUntilTheirLastLife) {
    GamePlay& g = Load(QuickSetup(4, 1));
    Player& bot = Fighter(2);
    // Out past the side with all three lives left, so this is an ordinary fall: it costs one life,
    // and the bot stays in the fighter list and adds no kill.
    bot.transform().SetPosition(glm::vec3(30.f, 2.f, 0.f));
    eng().Step();
    EXPECT_TRUE(bot.IsOut());
    EXPECT_EQ(bot.state().lifes(), 2);
    // The waits of 1.9 s and 0.2 s bracket the respawn delay of 2 s: still out at 1.9, back by
    // 2.1.
    eng().RunSeconds(1.9f);
    EXPECT_TRUE(bot.IsOut()) << "still waiting";
    eng().RunSeconds(0.2f);
    EXPECT_FALSE(bot.IsOut());
    EXPECT_FALSE(g.CheckOutOfStage(bot.transform().position()));
    EXPECT_EQ(g.playerCount(), 4);
    EXPECT_EQ(g.killCount(), 0);
}

TEST_F(BattleTest, TargetsSkipEliminatedFightersAndListPositionsShift) {
    GamePlay& g = Load(QuickSetup(4, 1));
    Player& ai1 = Fighter(1);
    Player& ai2 = Fighter(2);
    Player& ai3 = Fighter(3);
    Eliminate(ai2);
    eng().Step();
    ASSERT_EQ(g.playerCount(), 3);
    EXPECT_EQ(g.totalPlayerCount(), 4);
    EXPECT_EQ(g.GetPlayer(0), &Fighter(0));
    // With AI2 gone the list is human, AI1, AI3, so position 2 now holds the fighter with id 3,
    // and position 3 is past the end although four fighters started.
    EXPECT_EQ(g.GetPlayer(2), &ai3) << "positions, not ids";
    EXPECT_EQ(g.GetPlayer(3), nullptr);
    EXPECT_EQ(g.GetPlayer(-1), nullptr);
    std::set<Player*> drawn;
    // Two candidates remain for AI1. With anything near even odds, 200 draws cannot realistically
    // miss one of them, so the size check below does not depend on the seed.
    for (int i = 0; i < 200; ++i) {
        Player* t = g.GetRandomTarget(&ai1);
        ASSERT_NE(t, nullptr);
        EXPECT_NE(t, &ai1);
        EXPECT_NE(t, &ai2);
        drawn.insert(t);
    }
    EXPECT_EQ(drawn.size(), 2u) << "both others come up";
    // The closest other fighter, never the asker.
    Fighter(0).transform().SetPosition({-3.f, 1.f, 0.f});
    ai1.transform().SetPosition({-2.f, 1.f, 0.f});
    ai3.transform().SetPosition({5.f, 1.f, 0.f});
    // From x = -2 the human at -3 is 1 unit away and AI3 at 5 is 7 away. From AI3, AI1 is 7 away
    // and the human 8, so the answers are not symmetric.
    EXPECT_EQ(g.GetClosedTarget(&ai1), &Fighter(0));
    EXPECT_EQ(g.GetClosedTarget(&ai3), &ai1);
    Eliminate(ai3);
    eng().Step();
    ASSERT_EQ(g.playerCount(), 2);
    EXPECT_EQ(g.GetClosedTarget(&ai1), &Fighter(0));
    EXPECT_EQ(g.GetClosedTarget(&Fighter(0)), &ai1);
    EXPECT_EQ(g.GetRandomTarget(&ai1), &Fighter(0));
}

TEST_F(BattleTest, ClosedTargetIgnoresFightersHundredUnitsAway) {
    GamePlay& g = Load(QuickSetup(3, 1));
    Fighter(0).transform().SetPosition({0.f, 1.f, 0.f});
    // From the human at y = 1, this fighter is exactly 100 units away and the next one 101, so the
    // limit itself is already out of reach. No frame is stepped before the query, because these
    // positions lie far outside the stage.
    Fighter(1).transform().SetPosition({0.f, 101.f, 0.f});
    Fighter(2).transform().SetPosition({0.f, -100.f, 0.f});
    EXPECT_EQ(g.GetClosedTarget(&Fighter(0)), nullptr);
}

TEST_F(BattleTest, FinalBlowOnlyWithTwoFightersLeftAndInRealTime) {
    GamePlay& g = Load(QuickSetup(4, 1));
    // With four fighters left the call is refused and must leave the time scale alone.
    EXPECT_FALSE(g.FinalBlow());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    Eliminate(Fighter(1));
    Eliminate(Fighter(2));
    eng().Step();
    ASSERT_EQ(g.playerCount(), 2);
    EXPECT_TRUE(g.FinalBlow());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.015f);
    EXPECT_FALSE(g.playerControl()->gameObject().activeSelf());
    // Measured on the unscaled clock, because at a scale of 0.015 the 0.6 real seconds are only
    // 0.009 s of game time.
    const double realStart = engine::Time::unscaledTimeAsDouble();
    ASSERT_TRUE(eng().RunUntil([] { return engine::Time::timeScale() == 1.f; }, 120));
    EXPECT_NEAR(engine::Time::unscaledTimeAsDouble() - realStart, 0.6, 0.05);
    EXPECT_TRUE(g.playerControl()->gameObject().activeSelf());
}

TEST_F(BattleTest, OneRetryThenTheSecondLossEndsTheBattle) {
    GamePlay& g = Load(QuickSetup(4, 1));
    Player& human = Fighter(0);
    Eliminate(human);
    eng().Step();
    EXPECT_FALSE(g.isGameOver());
    // 1.4 s and then 1.6 s after the fall bracket the 1.5 s delay of the retry screen.
    eng().RunSeconds(1.4f);
    EXPECT_FALSE(g.retryScreenOpen());
    eng().RunSeconds(0.2f);
    ASSERT_TRUE(g.retryScreenOpen()) << "opens 1.5 s after the last life";
    g.RetryBattle(false);
    EXPECT_EQ(g.retriesUsed(), 1);
    EXPECT_EQ(g.retryAmount, 0);
    EXPECT_EQ(human.state().lifes(), 3);
    EXPECT_FALSE(human.IsOut());
    // Gives the respawn's body move time to land. Eliminating the fighter at once could let that
    // pending move carry it back onto the stage.
    eng().RunSeconds(0.5f);
    Eliminate(human);
    eng().Step();
    EXPECT_TRUE(g.isGameOver()) << "no retry left: at once";
    EXPECT_FALSE(g.isPlayerWin());
    // With retryAmount at 0 the call changes nothing, so the used count stays at 1.
    g.RetryBattle(false);
    EXPECT_EQ(g.retriesUsed(), 1) << "nothing left to retry";
}

TEST_F(BattleTest, TutorialAllowsAnyNumberOfRetries) {
    auto s = QuickSetup(2, 1);
    s.isTutorial = true;
    GamePlay& g = Load(s);
    for (int i = 0; i < 3; ++i) {
        Eliminate(Fighter(0));
        eng().Step();
        // The screen needs 1.5 s, about 90 frames, so 200 leaves ample room. The printed index
        // tells which of the three rounds failed.
        ASSERT_TRUE(eng().RunUntil([&] { return g.retryScreenOpen(); }, 200)) << i;
        g.RetryBattle(false);
        eng().RunFrames(2);  // the respawn's body move lands
    }
    EXPECT_EQ(g.retriesUsed(), 3);
    EXPECT_FALSE(g.isGameOver());
}

TEST_F(BattleTest, TutorialSkillTutorialThreeSecondsAfterTheBotsFirstFall) {
    auto s = QuickSetup(2, 1);
    s.isTutorial = true;
    GamePlay& g = Load(s);
    // Moved directly and not through Eliminate: the tutorial's kill target is 1, so taking the
    // bot's last life would win the battle before the skill tutorial could show.
    Fighter(1).transform().SetPosition({40.f, 0.f, 0.f});
    eng().Step();
    ASSERT_EQ(Fighter(1).state().lifes(), 2);
    eng().RunSeconds(2.9f);
    EXPECT_FALSE(g.skillTutorialShown());
    eng().RunSeconds(0.2f);
    EXPECT_TRUE(g.skillTutorialShown());
    EXPECT_FALSE(Fighter(1).IsOut()) << "respawned after 2 s";
}

TEST_F(BattleTest, GameOverIsProcessedOnceAndPaysByTheRules) {
    GamePlay& g = Load(QuickSetup(4, 2));
    eng().RunSeconds(1.f);
    Eliminate(Fighter(1));
    eng().Step();
    // Without a retry the human's last fall ends the battle in that same frame, instead of opening
    // the retry screen.
    g.retryAmount = 0;
    Eliminate(Fighter(0));
    eng().Step();
    ASSERT_TRUE(g.isGameOver());
    // A copy, so the later calls can be checked against the values of the first game over.
    const gameplay::BattleResult first = g.result();
    EXPECT_FALSE(first.win);
    EXPECT_EQ(first.rankPoints, -10) << "two bots left";
    // The last factor is the league, 2 here. With a best combo of 0 this is (100 + 0 - 10) x 2 =
    // 180 coins.
    EXPECT_EQ(first.coins, (100 + 2 * first.maxCombo - 10) * 2);
    EXPECT_EQ(GamePlayManager::battlePointsAmount, -10);
    EXPECT_EQ(GamePlayManager::battleCoinsAmount, first.coins);
    EXPECT_EQ(g.bonusCoins_playtime(), 0);
    EXPECT_EQ(g.bonusCoins_combo(), 0);
    EXPECT_GT(first.playTime, 0.9f);
    // A second game over and a forced win after the end must change neither the outcome nor the
    // coins.
    g.OnGameOver();
    g.debug_win();
    EXPECT_FALSE(g.isPlayerWin());
    EXPECT_EQ(g.result().coins, first.coins);
    for (gameplay::AIControl* ai : g.aiControls()) EXPECT_FALSE(ai->enabled());
}

TEST_F(BattleTest, WithoutCountdownTheFightStartsWithTheIntro) {
    GamePlay& g = Load(QuickSetup(2, 1), /*untilPlay=*/false);
    ASSERT_TRUE(eng().RunUntil([&] { return g.isIntroStart(); }, 300));
    EXPECT_TRUE(g.isPlay());
    EXPECT_TRUE(g.playerControl()->gameObject().activeSelf());
}

TEST_F(BattleTest, CountdownHoldsTheFightForThreeAndAHalfSeconds) {
    auto s = QuickSetup(2, 1);
    s.hasCountdown = true;
    GamePlay& g = Load(s, /*untilPlay=*/false);
    ASSERT_TRUE(eng().RunUntil([&] { return g.isIntroStart(); }, 300));
    EXPECT_FALSE(g.isPlay());
    EXPECT_FALSE(g.playerControl()->gameObject().activeSelf());
    // 3.4 s and then 3.6 s bracket the 3.5 s hold.
    eng().RunSeconds(3.4f);
    EXPECT_FALSE(g.isPlay());
    eng().RunSeconds(0.2f);
    EXPECT_TRUE(g.isPlay());
}

TEST_F(BattleTest, GodModeBattlesStartInGodMode) {
    // Set before loading, since the battle uses one up as it starts: 2 becomes 1, and only the
    // human gets the mode.
    gameplay::PlayerGodMode::available = 2;
    Load(QuickSetup(2, 1));
    EXPECT_TRUE(Fighter(0).state().isGod);
    EXPECT_FALSE(Fighter(1).state().isGod);
    EXPECT_EQ(gameplay::PlayerGodMode::available, 1);
}

TEST_F(BattleTest, NoConfigurationPlaysAValidDefaultBattle) {
    // The capture must exist before the load, because the message is logged while the battle is
    // set up.
    testsupport::LogCapture log;
    GamePlay& g = Load(std::nullopt);  // GamePlayManager never configured
    EXPECT_EQ(g.totalPlayerCount(), 4);
    EXPECT_EQ(g.setup().league, 1);
    EXPECT_TRUE(log.Contains("fighters is not a battle"));
}

TEST_F(BattleTest, DamagedLeagueFromTheSavePlaysAtTheNearestLeague) {
    GamePlayManager::SetFreePlayMode(14);  // as a damaged save would leave it
    GamePlayManager::hasWaitForOpps = false;
    testsupport::LogCapture log;
    GamePlay& g = Load(std::nullopt);
    EXPECT_EQ(g.setup().league, 10);
    // The stage must get the corrected league as well, not the 14 that was stored.
    EXPECT_EQ(gameplay::GameStage::Instance()->league(), 10);
    EXPECT_TRUE(log.Contains("out of range"));
}

TEST_F(BattleTest, HumanDashesIntoABotByDragAndRelease) {
    GamePlay& g = Load(QuickSetup(2, 1));
    g.StopAllAI();  // the bot stands still
    Player& human = Fighter(0);
    Player& bot = Fighter(1);
    eng().RunSeconds(0.5f);  // both down on the stage
    // Side by side on the ground's middle, the bot a short dash to the right.
    const gameplay::StageGround* ground = gameplay::GameStage::Instance()->ground();
    ASSERT_NE(ground, nullptr);
    // The ground's centre plus half its height is its top surface; the extra 0.05 keeps the
    // fighters from starting inside it.
    const float y = ground->position().y + ground->size().y * 0.5f + 0.05f;
    human.transform().SetPosition({-1.f, y, 0.f});
    bot.transform().SetPosition({0.6f, y, 0.f});
    // The transform changes at once, while the body moves at the next physics step. Giving both
    // the same place keeps them from disagreeing.
    human.MovePosition({-1.f, y, 0.f});
    bot.MovePosition({0.6f, y, 0.f});
    eng().RunSeconds(0.3f);
    // The dash is purely horizontal, so it can only hit if both fighters settled at nearly the
    // same height.
    ASSERT_NEAR(bot.transform().position().y, human.transform().position().y, 0.2f);
    // A long drag left (aim right, at the bot), held a moment, then released.
    const glm::vec2 at(640.f, 360.f);
    const int64_t f = engine::Time::frameCount();
    using A = engine::ScriptedPointer::Action;
    // Events carry absolute frame numbers counted from f: press at f+1, release at f+12. The 13
    // frames run below end one frame after the release.
    engine::Input::Current()->Script({{f + 1, A::Down, at},
                                      {f + 3, A::Move, at + glm::vec2(-200.f, 0.f)},
                                      {f + 6, A::Move, at + glm::vec2(-1000.f, 0.f)},
                                      {f + 12, A::Up, at + glm::vec2(-1000.f, 0.f)}});
    eng().RunFrames(13);
    // The dash may already have hit and ended by this frame, so damage dealt counts as proof too.
    EXPECT_TRUE(human.IsDashing() || human.state().totalDamageDealt > 0.f);
    eng().RunSeconds(0.5f);
    EXPECT_GT(human.state().totalDamageDealt, 0.f) << "the dash hit the bot";
    EXPECT_GT(bot.state().total_damageTaken, 0.f);
}

}  // namespace
}  // namespace battle_test
