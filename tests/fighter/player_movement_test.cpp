// Fighter body and movement through the real loop: standing, riding, stamina gates, the
// fall-speed limit, ledges, dashes, going out and coming back.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/component.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "fighter/cooldown.h"
#include "fighter/player_attack_area.h"
#include "fighter/player_model.h"
#include "tests/fighter/fighter_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using fighter_test::FighterTest;
using gameplay::Player;

// A carrying surface that slides back and forth along x by moving its Transform.
class Slider final : public engine::Component {
  public:
    float speed = 1.5f;  // metres per second
    // Moves in the fixed step by writing the Transform, not a velocity, so a rider is carried by
    // being its child. The sign of speed gives the direction, and 0 stops it.
    void FixedUpdate() override {
        transform().Translate(glm::vec3(speed * engine::Time::fixedDeltaTime(), 0.f, 0.f));
    }
};

TEST_F(FighterTest, StandsOnFlatGroundAndOnSlopes) {
    Ground();
    // A 35-degree slope of fixed ground to the right, rough enough to stand on.
    auto& slope = Box("slope", {30.f, -1.f, 0.f}, {12.f, 1.f, 4.f}, Player::layer_ground);
    slope.transform().SetEulerAngles({0.f, 0.f, 35.f});
    slope.material().friction = 5.f;
    Player& flat = Fighter({0.f, 0.05f, 0.f}, "flat");
    Player& onSlope = Fighter({30.f, 1.5f, 0.f}, "slope");
    int landings = 0;
    // Subscribed before the first frame so that the initial touch-down is counted.
    flat.event_EnterGround.Subscribe([&](glm::vec3) { ++landings; });
    eng().RunSeconds(1.f);
    EXPECT_TRUE(flat.IsGround());
    EXPECT_TRUE(onSlope.IsGround());
    EXPECT_EQ(landings, 1);  // staying grounded raises no further landings
    // The multiplier on solid ground is 8; the recovery test below shows what that means per
    // second.
    EXPECT_FLOAT_EQ(flat.dashRecoveryMult(), 8.f);
}

// Riding works through the Transform hierarchy: standing on the carrier layer makes the platform
// the fighter's parent, so it inherits the platform's movement. Losing the ground clears the
// parent.
TEST_F(FighterTest, RidesACarryingSurfaceAndLeavesItWhenAirborne) {
    auto& platform = Box("platform", {0.f, -0.5f, 0.f}, {6.f, 1.f, 4.f}, Player::layer_carrier);
    auto& slider = platform.gameObject().AddComponent<Slider>();
    Player& p = Fighter({0.f, 0.05f, 0.f});
    Settle(p);
    EXPECT_EQ(p.transform().parent(), &platform.transform());
    const float startX = p.transform().position().x;
    const float platformStart = platform.transform().position().x;
    eng().RunSeconds(1.f);
    const float moved = platform.transform().position().x - platformStart;
    EXPECT_NEAR(moved, 1.5f, 0.05f);
    // Compared with the distance the platform really covered, so a small error in timing does not
    // count against the rider.
    EXPECT_NEAR(p.transform().position().x - startX, moved, 0.05f);
    EXPECT_TRUE(p.IsGround());

    // Lifted off the platform: the next step finds no ground and detaches.
    slider.speed = 0.f;
    // Kinematic, so gravity cannot bring the fighter back down to the platform before the ground
    // check has run.
    p.rb().SetIsKinematic(true);
    p.transform().SetPosition(p.transform().position() + glm::vec3(0.f, 3.f, 0.f));
    eng().RunFrames(2);
    EXPECT_FALSE(p.IsGround());
    EXPECT_EQ(p.transform().parent(), nullptr);
}

