// Attacks, hits and knock-back through the loop: the knock-back examples, knocked times,
// dash damage and power, clashes, blow-out against bounce, hit stop and bad hits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "fighter/player_attack_area.h"
#include "tests/fighter/fighter_fixture.h"

namespace {

using fighter_test::FighterTest;
using gameplay::Player;
using gameplay::PlayerEvent;

class HitTest : public FighterTest {
  protected:
    void SetUp() override {
        FighterTest::SetUp();
        // Nothing counts as out unless a test narrows the stage.
        battle->limitX = battle->limitTop = 1e4f;
        battle->limitBottom = -1e4f;
    }
    // A fighter in the air (no ground anywhere) with no hit stop, so the knock-back reaches
    // the body at the end of the frame and can be read before the next step.
    Player& Target() {
        Player& p = Fighter({0.f, 5.f, 0.f}, "target");
        p.m_HitStopTime = 0.f;
        eng().RunFrames(1);
        return p;
    }
    glm::vec3 KnockVelocity(Player& p, glm::vec3 dir, float damage, float impact) {
        p.GotDamage(dir, damage, impact, false);
        eng().RunFrames(1);  // the zero-length hit stop ends at the end of this frame
        return p.rb().velocity();
    }
};

TEST_F(HitTest, KnockBackExamplesWithTheSidewaysLimitBothWays) {
    const struct {
        glm::vec3 dir;
        float damage, impact;
        glm::vec3 velocity;
        float knocked;
    } rows[] = {
        {{1.f, 0.f, 0.f}, 50.f, 20.f, {15.f, 0.f, 0.f}, 0.44f},      // 16 limited to 15
        {{-1.f, 0.f, 0.f}, 50.f, 20.f, {-15.f, 0.f, 0.f}, 0.44f},    // mirrored, also limited
        {{0.6f, 0.8f, 0.f}, 50.f, 300.f, {15.f, 20.f, 0.f}, 0.65f},  // (18, 24) -> (15, 20)
        {{-0.6f, 0.8f, 0.f}, 50.f, 300.f, {-15.f, 20.f, 0.f}, 0.65f},
        {{0.f, 2.f, 0.f}, 10.f, 0.f, {0.f, 7.f, 0.f}, 0.305f},     // 7 up, no limit upward
        {{3.f, 4.f, 0.f}, 10000.f, 0.f, {60.f, 80.f, 0.f}, 1.7f},  // huge: 100 * d unlimited
    };
    for (const auto& r : rows) {
        Player& p = Target();
        const glm::vec3 v = KnockVelocity(p, r.dir, r.damage, r.impact);
        // One step of gravity may have run after the hit stop ended.
        EXPECT_NEAR(v.x, r.velocity.x, 1e-3f) << r.dir.x << "," << r.dir.y;
        EXPECT_NEAR(v.y, r.velocity.y, 0.25f) << r.dir.x << "," << r.dir.y;
        world().Destroy(p.gameObject());
        eng().RunFrames(1);
    }
    // Knocked times of the same hits, read at the moment of the hit.
    for (const auto& r : rows) {
        Player& p = Target();
        p.GotDamage(r.dir, r.damage, r.impact, false);
        EXPECT_NEAR(p.knockedTime(), r.knocked, 1e-4f);
        world().Destroy(p.gameObject());
        eng().RunFrames(1);
    }
}

TEST_F(HitTest, HitAppliesDamageMassEventsAndKnockedState) {
    Player& p = Target();
    int knocks = 0, gotDamage = 0;
    float knockedSeconds = 0.f;
    PlayerEvent::OnKnocked.Subscribe([&](float t) { ++knocks, knockedSeconds = t; });
    const auto listener = gameplay::IDamage::onGotDamage.Subscribe([&](glm::vec3, float d, bool c) {
        ++gotDamage;
        EXPECT_FLOAT_EQ(d, 50.f);
        EXPECT_TRUE(c);
    });
    EXPECT_FLOAT_EQ(p.GotDamage({1.f, 0.f, 0.f}, 50.f, 20.f, true), 50.f);
    EXPECT_EQ(knocks, 1);
    EXPECT_EQ(gotDamage, 1);
    EXPECT_FLOAT_EQ(knockedSeconds, 0.44f);
    EXPECT_FLOAT_EQ(p.state().hp, 0.f);
    EXPECT_FLOAT_EQ(p.rb().mass(), 0.5f);
    EXPECT_FLOAT_EQ(p.capsuleCollider().material().bounciness, 0.6f);
    EXPECT_FALSE(p.StartAiming());
    ASSERT_TRUE(Until([&] { return !p.IsKnocked(); }, 60));
    EXPECT_FLOAT_EQ(p.capsuleCollider().material().bounciness, 0.f);
    gameplay::IDamage::onGotDamage.Unsubscribe(listener);
    // A light hit still weighs at least 0.1.
    Player& q = Target();
    q.GotDamage({1.f, 0.f, 0.f}, 2.f, 0.f, false);
    EXPECT_FLOAT_EQ(q.rb().mass(), 0.1f);
}

TEST_F(HitTest, KnockedStateEndsTenTimesFasterOnTheGround) {
    Ground(40.f);
    Player& air = Fighter({-20.f, 30.f, 0.f}, "air");
    Player& ground = Fighter({20.f, 0.05f, 0.f}, "ground");
    Settle(ground);
    air.m_HitStopTime = ground.m_HitStopTime = 0.f;
    // Straight down: the grounded one stays grounded.
    air.GotDamage({0.f, -1.f, 0.f}, 5.f, 0.f, false);
    ground.GotDamage({0.f, -1.f, 0.f}, 5.f, 0.f, false);
    const float start = ground.knockedTime();
    int groundFrames = 0, airFrames = 0;
    while (ground.IsKnocked() && groundFrames < 300) eng().RunFrames(1), ++groundFrames;
    airFrames = groundFrames;
    while (air.IsKnocked() && airFrames < 300) eng().RunFrames(1), ++airFrames;
    EXPECT_NEAR(groundFrames, start / (10.f / 60.f), 2.f);
    EXPECT_NEAR(airFrames, start * 60.f, 2.f);
    // The end of the knocked state hands back one dash.
    EXPECT_GE(air.DashRemaining(), 1.f);
}

TEST_F(HitTest, IgnoredHitsReturnZero) {
    Player& p = Target();
    p.state().SetAttackInfo({1.f, 0.f, 0.f}, 5.f, 1.f, false, 0.f);
    p.attackArea()->Active();
    EXPECT_FLOAT_EQ(p.GotDamage({1.f, 0.f, 0.f}, 0.5f, 10.f, false), 0.f);
    EXPECT_FALSE(p.attackArea()->isActive());  // switched off all the same
    EXPECT_FLOAT_EQ(p.state().hp, 50.f);
    EXPECT_FALSE(p.IsKnocked());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FLOAT_EQ(p.GotDamage({1.f, 0.f, 0.f}, nan, 10.f, false), 0.f);
    EXPECT_FLOAT_EQ(p.state().hp, 50.f);
}

TEST_F(HitTest, BadDirectionsGiveNoNaNVelocity) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (glm::vec3 dir : {glm::vec3(0.f), glm::vec3(nan, 1.f, 0.f), glm::vec3(inf, 0.f, 0.f),
                          glm::vec3(1e-9f, 0.f, 0.f)}) {
        Player& p = Target();
        EXPECT_FLOAT_EQ(p.GotDamage(dir, 20.f, nan, false), 20.f);
        eng().RunFrames(3);
        const glm::vec3 v = p.rb().velocity();
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        EXPECT_NEAR(v.x, 0.f, 1e-4f);
        EXPECT_TRUE(std::isfinite(p.knockedTime()));
        world().Destroy(p.gameObject());
        eng().RunFrames(1);
    }
}

