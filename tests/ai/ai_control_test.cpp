// The bot driver in a real battle: thinking delays scaled by the response time, short
// attack aims, recovery from below the stage, and pausing while knocked out.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ai/ai_control.h"
#include "ai/ai_guide.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "fighter/player_god_mode.h"
#include "progression/rank_manager.h"
#include "progression/skill_manager.h"
#include "tests/battle/battle_support.h"
#include "tests/support/log_capture.h"

namespace battle_test {
namespace {

using gameplay::AIControl;
using gameplay::GamePlay;

// Frames spent in each visit of `state`, watched for `frames` frames.
std::vector<int> Visits(engine::Engine& eng, AIControl& ai, const std::string& state, int frames) {
    std::vector<int> out;
    int run = 0;
    for (int i = 0; i < frames; ++i) {
        eng.Step();
        if (ai._state == state) {
            ++run;
        } else if (run > 0) {
            out.push_back(run);
            run = 0;
        }
    }
    return out;
}

class AIControlTest : public BattleTest {
  protected:
    AIControl& Bot(GamePlay& g) { return *g.aiControls().at(0); }
};

TEST_F(AIControlTest, ThinkingDelayScalesWithTheResponseTime) {
    GamePlay& g = Load(QuickSetup(2, 1));
    AIControl& ai = Bot(g);
    ai.m_responseTime = 2.f;
    eng().RunSeconds(1.5f);  // the cycle drawn with the old time is over
    int checked = 0;
    std::vector<int> visits = Visits(eng(), ai, "thinking...", 60 * 20);
    for (int frames : visits) {
        // On the stage the delay of 0.25..0.5 x 2 s runs down at frame speed.
        const float seconds = frames / 60.f;
        if (frames <= 2) continue;  // cut short by a knock
        EXPECT_LE(seconds, 1.0f + 2.f / 60.f);
        if (ai.isOnStage() && !ai.isBellowStage()) {
            EXPECT_GE(seconds, 0.5f - 2.f / 60.f);
        }
        ++checked;
    }
    EXPECT_GE(checked, 3);
    EXPECT_GE(ai.lastThinkingDelay(), 0.5f);
    EXPECT_LE(ai.lastThinkingDelay(), 1.0f);
}

TEST_F(AIControlTest, TutorialBotThinksSlowly) {
    auto s = QuickSetup(2, 1);
    s.isTutorial = true;
    GamePlay& g = Load(s);
    AIControl& ai = Bot(g);
    ASSERT_TRUE(eng().RunUntil([&] { return ai._state == "thinking..."; }, 120));
    EXPECT_GE(ai.lastThinkingDelay(), 1.25f);
    EXPECT_LE(ai.lastThinkingDelay(), 2.5f);
}

TEST_F(AIControlTest, AttackAimsLastOnlyAHandfulOfFrames) {
    GamePlay& g = Load(QuickSetup(2, 1));
    std::vector<int> visits = Visits(eng(), Bot(g), "attack charging...", 60 * 15);
    ASSERT_FALSE(visits.empty()) << "in one against one the bot attacks the other fighter";
    for (int frames : visits) EXPECT_LE(frames, 6);
}

TEST_F(AIControlTest, BelowTheStageTheBotWorksOutFromUnderTheGround) {
    GamePlay& g = Load(QuickSetup(2, 1));
    AIControl& ai = Bot(g);
    gameplay::Player& bot = Fighter(1);
    const float left = gameplay::AIGuide::StageLimitLeft;
    const float right = gameplay::AIGuide::StageLimitRight;
    ASSERT_LT(left, right);
    bot.transform().SetPosition({left + 1.f, gameplay::AIGuide::StageBottom - 3.f, 0.f});
    EXPECT_TRUE(ai.isBellowStage());
    EXPECT_LT(ai.RecoveryGoal().x, left) << "out past the nearer (left) edge";
    bot.transform().SetPosition({right - 1.f, gameplay::AIGuide::StageBottom - 3.f, 0.f});
    EXPECT_GT(ai.RecoveryGoal().x, right);
    // Beside the stage, far below any ledge: up toward the nearer edge, where its ledge is
    // (not further out, where the ledge never comes into view).
    for (const float side : {-1.f, 1.f}) {
        const float edge = side < 0.f ? left : right;
        const glm::vec3 at(edge + side * 3.f, gameplay::AIGuide::StageBottom - 9.f, 0.f);
        bot.transform().SetPosition(at);
        const glm::vec3 goal = ai.RecoveryGoal();
        EXPECT_GT(goal.y, at.y + 1.f) << side;
        EXPECT_LT(std::abs(goal.x - edge), std::abs(at.x - edge)) << side;
        EXPECT_GT((goal.x - edge) * side, 0.f) << "beyond the edge, not under the ground";
    }
}

// Beside the stage and under its ledge (above the stage's bottom): heading for the safe
// point would run the bot into the stage's side, over and over, so the ledge in view wins.
TEST_F(AIControlTest, BesideTheStageUnderALedgeTheBotHeadsForTheLedge) {
    GamePlay& g = Load(QuickSetup(2, 10));
    AIControl& ai = Bot(g);
    engine::GameObject* ledge = world().Find("ledge_right");
    ASSERT_NE(ledge, nullptr);
    const glm::vec3 ledgeAt = ledge->transform().position();
    const glm::vec3 start(gameplay::AIGuide::StageLimitRight + 1.f,
                          gameplay::AIGuide::StageBottom + 0.5f, 0.f);
    ASSERT_LT(start.y, ledgeAt.y) << "under the ledge";
    int plans = 0, toSafePoint = 0;
    for (int frame = 0; frame < 60 * 40 && plans < 12; ++frame) {
        Fighter(1).transform().SetPosition(start);
        Fighter(1).MovePosition(start);
        const bool wasAiming = ai._state == "move aiming...";
        eng().Step();
        if (wasAiming || ai._state != "move aiming...") continue;
        ++plans;
        const glm::vec3 aim = ai._tgPosition;
        const glm::vec3 safe = gameplay::AIGuide::SafePosition;
        // The safe point is drawn within 2 units of SafePosition, the ledge is beside it.
        if (std::abs(aim.x - safe.x) < 2.f + 3.f * ai.m_responseTime &&
            std::abs(aim.y - safe.y) < 2.f + 3.f * ai.m_responseTime)
            ++toSafePoint;
    }
    EXPECT_GE(plans, 8);
    EXPECT_EQ(toSafePoint, 0);
}

// A bot left below the stage's edge, its opponent out of reach on the far side: it climbs
// back or falls out, but never hangs there (an aim refused at the start of a move, by the
// last dash's cooldown, used to be given up, and the bot fell all that aim long; its climb
// and fall balanced and a league-10 battle ran for ten minutes without an end).
TEST_F(AIControlTest, ABotBelowTheStageEdgeClimbsBackOrFallsNeverHangsThere) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        engine::EngineConfig config;
        config.seed = seed;
        StartEngine(config);
        gameplay::PlayerGodMode::available = -1;
        gameplay::RankManager::SetYouLeague(10);  // the bots' league skills
        gameplay::SkillManager::Load();
        auto s = QuickSetup(2, 10);
        s.botInHumanSeat = true;
        GamePlay& g = Load(s);
        eng().RunFrames(30);
        gameplay::Player& bot = Fighter(1);
        gameplay::Player& seat = Fighter(0);
        const glm::vec3 below(gameplay::AIGuide::StageLimitRight + 1.8f,
                              gameplay::AIGuide::StageBottom - 2.f, 0.f);
        bot.transform().SetPosition(below);
        bot.MovePosition(below);
        const glm::vec3 park(gameplay::AIGuide::StageLimitLeft + 1.f,
                             gameplay::AIGuide::SafePosition.y - 2.5f, 0.f);
        const float topY = gameplay::AIGuide::SafePosition.y - 3.f;
        bool settled = false;
        for (int f = 0; f < 60 * 60 && !settled; ++f) {
            seat.transform().SetPosition(park);  // far away: nobody comes to knock it off
            seat.MovePosition(park);
            eng().Step();
            const glm::vec3 at = bot.transform().position();
            settled =
                bot.IsOut() || (at.y > topY && at.x < gameplay::AIGuide::StageLimitRight + 0.5f);
        }
        EXPECT_TRUE(settled) << "seed " << seed << ": still below the stage after a minute";
        EXPECT_FALSE(g.isGameOver());
    }
}