// The two boxes meet at x = 0 with their tops level. The fighter starts at -1.5 on plain ground,
// which gives it no parent, and the dash must carry it over the seam.
TEST_F(FighterTest, DashingFromGroundOntoACarrierStartsRiding) {
    Box("ground", {-4.f, -0.5f, 0.f}, {8.f, 1.f, 4.f}, Player::layer_ground);
    auto& carrier = Box("carrier", {4.f, -0.5f, 0.f}, {8.f, 1.f, 4.f}, Player::layer_carrier);
    Player& p = Fighter({-1.5f, 0.05f, 0.f});
    Settle(p);
    EXPECT_EQ(p.transform().parent(), nullptr);
    Drive(p, {1.f, 0.f, 0.f}, 0.05f);
    ASSERT_TRUE(Until([&] { return p.transform().parent() == &carrier.transform(); }, 120));
    EXPECT_TRUE(p.IsGround());
}

// No frame runs between these calls, so natural recovery cannot blur the numbers: 3 - 2.1 = 0.9 is
// refused, 0.9 + 0.1 = 1 is accepted, and the dash spends that one.
TEST_F(FighterTest, StaminaBelowOneDashRefusesTheAimAndOneDashAcceptsIt) {
    Ground();
    Player& p = Fighter({0.f, 0.05f, 0.f});
    Settle(p);
    EXPECT_FLOAT_EQ(p.DashRemaining(), 3.f);
    p.DashUsed(2.1f);  // 0.9 left
    EXPECT_FALSE(p.StartAiming());
    EXPECT_FALSE(p.IsAiming());
    p.DashRecovery(0.1f);  // exactly one dash
    EXPECT_TRUE(p.StartAiming());
    p.OnAiming({1.f, 0.f, 0.f});
    p.StartDash();
    EXPECT_TRUE(p.IsDashing());
    EXPECT_NEAR(p.DashRemaining(), 0.f, 1e-5f);

    // Refill caps at the maximum; a full gauge takes nothing more.
    p.DashRecovery(2.9f);
    // Without the cap this would reach 3.4.
    p.DashRecovery(0.5f);
    EXPECT_FLOAT_EQ(p.DashRemaining(), 3.f);
}

// Recovery is a base of 0.5 per second times the ground multiplier of 8, so 4 per second, or one
// dash in 0.25 s.
TEST_F(FighterTest, GroundedFighterRegainsOneDashEveryQuarterSecond) {
    Ground();
    Player& p = Fighter({0.f, 0.05f, 0.f});
    Settle(p);
    p.DashUsed(3.f);
    eng().RunFrames(15);  // 0.25 s at 60 fps
    EXPECT_NEAR(p.DashRemaining(), 1.f, 0.02f);
}

TEST_F(FighterTest, FallSpeedIsHeldAtTenInTheAirOnly) {
    Ground();
    Player& air = Fighter({-4.f, 30.f, 0.f}, "air");
    Player& ground = Fighter({4.f, 0.05f, 0.f}, "ground");
    Settle(ground);
    // Well past the limit downwards, with some sideways speed to show that the limit touches the
    // vertical part alone.
    air.rb().SetVelocity({2.f, -25.f, 0.f});
    eng().RunFrames(2);
    // Held at 10 before the step; the step itself adds one step of gravity.
    const float oneStep = 9.81f * engine::Time::fixedDeltaTime();
    EXPECT_NEAR(air.rb().velocity().y, -10.f - oneStep, 1e-3f);
    EXPECT_NEAR(air.rb().velocity().x, 2.f, 0.01f);
    // Still held after a long fall.
    eng().RunSeconds(0.5f);
    EXPECT_NEAR(air.rb().velocity().y, -10.f - oneStep, 1e-3f);
    EXPECT_NEAR(ground.rb().velocity().y, 0.f, 0.5f);
}