// Two fighters standing apart; `left` dashes right into `right`.
class DashHitTest : public FighterTest {
  protected:
    void SetUp() override {
        FighterTest::SetUp();
        Ground(30.f);
        left = &Fighter({-2.f, 0.05f, 0.f}, "left");
        right = &Fighter({2.f, 0.05f, 0.f}, "right");
        right->SetFaceDirection({-1.f, 0.f, 0.f});
        Settle(*left);
        Settle(*right);
    }
    Player* left = nullptr;
    Player* right = nullptr;
};

TEST_F(DashHitTest, DashDamageFollowsPowerChargeAndCritical) {
    const struct {
        float aimLength, hold, critChance;
        float damage;  // in attack points (10)
        float dashTime;
    } rows[] = {
        {1.f, 0.5f, -1.f, 1.5f, 0.2f},    // full power, half a second of charge
        {0.5f, 0.5f, -1.f, 0.75f, 0.1f},  // half power: 0.1 s (0.5 * 0.2)
        {0.05f, 0.f, -1.f, 0.1f, 0.1f},   // power floor 0.1, dash time floor 0.1 s
        {1.f, 1.5f, -1.f, 2.f, 0.2f},     // the charge caps at one second
        {1.f, 0.f, 2.f, 1.3f, 0.2f},      // always critical
    };
    for (const auto& r : rows) {
        left->state().criticalChance = r.critChance;
        ASSERT_TRUE(left->StartAiming());
        left->OnAiming({r.aimLength, 0.f, 0.f});
        left->state().exChargTimes = r.hold;
        left->StartDash();
        const auto info = left->state().GetAttackInfo();
        EXPECT_NEAR(info.damagePoints, r.damage * 10.f, 1e-4f) << r.aimLength << " " << r.hold;
        EXPECT_EQ(info.critical, r.critChance > 1.f);
        EXPECT_FLOAT_EQ(info.chargeTime, r.hold);
        EXPECT_NEAR(left->dashTimeLeft(), r.dashTime, 1e-6f);
        EXPECT_NEAR(left->rb().velocity().x, 18.f * r.aimLength, 1e-4f);
        ASSERT_TRUE(Until([&] { return !left->IsDashing(); }, 30));
        left->transform().SetPosition({-2.f, 0.05f, 0.f});
        left->DashRecovery(3.f);
        eng().RunFrames(10);
    }
}

