// The human control with scripted pointer input and a scripted gamepad: threshold, full
// drag, charge while held, release to dash, the arrow, and the pad's equivalent dash.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/line_renderer.h"
#include "fighter/player_control.h"
#include "tests/fighter/fighter_fixture.h"

namespace {

using engine::ScriptedPointer;
using fighter_test::FighterTest;
using gameplay::Player;
using gameplay::PlayerControl;

// Scripts pointer events or feeds gamepad states, steps the engine, and checks what the control
// and its fighter made of them. A drag becomes an aim in the opposite direction, holding it builds
// charge, and releasing it dashes. Scripting only queues events for coming frames, so nothing
// happens until frames are run. The expected charges count frames at 60 per second.
class ControlTest : public FighterTest {
  protected:
    void SetUp() override {
        FighterTest::SetUp();
        Ground(30.f);
        player = &Fighter({0.f, 0.05f, 0.f});
        control = &world().CreateObject("control").AddComponent<PlayerControl>();
        control->Init(*player, false, true);
        // The fighter spawns slightly above the slab, so let it land before a test reads its
        // position or starts a gesture.
        Settle(*player);
        input = engine::Input::Current();
        size = input->screenSize();
    }
    // Turns a fraction of the screen into the pixels the script takes; (0.5, 0.5) is the centre.
    glm::vec2 Px(glm::vec2 viewport) const { return viewport * size; }
    // Press at `from`, move to `to` over the next frame, hold `holdFrames`, release.
    void Drag(glm::vec2 from, glm::vec2 to, int holdFrames) {
        const int64_t f = engine::Time::frameCount() + 1;
        // Frame numbers are absolute and start with the next frame. With holdFrames 10, the press
        // is at f, the move at f + 1 and the release at f + 11.
        input->Script({{f, ScriptedPointer::Action::Down, Px(from)},
                       {f + 1, ScriptedPointer::Action::Move, Px(to)},
                       {f + 1 + holdFrames, ScriptedPointer::Action::Up, Px(to)}});
    }
    Player* player = nullptr;
    PlayerControl* control = nullptr;
    engine::Input* input = nullptr;
    glm::vec2 size{0.f};
};

TEST_F(ControlTest, ShortDragNeitherAimsNorDashes) {
    Drag({0.5f, 0.5f}, {0.5f, 0.45f}, 10);  // 0.05 of the screen height
    // Five frames take in the press and the move but not the release; the ten after them pass it.
    eng().RunFrames(5);
    EXPECT_FALSE(control->isAiming());
    EXPECT_FALSE(player->IsAiming());
    EXPECT_FALSE(control->arrow()->enabled());
    eng().RunFrames(10);
    EXPECT_FALSE(player->IsDashing());
    EXPECT_NEAR(player->transform().position().x, 0.f, 0.01f);
}

TEST_F(ControlTest, FullDragAimsOppositeChargesAndDashes) {
    // Twice the full drag, down and to the left: the aim is up and to the right, length 1.
    const glm::vec2 drag = glm::normalize(glm::vec2(-0.6f, -0.8f)) * 2.f;
    // The drag is (-1.2, -1.6), so it ends outside the screen. Its length of 2 must be cut to 1
    // without turning the aim.
    Drag({0.9f, 0.9f}, glm::vec2(0.9f, 0.9f) + drag, 30);
    eng().RunFrames(4);
    ASSERT_TRUE(control->isAiming());
    const glm::vec3 aim = control->atkDir();
    EXPECT_NEAR(std::sqrt(aim.x * aim.x + aim.y * aim.y), 1.f, 1e-5f);
    EXPECT_NEAR(aim.x, 0.6f, 1e-5f);
    EXPECT_NEAR(aim.y, 0.8f, 1e-5f);
    EXPECT_FLOAT_EQ(control->dragDist(), 1.f);
    // The arrow: three points through the chest along the aim, 5 units each way.
    engine::LineRenderer* arrow = control->arrow();
    ASSERT_TRUE(arrow->enabled());
    const glm::vec3 c = player->transform().position() + glm::vec3(0.f, 0.8f, 0.f);
    EXPECT_NEAR(arrow->GetPosition(1).y, c.y, 1e-4f);
    // Point 1 is the chest, 2 the tip and 0 the tail. Along (0.6, 0.8), 5 units are 3 across and 4
    // up.
    EXPECT_NEAR(arrow->GetPosition(2).x - arrow->GetPosition(1).x, 3.f, 1e-4f);
    EXPECT_NEAR(arrow->GetPosition(2).y - arrow->GetPosition(1).y, 4.f, 1e-4f);
    EXPECT_NEAR(arrow->GetPosition(0).x - arrow->GetPosition(1).x, -3.f, 1e-4f);

    ASSERT_TRUE(Until([&] { return player->IsDashing(); }, 60));
    EXPECT_FALSE(control->arrow()->enabled());
    const auto info = player->state().GetAttackInfo();
    EXPECT_NEAR(info.chargeTime, 30.f / 60.f, 0.04f);  // the frames between aim and release
    const glm::vec3 v = player->rb().velocity();
    // Dash speed is 18 times the aim, here 10.8 across and 14.4 up.
    EXPECT_NEAR(v.x, 18.f * 0.6f, 1e-3f);
    EXPECT_NEAR(v.y, 18.f * 0.8f, 1e-3f);
}

TEST_F(ControlTest, ShortDragGivesAWeakerShorterDash) {
    Drag({0.5f, 0.5f}, {0.3f, 0.5f}, 6);  // 0.2 of a full drag, to the left
    ASSERT_TRUE(Until([&] { return player->IsDashing(); }, 30));
    EXPECT_NEAR(player->rb().velocity().x, 18.f * 0.2f, 1e-3f);
    // Power 0.2 of the full 0.2 s would be 0.04 s, which the floor raises to 0.1 s.
    EXPECT_NEAR(player->dashTimeLeft(), 0.1f, 1e-5f);
    // Power 0.2 times 10 attack points times 1 plus the charge in seconds: about 2.23 for seven
    // frames.
    EXPECT_NEAR(player->state().GetAttackInfo().damagePoints, 0.2f * 10.f * (1.f + 7.f / 60.f),
                0.2f);
}

TEST_F(ControlTest, AimStartsOnceStaminaReturnsWhileHeld) {
    // Spends the stamina so that the drag below, although long enough, cannot start an aim yet.
    player->DashUsed(3.f);
    player->rb().SetIsKinematic(true);  // keep it off the ground: slow recovery
    player->transform().SetPosition({0.f, 10.f, 0.f});
    const int64_t f = engine::Time::frameCount() + 1;
    input->Script({{f, ScriptedPointer::Action::Down, Px({0.5f, 0.5f})},
                   {f + 1, ScriptedPointer::Action::Move, Px({0.2f, 0.5f})}});
    eng().RunFrames(10);
    EXPECT_FALSE(control->isAiming());
    // No second press is scripted: the control has to try again by itself while the pointer stays
    // down.
    player->DashRecovery(1.f);
    eng().RunFrames(1);
    EXPECT_TRUE(control->isAiming());
}

TEST_F(ControlTest, HitWhileAimingHidesTheArrow) {
    const int64_t f = engine::Time::frameCount() + 1;
    input->Script({{f, ScriptedPointer::Action::Down, Px({0.5f, 0.5f})},
                   {f + 1, ScriptedPointer::Action::Move, Px({0.2f, 0.5f})}});
    eng().RunFrames(4);
    ASSERT_TRUE(control->isAiming());
    player->GotDamage({1.f, 0.f, 0.f}, 5.f, 0.f, false);
    // The hit goes straight to the fighter, so the control gets a frame to notice it and drop its
    // own aim.
    eng().RunFrames(1);
    EXPECT_FALSE(control->isAiming());
    EXPECT_FALSE(control->arrow()->enabled());
    EXPECT_FALSE(player->IsAiming());
}

TEST_F(ControlTest, HeldFingerStartsAFreshAimOnceTheFighterRecovers) {
    const int64_t f = engine::Time::frameCount() + 1;
    input->Script({{f, ScriptedPointer::Action::Down, Px({0.5f, 0.5f})},
                   {f + 1, ScriptedPointer::Action::Move, Px({0.2f, 0.5f})}});
    // Builds up nearly half a second of charge, so a charge carried over the hit would fail the
    // 0.1 s check below.
    eng().RunFrames(30);
    ASSERT_TRUE(control->isAiming());
    player->GotDamage({0.f, -1.f, 0.f}, 5.f, 0.f, false);  // knocked into the ground
    // Wait for both to end, since a fighter can't start aiming while knocked or in hit stop.
    ASSERT_TRUE(Until([&] { return !player->IsKnocked() && !player->IsHitStop(); }, 120));
    eng().RunFrames(2);
    ASSERT_TRUE(control->isAiming());               // the finger never left
    EXPECT_LT(player->state().exChargTimes, 0.1f);  // a fresh charge
    input->Script(
        {{engine::Time::frameCount() + 1, ScriptedPointer::Action::Up, Px({0.2f, 0.5f})}});
    ASSERT_TRUE(Until([&] { return player->IsDashing(); }, 5));
}

TEST_F(ControlTest, PausedGameReadsNoInput) {
    engine::Time::SetTimeScale(0.f);
    Drag({0.5f, 0.5f}, {0.2f, 0.5f}, 3);
    // The release falls on the fifth frame, so the whole gesture passes during the pause and
    // nothing is still held when time resumes.
    eng().RunFrames(6);
    EXPECT_FALSE(control->isAiming());
    EXPECT_FALSE(player->IsDashing());
    engine::Time::SetTimeScale(1.f);

    // An aim frozen by a pause goes on after it.
    const int64_t f = engine::Time::frameCount() + 1;
    input->Script({{f, ScriptedPointer::Action::Down, Px({0.5f, 0.5f})},
                   {f + 1, ScriptedPointer::Action::Move, Px({0.2f, 0.5f})}});
    eng().RunFrames(4);
    ASSERT_TRUE(control->isAiming());
    engine::Time::SetTimeScale(0.f);
    // Read once time has stopped, so the 20 frames that follow must add nothing to it.
    const float charge = player->state().exChargTimes;
    eng().RunFrames(20);
    EXPECT_FLOAT_EQ(player->state().exChargTimes, charge);
    engine::Time::SetTimeScale(1.f);
    eng().RunFrames(2);
    EXPECT_TRUE(control->isAiming());
    EXPECT_GT(player->state().exChargTimes, charge);
}

TEST_F(ControlTest, GamepadStickGivesTheSameDashAsTheEquivalentDrag) {
    // The drag: 0.3 left and 0.4 down, held 12 frames.
    Drag({0.6f, 0.7f}, {0.3f, 0.3f}, 12);
    ASSERT_TRUE(Until([&] { return player->IsDashing(); }, 40));
    // Read on the first frame the dash is seen, the same moment at which the pad's dash is read
    // below.
    const glm::vec3 dragVelocity = player->rb().velocity();
    const auto dragInfo = player->state().GetAttackInfo();
    ASSERT_TRUE(Until([&] { return !player->IsDashing(); }, 40));

    // Back to the starting point, with time to settle, so that both dashes begin alike.
    player->transform().SetPosition({0.f, 0.05f, 0.f});
    eng().RunFrames(30);
    // The pad: the same drag as a stick tilt (a full tilt is a full drag), south held as long.
    engine::GamepadState pad;
    pad.connected = true;
    pad.leftStick = {-0.3f, -0.4f};
    input->FeedGamepad(pad);
    // The stick is tilted for a frame before south goes down, so the aim has its direction from
    // the start.
    eng().RunFrames(1);
    pad.south = true;
    input->FeedGamepad(pad);
    eng().RunFrames(13);
    EXPECT_TRUE(control->isAiming());
    pad.south = false;
    input->FeedGamepad(pad);
    eng().RunFrames(1);
    ASSERT_TRUE(player->IsDashing());
    const glm::vec3 padVelocity = player->rb().velocity();
    EXPECT_NEAR(padVelocity.x, dragVelocity.x, 1e-3f);
    EXPECT_NEAR(padVelocity.y, dragVelocity.y, 1e-3f);
    // At power 0.5, one frame of charge is worth 0.5 x 10 / 60, about 0.083 points. That is more
    // than the 0.05 allowed, so both holds must charge for the same number of frames; change 12
    // and 13 together.
    EXPECT_NEAR(player->state().GetAttackInfo().damagePoints, dragInfo.damagePoints, 0.05f);
    EXPECT_NEAR(dragVelocity.x, 18.f * 0.3f, 1e-3f);
    EXPECT_NEAR(dragVelocity.y, 18.f * 0.4f, 1e-3f);
}

}  // namespace