// The grab snaps the fighter to the ledge's x and one unit below its centre: 0.9 - 1 = -0.1. It
// must wait until the dash is over, even if the ledge is reached earlier.
TEST_F(FighterTest, LedgeFoundAfterTheDashIsGrabbedOneUnitBelow) {
    Ground(20.f);
    Player& p = Fighter({0.f, 0.05f, 0.f});
    auto& ledge = Box("ledge", {4.2f, 0.9f, 0.f}, {0.3f, 0.3f, 0.3f}, 0);
    // A trigger reports the overlap without blocking the dash, and the tag is what marks it as a
    // ledge.
    ledge.SetIsTrigger(true);
    ledge.gameObject().SetTag(Player::kTagLedge);
    int grabs = 0;
    p.event_LedgeGrab.Subscribe([&] { ++grabs; });
    Settle(p);
    // Dashing into the ledge: no grab during the dash, a grab right after it.
    Drive(p, {1.f, 0.f, 0.f}, 0.05f);
    bool sawDash = false, grabbedWhileDashing = false;
    // The condition records as well as waits. Both flags are updated before the result is
    // returned, so a grab that overlaps the dash is noticed on the very check that ends the wait.
    ASSERT_TRUE(Until([&] {
        if (p.IsDashing()) sawDash = true;
        if (p.IsDashing() && p.IsLedgeGrabbing()) grabbedWhileDashing = true;
        return p.IsLedgeGrabbing();
    }));
    EXPECT_TRUE(sawDash);
    EXPECT_FALSE(grabbedWhileDashing);
    EXPECT_EQ(grabs, 1);
    const glm::vec3 pos = p.transform().position();
    EXPECT_FLOAT_EQ(pos.x, 4.2f);
    EXPECT_FLOAT_EQ(pos.y, -0.1f);
    // Kinematic while hanging, which is why the height is still exactly the same 30 frames later.
    EXPECT_TRUE(p.rb().isKinematic());
    eng().RunFrames(30);
    EXPECT_TRUE(p.IsLedgeGrabbing());  // hangs until it dashes
    EXPECT_FLOAT_EQ(p.transform().position().y, -0.1f);
}

TEST_F(FighterTest, LedgeHangRecoversStaminaSixTimesFaster) {
    Player& p = Fighter({0.f, 10.f, 0.f});
    // Grabs directly, without a ledge object or a dash; the argument is the ledge's position. The
    // gauge is emptied two frames later, and 0.5 * 6 = 3 per second for 1/3 s then gives one dash.
    p.LedgeGrab({0.f, 10.f, 0.f});
    eng().RunFrames(2);
    p.DashUsed(3.f);
    eng().RunFrames(20);  // 1/3 s
    EXPECT_FLOAT_EQ(p.dashRecoveryMult(), 6.f);
    EXPECT_NEAR(p.DashRemaining(), 0.5f * 6.f / 3.f, 0.03f);
}

// Aiming takes precedence: the call returns without changing the fighter's state.
TEST_F(FighterTest, LedgeGrabIsIgnoredWhileAiming) {
    Ground();
    Player& p = Fighter({0.f, 0.05f, 0.f});
    Settle(p);
    ASSERT_TRUE(p.StartAiming());
    p.LedgeGrab({0.f, 3.f, 0.f});
    EXPECT_FALSE(p.IsLedgeGrabbing());
}