TEST_F(DashHitTest, DashHitDamagesCountsComboAndFreezesBoth) {
    right->SetFaceDirection({1.f, 0.f, 0.f});  // turned away: no counter jab
    left->state().hasCombo = true;
    int hits = 0;
    PlayerEvent::AttackHit.Subscribe([&](float d, bool) {
        ++hits;
        EXPECT_NEAR(d, 10.f * 1.25f, 1e-4f);
    });
    Drive(*left, {1.f, 0.f, 0.f}, 0.25f);
    ASSERT_TRUE(Until([&] { return right->state().hp < 50.f; }, 120));
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(left->state().comboHitCount(), 1);
    EXPECT_NEAR(left->state().totalDamageDealt, 50.f - right->state().hp, 1e-4f);
    EXPECT_FALSE(left->IsDashing());
    EXPECT_FALSE(left->attackArea()->isActive());
    // Hit stop: both frozen in place for 0.16 s, then the victim flies.
    EXPECT_TRUE(left->IsHitStop());
    EXPECT_TRUE(right->IsHitStop());
    EXPECT_FALSE(left->StartAiming());
    const glm::vec3 l0 = left->transform().position(), r0 = right->transform().position();
    eng().RunFrames(6);  // 0.1 s
    EXPECT_TRUE(right->IsHitStop());
    EXPECT_EQ(left->transform().position(), l0);
    EXPECT_EQ(right->transform().position(), r0);
    ASSERT_TRUE(Until([&] { return !right->IsHitStop() && !left->IsHitStop(); }, 20));
    eng().RunFrames(5);
    EXPECT_GT(right->transform().position().x, r0.x + 0.3f);
    EXPECT_GT(right->rb().velocity().x, 4.f);
}

TEST_F(DashHitTest, ClashOutcomes) {
    const struct {
        float leftCharge, rightCharge;
        bool leftHurt, rightHurt;
        int crashes;
    } rows[] = {
        {0.3f, 0.5f, false, false, 3},  // neither charged: nobody hurt, three crash events
        {1.0f, 0.4f, false, true, 0},   // left charged: right is hurt by left's record
        {0.4f, 1.0f, true, false, 0},   // right charged: left is hurt by right's record
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.leftCharge << " vs " << r.rightCharge);
        TearDown();
        SetUp();
        int crashes = 0;
        PlayerEvent::AttackCrash.Subscribe([&] { ++crashes; });
        // Both aim, then release in the same frame facing each other.
        ASSERT_TRUE(left->StartAiming());
        ASSERT_TRUE(right->StartAiming());
        left->OnAiming({1.f, 0.f, 0.f});
        right->OnAiming({-1.f, 0.f, 0.f});
        left->state().exChargTimes = r.leftCharge;
        right->state().exChargTimes = r.rightCharge;
        left->StartDash();
        right->StartDash();
        ASSERT_TRUE(Until([&] { return !left->IsDashing() || !right->IsDashing(); }, 60));
        eng().RunFrames(2);
        EXPECT_EQ(left->state().hp < 50.f, r.leftHurt);
        EXPECT_EQ(right->state().hp < 50.f, r.rightHurt);
        EXPECT_EQ(crashes, r.crashes);
        EXPECT_FALSE(left->IsDashing());
        EXPECT_FALSE(right->IsDashing());
        if (r.rightHurt) {
            EXPECT_NEAR(50.f - right->state().hp, 20.f, 1e-4f);  // 1 x 10 x 2
        }
        if (r.leftHurt) {
            EXPECT_NEAR(50.f - left->state().hp, 20.f, 1e-4f);
        }
    }
}

