// God mode, the shield bubble and the cooldown timer through the loop.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "fighter/cooldown.h"
#include "fighter/player_attack_area.h"
#include "fighter/player_god_mode.h"
#include "fighter/player_model.h"
#include "fighter/player_shield.h"
#include "tests/fighter/fighter_fixture.h"

namespace {

using fighter_test::FighterTest;
using gameplay::Player;

// The fighter hangs in the air with no ground below it, so its stamina refills at the plain air
// rate. The test follows one god period from start to end: hits, going out, stamina and the
// swapped material.
TEST_F(FighterTest, GodModeIgnoresHitsKeepsLivesAndWearsItsMaterial) {
    Player& p = Fighter({0.f, 5.f, 0.f});
    p.SetCharacter(std::make_shared<gameplay::Character>());
    eng().RunFrames(1);
    engine::MeshRenderer* r = p.model()->materialRenderer();
    ASSERT_NE(r, nullptr);
    // Held as a shared pointer and compared by identity: the last material slot must change during
    // the period and return to this same object afterwards.
    const engine::MaterialPtr before = r->sharedMaterials().back();

    p.GodMode(1.f);
    p.GodMode(30.f);  // ignored while a period runs
    eng().RunFrames(2);
    EXPECT_TRUE(p.state().isGod);
    EXPECT_NE(r->sharedMaterials().back(), before);

    // An active attack area is prepared so that the refused hit below can be shown to leave it
    // switched on.
    p.state().SetAttackInfo({1.f, 0.f, 0.f}, 5.f, 1.f, false, 0.f);
    p.attackArea()->Active();
    EXPECT_FLOAT_EQ(p.GotDamage({1.f, 0.f, 0.f}, 40.f, 10.f, false), 0.f);
    EXPECT_TRUE(p.attackArea()->isActive());  // not even the area is touched
    EXPECT_FLOAT_EQ(p.state().hp, 50.f);

    // Going out during the period costs no life. The respawn then puts the fighter back in play,
    // and spending all 3 dashes makes the gauge read nothing but what has been regained: 0.1 * 7.5
    // = 0.75.
    p.OnOut();
    EXPECT_EQ(p.state().lifes(), 3);
    p.OnRespawn();
    p.DashUsed(3.f);
    eng().RunFrames(6);  // 0.1 s in the air at 0.5 * 15 per second
    EXPECT_NEAR(p.DashRemaining(), 0.75f, 0.05f);

    // The 1 s period ends on its own time, not the ignored 30 s.
    eng().RunSeconds(1.f);
    // 8 frames, about 0.13 s, had run since the first GodMode call, so one more second makes 1.13
    // s: past 1 s and far short of 30 s.
    EXPECT_FALSE(p.state().isGod);
    EXPECT_EQ(r->sharedMaterials().back(), before);
    EXPECT_GT(p.GotDamage({1.f, 0.f, 0.f}, 10.f, 10.f, false), 0.f);
}

TEST_F(FighterTest, GodModeCountsFromTheStartOfPlay) {
    battle->begun = false;
    Player& p = Fighter({0.f, 5.f, 0.f});
    p.SetCharacter(std::make_shared<gameplay::Character>());
    p.GodMode(0.5f);
    eng().RunSeconds(1.f);
    EXPECT_TRUE(p.state().isGod);
    battle->begun = true;
    eng().RunSeconds(0.4f);
    EXPECT_TRUE(p.state().isGod);
    eng().RunSeconds(0.2f);
    EXPECT_FALSE(p.state().isGod);
}

class ShieldTest : public FighterTest {
  protected:
    void SetUp() override {
        FighterTest::SetUp();
        engine::GameObject& obj = world().CreateObject("shield");
        shield = &obj.AddComponent<gameplay::PlayerShield>();
        engine::GameObject& bubble = world().CreateObject("bubble", &obj.transform());
        bubble.AddComponent<engine::MeshRenderer>().mesh = engine::PrimitiveType::Sphere;
        // The bubble is a child of the shield object and is handed over before the first frame
        // runs.
        shield->SetShieldSphere(&bubble.transform());
        sphere = &bubble.transform();
        eng().RunFrames(1);
    }
    gameplay::PlayerShield* shield = nullptr;
    engine::Transform* sphere = nullptr;
};

// The gauge holds 50 and empties at 25 per second. The bubble's scale follows it in proportion: 2
// at 50 points, 1 at 25.
TEST_F(ShieldTest, DrainsInTwoSecondsShrinkingTheBubble) {
    EXPECT_FALSE(shield->IsActive());
    shield->Active();
    EXPECT_TRUE(shield->IsShielding());
    EXPECT_FLOAT_EQ(sphere->localScale().x, 2.f);
    eng().RunSeconds(1.f);
    EXPECT_NEAR(shield->shieldHP(), 25.f, 1.f);
    EXPECT_NEAR(sphere->localScale().x, 1.f, 0.05f);
    eng().RunSeconds(1.1f);
    EXPECT_FALSE(shield->IsShielding());  // broken, no listener: stays raised but broken
    EXPECT_TRUE(shield->IsActive());
    EXPECT_TRUE(shield->isBroken());
    shield->Active();  // refused while raised
    EXPECT_TRUE(shield->isBroken());
    shield->Inactive();
    EXPECT_FALSE(shield->IsActive());
}

TEST_F(ShieldTest, AbsorbsDamageAndBreaksOnTheNextStep) {
    int breaks = 0;
    // The lambda merely counts. Having a subscriber at all is what differs from the drain test,
    // where the broken shield stayed raised.
    shield->OnShieldBreak.Subscribe([&] { ++breaks; });
    shield->Active();
    shield->GotDamage(30.f);
    // Damage is multiplied by 1.19 before it is taken off: 30 * 1.19 = 35.7, which leaves 14.3.
    EXPECT_NEAR(shield->shieldHP(), 50.f - 35.7f, 1e-4f);
    shield->Inactive();
    shield->Active();
    // 51.17 exceeds even a full gauge of 50, so the break does not depend on how much raising the
    // shield again restores.
    shield->GotDamage(43.f);  // 51.17 points: below zero
    EXPECT_TRUE(shield->IsActive());
    eng().RunFrames(2);
    EXPECT_EQ(breaks, 1);
    EXPECT_FALSE(shield->IsActive());  // a listener takes it down
}

class CooldownTest : public testsupport::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        cd = &world().CreateObject("timer").AddComponent<gameplay::Cooldown>();
        cd->cooldownTime = 0.5f;
        cd->onStart.Subscribe([this] { ++starts; });
        cd->onEnd.Subscribe([this] { ++ends; });
        cd->onCoolingDown.Subscribe([this](float p) { last = p; });
        eng().RunFrames(1);
    }
    gameplay::Cooldown* cd = nullptr;
    int starts = 0, ends = 0;
    // Outside the 0 to 1 range of progress, so a value that was never reported stands out.
    float last = -1.f;
};

