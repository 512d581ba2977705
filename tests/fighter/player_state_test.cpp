// Fighter numbers: lives, charge multiplier, combos, the clash rule and the formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/world.h"
#include "fighter/battle_rules.h"
#include "fighter/cooldown.h"
#include "fighter/player.h"
#include "fighter/player_attack_area.h"
#include "fighter/player_control.h"
#include "fighter/player_event.h"
#include "fighter/player_factory.h"
#include "fighter/player_god_mode.h"
#include "fighter/player_shield.h"
#include "fighter/player_state.h"
#include "fighter/player_utils.h"
#include "tests/support/headless.h"

namespace {

using gameplay::PlayerEvent;
using gameplay::PlayerState;
using gameplay::PlayerUtils;

// The state component is tested by itself, without a Player or a battle around it.
class PlayerStateTest : public testsupport::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        state = &world().CreateObject("fighter").AddComponent<PlayerState>();
    }
    void TearDown() override {
        // The events are shared by the whole program, and the tests subscribe lambdas that refer
        // to their local variables. Left in place, these would be called by a later test after
        // those variables are gone.
        PlayerEvent::ClearAllEvents();
        HeadlessTest::TearDown();
    }
    PlayerState* state = nullptr;
};

// Negative lives are stored as 0, so the equality checks on 0 elsewhere hold.
TEST_F(PlayerStateTest, LivesClampAtZeroAndMeanDead) {
    state->SetLifes(-1);
    EXPECT_EQ(state->lifes(), 0);
    EXPECT_TRUE(state->isDead());
    state->ResetLife();
    EXPECT_EQ(state->lifes(), 3);
    EXPECT_FALSE(state->isDead());
}

// The multiplier is 1 plus the charge held between 0 and 1: 0.5 gives 1.5, 3 gives 2 and -1 gives
// 1.
TEST_F(PlayerStateTest, ChargeMultiplierCapsAtOneSecond) {
    const struct {
        float charge, multiplier;
    } rows[] = {{0.f, 1.f}, {0.5f, 1.5f}, {3.f, 2.f}, {-1.f, 1.f}};
    for (const auto& r : rows) {
        state->exChargTimes = r.charge;
        EXPECT_FLOAT_EQ(state->exMultiplier(), r.multiplier) << r.charge;
    }
}

// The same clamped charge scales the chance: 0.15 * 1.5 = 0.225 at half a second, and 0.15 * 2 =
// 0.3 from one second on.
TEST_F(PlayerStateTest, CriticalThresholdGrowsWithChargeUpToOneSecond) {
    state->criticalChance = 0.15f;
    const struct {
        float charge, threshold;
    } rows[] = {{0.f, 0.15f}, {0.5f, 0.225f}, {1.f, 0.3f}, {4.f, 0.3f}, {-2.f, 0.15f}};
    for (const auto& r : rows) {
        state->exChargTimes = r.charge;
        EXPECT_NEAR(state->CriticalThreshold(), r.threshold, 1e-6f) << r.charge;
    }
    // Chances outside 0 to 1 make the outcome certain, so neither check depends on luck.
    state->criticalChance = 1.1f;
    EXPECT_TRUE(state->CheckIsCritical());
    state->criticalChance = -0.5f;
    state->exChargTimes = 0.f;
    EXPECT_FALSE(state->CheckIsCritical());
}

TEST_F(PlayerStateTest, CombosCountOnlyWithHasCombo) {
    int combos = 0, ends = 0;
    PlayerEvent::OnCombo.Subscribe([&](int, float) { ++combos; });
    PlayerEvent::OnComboEnd.Subscribe([&] { ++ends; });
    // Without hasCombo the count is dropped: it stays 0 and no event is raised.
    state->SetComboHitCount(3);
    EXPECT_EQ(state->comboHitCount(), 0);
    EXPECT_EQ(combos, 0);

    state->hasCombo = true;
    float lastMult = 0.f;
    // A second listener next to the counting one; it keeps the multiplier of the latest hit, which
    // must agree with comboAtkMult().
    PlayerEvent::OnCombo.Subscribe([&](int, float m) { lastMult = m; });
    for (int i = 1; i <= 5; ++i) state->SetComboHitCount(i);
    EXPECT_EQ(combos, 5);
    EXPECT_FLOAT_EQ(lastMult, 1.4f);
    EXPECT_FLOAT_EQ(state->comboAtkMult(), 1.4f);
    // The first zero ends the combo and raises the event. The second finds no combo running, so it
    // raises nothing, and the maximum of 5 outlives both.
    state->SetComboHitCount(0);
    state->SetComboHitCount(0);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(state->maxComboCount(), 5);

    // The maximum rises while a combo is in progress instead of waiting for its end.
    for (int i = 1; i <= 7; ++i) state->SetComboHitCount(i);
    EXPECT_EQ(state->maxComboCount(), 7);  // still running
}