TEST_F(FighterTest, DashMovesAlongTheAimWithoutGravityOnTheDashingLayer) {
    Ground(30.f);
    Player& p = Fighter({0.f, 0.05f, 0.f});
    Settle(p);
    int starts = 0, ends = 0;
    p.event_DashStart.Subscribe([&] { ++starts; });
    p.event_DashEnd.Subscribe([&] { ++ends; });
    // The fighter's own event and the shared one both add to the same counter, so a single dash
    // has to bring it to 2.
    gameplay::PlayerEvent::DashStart.Subscribe([&] { ++starts; });
    ASSERT_TRUE(p.StartAiming());
    // A direction of length 1, so the 18 units per second split into 10.8 along x and 14.4 along
    // y.
    p.OnAiming({0.6f, 0.8f, 0.f});
    p.StartDash();
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(p.gameObject().layer(), Player::layer_dashing);
    EXPECT_TRUE(p.attackArea()->isActive());
    EXPECT_FALSE(p.rb().useGravity());
    const glm::vec3 v = p.rb().velocity();
    EXPECT_NEAR(v.x, 18.f * 0.6f, 1e-4f);
    EXPECT_NEAR(v.y, 18.f * 0.8f, 1e-4f);
    // No frame has run since StartDash, so the whole dash time is left.
    EXPECT_FLOAT_EQ(p.dashTimeLeft(), 0.2f);
    ASSERT_TRUE(Until([&] { return !p.IsDashing(); }, 30));
    EXPECT_EQ(ends, 1);
    // The end of the dash has to undo each thing its start changed: layer, attack area and
    // gravity. A missed one would stay with the fighter after the dash.
    EXPECT_EQ(p.gameObject().layer(), Player::layer_player);
    EXPECT_FALSE(p.attackArea()->isActive());
    EXPECT_TRUE(p.rb().useGravity());
    // 10.8 * 0.1 = 1.08 along x, with room for what the physics steps do to it.
    EXPECT_NEAR(p.rb().velocity().x, 18.f * 0.6f * 0.1f, 0.2f);  // a tenth is kept
    EXPECT_TRUE(p.dashCooldown()->progress() >= 0.f);
}

TEST_F(FighterTest, DashCooldownGatesTheNextAim) {
    Ground(30.f);
    Player& p = Fighter({0.f, 0.05f, 0.f});
    Settle(p);
    ASSERT_TRUE(p.StartAiming());
    p.OnAiming({1.f, 0.f, 0.f});
    p.StartDash();
    // Two dashes of stamina remain, so it is the cooldown that refuses here.
    EXPECT_FALSE(p.StartAiming());  // 0.1 s cooldown
    eng().RunFrames(8);
    // 8 frames are about 0.13 s: past the 0.1 s cooldown but inside the 0.2 s dash. A new aim may
    // therefore begin before the running dash has ended.
    EXPECT_TRUE(p.StartAiming());
}

TEST_F(FighterTest, ColourBeforeACharacterWarnsAndIsKept) {
    Player& p = Fighter({0.f, 5.f, 0.f});
    // Must exist before SetColor is called, or the warning would not be caught. The check below
    // matches the exact text.
    testsupport::LogCapture log;
    p.SetColor({1.f, 0.f, 0.f, 1.f}, false);
    EXPECT_TRUE(log.Contains("[player] player not have character yet. (not Init ?)"));
    EXPECT_EQ(p.color(), glm::vec4(1.f, 0.f, 0.f, 1.f));
    auto stickman = std::make_shared<gameplay::Character>();
    stickman->name = "Stickman";
    p.SetCharacter(stickman);
    ASSERT_NE(p.model(), nullptr);
    // Looks the first material up again on each call, so it stays right if SetColor swaps the
    // material instead of recolouring it.
    const auto headColour = [&] {
        return p.model()->materialRenderer()->sharedMaterials().front()->color;
    };
    const glm::vec4 skin = headColour();
    p.SetColor({0.f, 0.f, 1.f, 1.f}, true);  // the human keeps its skin colour
    EXPECT_EQ(headColour(), skin);
    p.SetColor({0.f, 1.f, 0.f, 1.f}, false);  // a bot's stick figure takes its team colour
    EXPECT_EQ(headColour(), glm::vec4(0.f, 1.f, 0.f, 1.f));
}