TEST_F(AIControlTest, OutBotWaitsForItsRespawnThenThinksAgain) {
    GamePlay& g = Load(QuickSetup(3, 1));
    AIControl& ai = Bot(g);
    Fighter(1).transform().SetPosition({40.f, 0.f, 0.f});
    eng().Step();
    EXPECT_EQ(ai._state, "wait for respawn...");
    eng().RunSeconds(1.5f);
    EXPECT_EQ(ai._state, "wait for respawn...");
    ASSERT_TRUE(eng().RunUntil([&] { return ai._state != "wait for respawn..."; }, 120));
    EXPECT_FALSE(Fighter(1).IsOut());
}

TEST_F(AIControlTest, LastLifeStopsTheDriverForGood) {
    GamePlay& g = Load(QuickSetup(3, 1));
    AIControl& ai = Bot(g);
    Fighter(1).state()._lifes = 1;
    Fighter(1).transform().SetPosition({40.f, 0.f, 0.f});
    eng().Step();
    EXPECT_EQ(ai._state, "player out life:0");
    EXPECT_FALSE(ai.gameObject().activeSelf());
}

TEST_F(AIControlTest, PlayWithoutAFighterWarns) {
    testsupport::LogCapture log;
    AIControl& ai = world().CreateObject("lonely").AddComponent<AIControl>();
    ai.Play();
    EXPECT_TRUE(log.Contains("no aiPlayer"));
}

}  // namespace
}  // namespace battle_test