TEST_F(CooldownTest, CountsDownAndEnds) {
    // An idle timer reads as complete, not as zero.
    EXPECT_FLOAT_EQ(cd->progress(), 1.f);
    cd->StartCooldown();
    EXPECT_TRUE(cd->isCoolingDown());
    eng().RunFrames(15);
    EXPECT_NEAR(cd->progress(), 16.f / 30.f, 1e-3f);  // the start frame counts
    eng().RunFrames(15);
    EXPECT_FALSE(cd->isCoolingDown());
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(last, 1.f);
}

TEST_F(CooldownTest, FinishRestartZeroLengthAndDisabled) {
    cd->StartCooldown();
    eng().RunFrames(5);
    // Finishing early reports a last progress of 1 but does not raise onEnd.
    cd->FinishCooldown();
    EXPECT_FALSE(cd->isCoolingDown());
    EXPECT_FLOAT_EQ(last, 1.f);
    EXPECT_EQ(ends, 0);

    cd->StartCooldown();
    eng().RunFrames(10);
    // Starting again while running begins from zero and raises onStart once more, with no onEnd
    // for the countdown it replaces.
    cd->StartCooldown();
    EXPECT_EQ(starts, 3);
    EXPECT_LT(cd->progress(), 0.05f);

    // A zero length ends inside the call itself, before another frame runs.
    cd->StartCooldown(0.f);
    EXPECT_FALSE(cd->isCoolingDown());
    EXPECT_EQ(ends, 1);

    // A disabled component still counts down: 8 frames are about 0.13 s, past the 0.1 s asked for.
    cd->SetEnabled(false);
    cd->StartCooldown(0.1f);
    eng().RunFrames(8);
    EXPECT_FALSE(cd->isCoolingDown());
    EXPECT_EQ(ends, 2);
}

// Deactivating the object drops the countdown without onEnd. The single end counted comes from the
// second, 0.1 s countdown.
TEST_F(CooldownTest, DeactivationDropsTheCountdownAndItWorksAgainAfter) {
    cd->StartCooldown();
    eng().RunFrames(3);
    cd->gameObject().SetActive(false);
    EXPECT_FALSE(cd->isCoolingDown());
    eng().RunFrames(3);
    cd->gameObject().SetActive(true);
    cd->StartCooldown(0.1f);
    eng().RunFrames(8);
    EXPECT_FALSE(cd->isCoolingDown());
    EXPECT_EQ(ends, 1);
}

}  // namespace