TEST_F(HitTest, LethalBlowTowardsOpenAirBlowsOutAndTowardsGroundBounces) {
    Ground(6.f);
    battle->limitX = 12.f;
    battle->limitBottom = -6.f;
    battle->limitTop = 20.f;
    int blowDeaths = 0;
    PlayerEvent::OnBlowToDead.Subscribe([&] { ++blowDeaths; });

    // Out towards the open side: blown out, no hit stop, final blow on the last life.
    Player& open = Fighter({4.f, 3.f, 0.f}, "open");
    eng().RunFrames(1);
    open.state().SetLifes(1);
    open.GotDamage({1.f, 0.f, 0.f}, 60.f, 40.f, false);
    EXPECT_TRUE(open.IsBlowOut());
    EXPECT_FALSE(open.IsHitStop());
    EXPECT_EQ(blowDeaths, 1);
    EXPECT_EQ(battle->finalBlows, 1);
    EXPECT_EQ(open.gameObject().layer(), Player::layer_frozen);                // touches nothing
    EXPECT_FLOAT_EQ(open.GotDamage({1.f, 0.f, 0.f}, 60.f, 40.f, false), 0.f);  // ignored now
    const float x0 = open.transform().position().x;
    eng().RunFrames(10);
    EXPECT_GT(open.transform().position().x, x0 + 10.f);  // flies off at five times the speed
    open.OnOut();
    open.OnRespawn();
    EXPECT_FALSE(open.IsBlowOut());
    EXPECT_EQ(open.gameObject().layer(), Player::layer_player);

    // Down into the ground beyond the bottom limit: it bounces instead.
    Player& down = Fighter({0.f, 1.f, 0.f}, "down");
    eng().RunFrames(1);
    down.GotDamage({0.f, -1.f, 0.f}, 60.f, 40.f, false);
    EXPECT_FALSE(down.IsBlowOut());
    EXPECT_TRUE(down.IsHitStop());
    EXPECT_FLOAT_EQ(down.capsuleCollider().material().bounciness, 1.f);
    EXPECT_FLOAT_EQ(down.rb().mass(), 0.1f);
    EXPECT_NEAR(down.knockedTime(), 2.f * (0.2f + 0.015f * (2.f + 12.f + 5.f)), 1e-4f);
    EXPECT_EQ(blowDeaths, 1);
}

TEST_F(DashHitTest, DestroyingAFighterMidHitStopOrCooldownIsHarmless) {
    Drive(*left, {1.f, 0.f, 0.f}, 0.1f);
    ASSERT_TRUE(Until([&] { return right->IsHitStop(); }, 120));
    world().Destroy(right->gameObject());
    eng().RunFrames(30);
    EXPECT_FALSE(left->IsHitStop());
    EXPECT_TRUE(left->dashCooldown() != nullptr);
    left->DashRecovery(3.f);
    ASSERT_TRUE(left->StartAiming());
    left->OnAiming({-1.f, 0.f, 0.f});
    left->StartDash();
    world().Destroy(left->gameObject());
    eng().RunFrames(30);
    SUCCEED();  // the sanitizer build checks no freed memory was touched
}

// Two fighters out at once share the parking spot; one that left the stage mid-dash must
// neither hit the other there nor drop out of its spot when its dash runs out.
TEST_F(DashHitTest, FightersParkedOutsideTheStageTouchNothing) {
    int hits = 0;
    left->event_AttackHitTarget.Subscribe([&](glm::vec3) { ++hits; });
    right->event_AttackHitTarget.Subscribe([&](glm::vec3) { ++hits; });
    Drive(*left, {1.f, 0.f, 0.f}, 0.f);
    ASSERT_TRUE(Until([&] { return left->IsDashing(); }, 30));
    left->OnOut();
    right->OnOut();
    const float hp = right->state().hp;
    eng().RunFrames(60);
    EXPECT_EQ(hits, 0);
    EXPECT_FLOAT_EQ(right->state().hp, hp);
    EXPECT_FALSE(right->IsHitStop());
    for (Player* p : {left, right}) {
        EXPECT_NEAR(glm::distance(p->transform().position(), glm::vec3(100.f)), 0.f, 1e-3f)
            << p->gameObject().name() << " stays parked";
        EXPECT_TRUE(p->rb().isKinematic()) << p->gameObject().name();
    }
}

}  // namespace