// 0 is a draw, 1 a win for the first attack and 2 for the second. Charges are compared by level,
// not by value: 0.2 against 0.8 is a draw, while 0.9 beats 0.3 and 0.89 does not. A further level
// lies above 0.95, since 1.25 beats it.
TEST(PlayerStateClash, ChargeLevelsDecide) {
    const struct {
        float c1, c2;
        int result;
    } rows[] = {{0.95f, 0.99f, 0}, {1.25f, 0.95f, 1}, {0.5f, 0.95f, 2}, {0.2f, 0.8f, 0},
                {0.89f, 0.3f, 0},  {0.9f, 0.3f, 1},   {1.f, 0.4f, 1},   {0.3f, 0.5f, 0}};
    for (const auto& r : rows) {
        PlayerState::AttackInfo a, b;
        a.chargeTime = r.c1;
        b.chargeTime = r.c2;
        EXPECT_EQ(PlayerState::CompareAttackInfo(a, b), r.result) << r.c1 << " vs " << r.c2;
    }
}

TEST(PlayerUtilsFormulas, BlowAwayPowerAndPercentage) {
    EXPECT_FLOAT_EQ(PlayerUtils::CalBlowAwayPower(0, 0, 50), 5.f);
    // Compared with the weightless case below, the damage term adds 16 - 6 = 10.
    EXPECT_FLOAT_EQ(PlayerUtils::CalBlowAwayPower(50, 20, 50), 16.f);
    EXPECT_FLOAT_EQ(PlayerUtils::CalBlowAwayPower(50, 20, 0), 6.f);  // no weight: no damage term
    // 60 agrees with 100 * (50 - 20) / 50. A first argument of 0 gives 0 instead of a division by
    // zero.
    EXPECT_FLOAT_EQ(PlayerUtils::CalBlowPercentage(50, 20), 60.f);
    EXPECT_FLOAT_EQ(PlayerUtils::CalBlowPercentage(0, 20), 0.f);
}

TEST_F(PlayerStateTest, StatsCopiedAndBadValuesClamped) {
    // Filled by position. The fourth value, 50, becomes the weight and also the starting health,
    // while the damage total set below is left alone by SetStats.
    gameplay::StatManager::Stats s{10.f, 4.f, 0.f, 50.f, 2.f, 0.5f};
    state->total_damageTaken = 12.f;
    state->SetStats(s);
    EXPECT_FLOAT_EQ(state->stats_attackPoints, 10.f);
    EXPECT_FLOAT_EQ(state->stats_attackImpact, 4.f);
    EXPECT_FLOAT_EQ(state->stats_weight, 50.f);
    EXPECT_FLOAT_EQ(state->hp, 50.f);
    EXPECT_FLOAT_EQ(state->stats_stmRegenSpd, 0.5f);
    EXPECT_FLOAT_EQ(state->stats_criticalDmg, 2.f);
    EXPECT_FLOAT_EQ(state->total_damageTaken, 12.f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // One bad value of each kind: not a number, negative, zero weight, infinite and far too large.
    // Each must come out finite and between 0 and 1e6, so that later arithmetic cannot spread it.
    state->SetStats({nan, -3.f, 0.f, 0.f, inf, 1e30f});
    for (float v : {state->stats_attackPoints, state->stats_attackImpact, state->stats_weight,
                    state->hp, state->stats_stmRegenSpd, state->stats_criticalDmg}) {
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_GE(v, 0.f);
        EXPECT_LE(v, 1e6f);
    }
    EXPECT_GE(state->stats_weight, 1.f);  // a zero weight would divide the knock-back
    state->hp = -10.f;
    // Health is divided by weight, which serves as the full amount, and the result is not held at
    // zero.
    EXPECT_FLOAT_EQ(state->hp_percentage(), -10.f / state->stats_weight);
}

TEST_F(PlayerStateTest, HealthPercentageGoesNegativeAfterOverDamage) {
    // Weight 50 means 50 health; 50 - 60 = -10, and -10 / 50 = -0.2.
    state->SetStats({10.f, 4.f, 0.f, 50.f, 0.f, 0.5f});
    state->hp -= 60.f;
    EXPECT_FLOAT_EQ(state->hp_percentage(), -0.2f);
}

}  // namespace