// Just the sign of x matters. A direction with x = 0, the zero vector included, keeps the side
// faced before, and any tilt is dropped: (2, -1) gives a forward of (1, 0).
TEST_F(FighterTest, FacingOnlyTurnsLeftOrRight) {
    Player& p = Fighter({0.f, 5.f, 0.f});
    p.SetFaceDirection({-0.3f, 0.9f, 0.f});
    EXPECT_NEAR(p.transform().forward().x, -1.f, 1e-5f);
    p.SetFaceDirection({0.f, 1.f, 0.f});  // straight up keeps the side
    EXPECT_NEAR(p.transform().forward().x, -1.f, 1e-5f);
    p.SetFaceDirection({0.f, 0.f, 0.f});
    EXPECT_NEAR(p.transform().forward().x, -1.f, 1e-5f);
    p.SetFaceDirection({2.f, -1.f, 0.f});
    EXPECT_NEAR(p.transform().forward().x, 1.f, 1e-5f);
    EXPECT_NEAR(p.transform().forward().y, 0.f, 1e-5f);
}

TEST_F(FighterTest, GoingOutCostsALifeUnlessTheBattleIsOverAndTheLastOneDeactivates) {
    Ground();
    Player& p = Fighter({0.f, 0.05f, 0.f});
    Settle(p);
    int outs = 0, respawns = 0;
    gameplay::PlayerEvent::OnOut.Subscribe([&] { ++outs; });
    p.event_Respawn.Subscribe([&] { ++respawns; });
    // A non-zero value, so that the reset on going out can be seen.
    p.state().total_damageTaken = 40.f;
    // The first call takes the lives from 3 to 2. The second finds the fighter already out and
    // changes nothing, or the counts below would be off by one.
    p.OnOut();
    p.OnOut();  // ignored until respawned
    EXPECT_EQ(outs, 1);
    EXPECT_EQ(p.state().lifes(), 2);
    EXPECT_TRUE(p.IsOut());
    EXPECT_FLOAT_EQ(p.state().total_damageTaken, 0.f);
    // While out, the fighter is parked at 100 on all three axes.
    EXPECT_EQ(p.transform().position(), glm::vec3(100.f));
    EXPECT_FALSE(p.StartAiming());

    p.OnRespawn();
    EXPECT_EQ(respawns, 1);
    EXPECT_FALSE(p.IsOut());
    EXPECT_FALSE(p.rb().isKinematic());
    EXPECT_FLOAT_EQ(p.DashRemaining(), 3.f);
    // Placing the fighter is a separate step after the respawn. Only x is compared, since the
    // fighter may fall from y = 2 during the frames.
    p.MovePosition({1.f, 2.f, 0.f});
    eng().RunFrames(3);
    EXPECT_NEAR(p.transform().position().x, 1.f, 0.05f);

    // With the battle over, going out leaves the lives at 2. Once the flag is cleared, the next
    // two outs count 2, 1, 0, and reaching 0 deactivates the object.
    battle->over = true;
    p.OnOut();
    EXPECT_EQ(p.state().lifes(), 2);
    p.OnRespawn();
    battle->over = false;
    p.OnOut();
    p.OnRespawn();
    p.OnOut();
    EXPECT_EQ(p.state().lifes(), 0);
    EXPECT_FALSE(p.gameObject().activeSelf());
}

TEST_F(FighterTest, IdleAttackWaitsForPlayThenJabsAFighterInFront) {
    battle->begun = false;
    Ground();
    Player& a = Fighter({0.f, 0.05f, 0.f}, "a");
    Player& b = Fighter({1.1f, 0.05f, 0.f}, "b");
    // Turned away from a, so b has nobody in front of it and the jab comes from a alone.
    b.SetFaceDirection({1.f, 0.f, 0.f});
    eng().RunSeconds(1.f);
    EXPECT_FLOAT_EQ(b.state().hp, 50.f);  // no jab before play
    battle->begun = true;
    ASSERT_TRUE(Until([&] { return b.state().hp < 50.f; }, 120));
    // The wait stops at the first loss of health, so this is a single jab: 10 attack points * 0.15
    // = 1.5, credited to the attacker below.
    EXPECT_FLOAT_EQ(50.f - b.state().hp, 10.f * 0.15f);
    EXPECT_FLOAT_EQ(a.state().totalDamageDealt, 1.5f);
}

}  // namespace
