// Bodies under the real frame loop: falling and landing, what lets a body fall through,
// kinematic pushes, constraints, bounciness, forces, drag, continuous detection, sleeping.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "tests/engine/physics_scene.h"
#include "tests/support/log_capture.h"

namespace {

using namespace physics_test;
using engine::Rigidbody;
using engine::RigidbodyConstraints;

// Landing --------------------------------------------------------------------------------

struct LandingCase {
    const char* name;
    // Builds the collider without a Rigidbody; the test body attaches one afterwards, so each
    // shape goes through the same AddBody call. Each case places its object at y = 5.
    std::function<engine::Collider&(engine::World&)> make;
    float restY;  // centre height at rest on the ground (top face y = 0)
};

// PhysicsTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class LandingTest : public PhysicsTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(LandingTest, FallsUnderGravityAndRestsOnStaticBox) {
    MakeGround(world());
    engine::Collider& c = GetParam().make(world());
    Rigidbody& rb = AddBody(c);
    // Half a second of free fall gives about 4.9 m/s and 1.2 m of drop, so y is near 3.8. Even the
    // shape that rests highest is still in the air, which is what lets the velocity check below
    // hold.
    eng().RunSeconds(0.5f);
    EXPECT_LT(c.transform().position().y, 4.5f) << "falls";
    EXPECT_LT(rb.velocity().y, -2.f) << "gravity accelerates it";
    // The longest drop, 4.5 m, takes just under a second in total, so more than two seconds remain
    // for the shape to settle before its rest height and speed are read.
    eng().RunSeconds(3.f);
    EXPECT_NEAR(c.transform().position().y, GetParam().restY, 0.03f);
    EXPECT_NEAR(rb.position().y, c.transform().position().y, 1e-5f) << "Transform follows body";
    EXPECT_NEAR(glm::length(rb.velocity()), 0.f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, LandingTest,
    ::testing::Values(LandingCase{"sphere",
                                  [](engine::World& w) -> engine::Collider& {
                                      return MakeSphere(w, "body", {0, 5, 0}, 0.5f);
                                  },
                                  0.5f},
                      LandingCase{"box",
                                  [](engine::World& w) -> engine::Collider& {
                                      return MakeBox(w, "body", {0, 5, 0}, {1, 1, 1});
                                  },
                                  0.5f},
                      LandingCase{"capsule",
                                  [](engine::World& w) -> engine::Collider& {
                                      // The height of 2 includes both round caps, so a standing
                                      // capsule has its centre 2 / 2 = 1 above the ground.
                                      return MakeCapsule(w, "body", {0, 5, 0}, 0.5f, 2.f);
                                  },
                                  1.f},
                      LandingCase{"scaled box",
                                  [](engine::World& w) -> engine::Collider& {
                                      auto& box = MakeBox(w, "body", {0, 5, 0}, {1, 1, 1});
                                      // Scale multiplies the collider's size: an edge of 1 becomes
                                      // 2, so the centre rests at 1 instead of 0.5. It is set
                                      // before the Rigidbody exists.
                                      box.transform().SetLocalScale({2, 2, 2});
                                      return box;
                                  },
                                  1.f},
                      LandingCase{
                          "offset centre",
                          [](engine::World& w) -> engine::Collider& {
                              auto& s = MakeSphere(w, "body", {0, 5, 0}, 0.5f);
                              // The ball's centre rests at 0.5 and the object is 1 above it, hence
                              // 1.5. The height checked is the object's position, not the centre
                              // of the shape.
                              s.SetCenter({0, -1, 0});  // the object sits 1 m above its ball
                              return s;
                          },
                          1.5f}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "scaled
        // box" is registered as "scaled_box".
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

// The parent has a body but no collider of its own. It can only land if the child's box is made
// part of the parent's body.
TEST_F(PhysicsTest, ChildColliderMovesWithParentBody) {
    MakeGround(world());
    auto& parent = world().CreateObject("parent");
    parent.transform().SetPosition({0, 5, 0});
    auto& rb = parent.AddComponent<Rigidbody>();
    auto& child = world().CreateObject("feet", &parent.transform());
    child.transform().SetLocalPosition({0, -1, 0});
    auto& box = child.AddComponent<engine::BoxCollider>();
    // Ownership is already resolved here, before a frame has run.
    EXPECT_EQ(box.attachedRigidbody(), &rb);
    eng().RunSeconds(3.f);
    // The default box is 1 m high and hangs 1 m below the parent: its centre rests at 0.5 and the
    // parent at 0.5 + 1 = 1.5.
    EXPECT_NEAR(parent.transform().position().y, 1.5f, 0.03f) << "rests on the child's box";
    EXPECT_NEAR(child.transform().position().y, 0.5f, 0.03f);
}

// Adding a collider changes the shape of a body that is already moving. The change must not reset
// its motion, so the speed is compared across it step by step.
TEST_F(PhysicsTest, ColliderAddedInFlightJoinsBodyKeepingItsVelocity) {
    MakeGround(world());
    auto& parent = world().CreateObject("parent");
    parent.transform().SetPosition({0, 6, 0});
    auto& rb = parent.AddComponent<Rigidbody>();
    eng().RunSeconds(0.5f);
    const float before = rb.velocity().y;
    // Guards the later comparison: with a speed near zero, a body that lost its velocity would
    // look much like one that kept it. Free fall gives about -4.9 here.
    ASSERT_LT(before, -3.f);
    auto& feet = world().CreateObject("feet", &parent.transform());
    feet.transform().SetLocalPosition({0, -1, 0});
    feet.AddComponent<engine::SphereCollider>();
    const float t0 = engine::Time::fixedTime();
    eng().RunFrames(3);
    // Frames and fixed steps do not match one to one, so the steps are counted from the fixed
    // clock. Rounding removes float error from the division.
    const float steps = std::round((engine::Time::fixedTime() - t0) / 0.02f);
    ASSERT_GE(steps, 1.f);
    // Gravity adds 9.81 * 0.02 = 0.1962 m/s per step, so two steps must lower the velocity by
    // 0.3924. The feet are still metres above the ground, so no contact disturbs the sum.
    EXPECT_NEAR(rb.velocity().y, before - 9.81f * 0.02f * steps, 1e-3f)
        << "the rebuilt body keeps its velocity";
    eng().RunSeconds(3.f);
    EXPECT_NEAR(parent.transform().position().y, 1.5f, 0.03f);
}

// Follows one collider from static, to part of a falling body, and back to static. There is no
// ground, so nothing but its owner decides whether the crate moves.
TEST_F(PhysicsTest, ReparentedColliderChangesOwner) {
    auto& carrier = world().CreateObject("carrier");
    carrier.transform().SetPosition({0, 10, 0});
    auto& rb = carrier.AddComponent<Rigidbody>();
    // Without a Rigidbody on itself or on a parent the crate is static, so it stays at y = 10
    // while the carrier falls.
    auto& crate = MakeBox(world(), "crate", {3, 10, 0}, {1, 1, 1});
    eng().RunSeconds(0.2f);
    EXPECT_EQ(crate.attachedRigidbody(), nullptr);
    // The carrier has been falling for 0.2 s and is near 2 m/s, so in the next half second the
    // crate drops over 2 m, well below the limit of 9.
    crate.transform().SetParent(&carrier.transform());
    eng().RunSeconds(0.5f);
    EXPECT_EQ(crate.attachedRigidbody(), &rb);
    EXPECT_LT(crate.transform().position().y, 9.f) << "falls with its new body";
    crate.transform().SetParent(nullptr);
    // Runs a few frames so the detached crate has settled into its static role before its height
    // is taken as the reference.
    eng().RunFrames(3);
    EXPECT_EQ(crate.attachedRigidbody(), nullptr);
    const float y = crate.transform().position().y;
    eng().RunSeconds(0.5f);
    // Exact equality is intended: nothing integrates a static collider, so even a rounding-sized
    // change would mean it is still being simulated.
    EXPECT_EQ(crate.transform().position().y, y) << "static again";
}

// Moves its object by `step` each fixed step, like a moving platform.
struct Slider : engine::Component {
    // A distance in metres per fixed step, not a speed; divide by 0.02 s to get metres per second.
    glm::vec3 step{0.f};
    void FixedUpdate() override { transform().Translate(step); }
};

TEST_F(PhysicsTest, BodyParentedToMovingPlatformRidesAlong) {
    // The top face is at y = 0.5, so a 1 m crate standing on it has its centre at 1.
    auto& platform = MakeBox(world(), "platform", {0, 0, 0}, {6, 1, 2});
    platform.gameObject().AddComponent<Slider>().step = {0.02f, 0, 0};  // 1 m/s
    auto& ball = MakeBox(world(), "crate", {0, 1, 0}, {1, 1, 1});
    AddBody(ball);
    // The crate settles while the platform already slides beneath it. Whatever sideways motion
    // that gives the crate is left out, because both start positions are read afterwards.
    eng().RunSeconds(1.f);
    ASSERT_NEAR(ball.transform().position().y, 1.f, 0.03f);
    const float platformStart = platform.transform().position().x;
    const float ballStart = ball.transform().position().x;
    ball.transform().SetParent(&platform.transform());  // keeps its world pose
    eng().RunSeconds(2.f);
    const float moved = platform.transform().position().x - platformStart;
    EXPECT_NEAR(moved, 2.f, 0.05f);
    // As a child, the crate must cover the same distance as the platform. The tolerance of 0.02 is
    // a single step of platform travel, so a lag that builds up over the 100 steps would fail.
    EXPECT_NEAR(ball.transform().position().x - ballStart, moved, 0.02f);
    EXPECT_NEAR(ball.transform().position().y, 1.f, 0.03f) << "still standing on it";
}

// Moves a child while its body stays still. The collider's offset within the body has to be
// updated, and rays show where the shape really is.
TEST_F(PhysicsTest, ChildColliderMovedRelativeToItsBodyIsFollowed) {
    auto& body = world().CreateObject("body");
    auto& rb = body.AddComponent<Rigidbody>();
    // Kinematic, so gravity does not pull the body away and the rays can use fixed coordinates.
    rb.SetIsKinematic(true);
    auto& arm = world().CreateObject("arm", &body.transform());
    arm.transform().SetLocalPosition({1, 0, 0});
    auto& fist = arm.AddComponent<engine::SphereCollider>();
    fist.SetRadius(0.25f);
    // This box reaches only to x = 0.5, so the rays at x = 1 and x = 3 pass it and can hit nothing
    // but the fist.
    body.AddComponent<engine::BoxCollider>();
    eng().RunFrames(2);
    auto hit = physics().Raycast({1, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &fist);
    arm.transform().SetLocalPosition({3, 0, 0});  // the arm stretches
    // Passes the moved Transform to the physics side without running a step, so the next query
    // already sees the new place.
    physics().SyncTransforms();
    EXPECT_FALSE(physics().Raycast({1, 5, 0}, {0, -1, 0})) << "the fist left x = 1";
    hit = physics().Raycast({3, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &fist);
    // The ray starts at y = 5 and meets the top of the fist at 0.25, so it travels 4.75.
    EXPECT_NEAR(hit->distance, 4.75f, 1e-3f);
}

// No frame is run here: the bounds must follow from the current Transform and shape settings
// alone.
TEST_F(PhysicsTest, BoundsFollowShapeScaleAndRotation) {
    struct Case {
        const char* name;
        engine::Collider* collider;
        glm::vec3 center, extents;
    };
    auto& box = MakeBox(world(), "box", {1, 2, 3}, {2, 4, 6});
    // The centre is in local space and gets scaled too: x becomes 1 + 1 * 2 = 3. The half size
    // along x is 2 * 2 / 2 = 2.
    box.SetCenter({1, 0, 0});
    box.transform().SetLocalScale({2, 1, 1});
    auto& turned = MakeBox(world(), "turned", {0, 0, 0}, {2, 4, 1});
    // A quarter turn about z swaps the x and y half sizes, from (1, 2, 0.5) to (2, 1, 0.5).
    turned.transform().SetEulerAngles({0, 0, 90});
    auto& sphere = MakeSphere(world(), "sphere", {0, 1, 0}, 0.5f);
    // A sphere stays round under uneven scale and takes the largest axis: 0.5 * 3 = 1.5 in all
    // directions.
    sphere.transform().SetLocalScale({1, 3, 2});
    auto& capsule = MakeCapsule(world(), "capsule", {0, 0, 0}, 0.5f, 3.f);
    // Direction 0 lays the capsule along x, so half its height, 1.5, appears on that axis and the
    // radius on the other two.
    capsule.SetDirection(0);
    // A height of 0.5 cannot hold two caps of radius 1. The shape is treated as a sphere of radius
    // 1 instead of getting a negative middle part.
    auto& stubby = MakeCapsule(world(), "stubby", {0, 0, 0}, 1.f, 0.5f);  // shorter than wide
    const Case cases[] = {
        {"box", &box, {3, 2, 3}, {2, 2, 3}},
        {"turned box", &turned, {0, 0, 0}, {2, 1, 0.5f}},
        {"sphere", &sphere, {0, 1, 0}, {1.5f, 1.5f, 1.5f}},
        {"capsule along x", &capsule, {0, 0, 0}, {1.5f, 0.5f, 0.5f}},
        {"capsule below 2r", &stubby, {0, 0, 0}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Bounds b = c.collider->bounds();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(b.center[i], c.center[i], 1e-4f);
            EXPECT_NEAR(b.extents[i], c.extents[i], 1e-4f);
        }
    }
    // The box spans x from 3 - 2 = 1 to 3 + 2 = 5, so these two points lie just inside and just
    // outside its face.
    EXPECT_TRUE(box.bounds().Contains({4.9f, 2, 3}));
    EXPECT_FALSE(box.bounds().Contains({5.1f, 2, 3}));
    EXPECT_TRUE(sphere.bounds().Intersects(capsule.bounds()));
}

// Falling through -------------------------------------------------------------------------

struct FallThroughCase {
    const char* name;
    // Applied once the ball rests (asleep) on the ground; true if it should then fall.
    std::function<void(engine::PhysicsWorld&, engine::Collider& ball, engine::Collider& ground)>
        apply;
    // Cases with false are controls: they show that an unrelated change, or none, leaves the ball
    // supported.
    bool falls;
};

class FallThroughTest : public PhysicsTest,
                        public ::testing::WithParamInterface<FallThroughCase> {};

TEST_P(FallThroughTest, RestingBallReactsToFilterAndGroundChanges) {
    // Ground on layer 9 and ball on layer 8; the layer numbers in the cases below refer to these
    // two.
    engine::Collider& ground = MakeGround(world(), 9);
    engine::Collider& ball = MakeSphere(world(), "ball", {0, 1, 0}, 0.5f, 8);
    Rigidbody& rb = AddBody(ball);
    eng().RunSeconds(4.f);
    ASSERT_NEAR(ball.transform().position().y, 0.5f, 0.03f);
    // A sleeping body is not stepped, so a change that fails to wake it would leave it hanging at
    // 0.5 although nothing supports it.
    ASSERT_TRUE(rb.IsSleeping()) << "the case must also wake a sleeping body";
    GetParam().apply(physics(), ball, ground);
    // Free fall for 1.5 s covers about 11 m, far beyond the limit of -3, while a supported ball
    // stays where it was.
    eng().RunSeconds(1.5f);
    if (GetParam().falls)
        EXPECT_LT(ball.transform().position().y, -3.f);
    else
        EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FallThroughTest,
    ::testing::Values(
        FallThroughCase{"nothing", [](auto&, auto&, auto&) {}, false},
        FallThroughCase{"layers_ignored",
                        [](engine::PhysicsWorld& p, auto&, auto&) { p.IgnoreLayerCollision(8, 9); },
                        true},
        FallThroughCase{
            "other_layers_ignored",
            [](engine::PhysicsWorld& p, auto&, auto&) { p.IgnoreLayerCollision(8, 10); }, false},
        FallThroughCase{"ball_moved_to_ignored_layer",
                        [](engine::PhysicsWorld& p, engine::Collider& ball, auto&) {
                            // The rule for layers 3 and 9 is set while the ball is still on layer
                            // 8, where it has no effect. Only the layer change that follows can
                            // make the ball fall.
                            p.IgnoreLayerCollision(3, 9);
                            ball.gameObject().SetLayer(3);
                        },
                        true},
        FallThroughCase{"pair_ignored",
                        [](engine::PhysicsWorld& p, engine::Collider& ball, engine::Collider& g) {
                            // Ignores just these two colliders; the collision rules between their
                            // layers stay as they were.
                            p.IgnoreCollision(ball, g);
                        },
                        true},
        FallThroughCase{"ground_collider_disabled",
                        [](auto&, auto&, engine::Collider& g) { g.SetEnabled(false); }, true},
        FallThroughCase{"ground_deactivated",
                        [](auto&, auto&, engine::Collider& g) { g.gameObject().SetActive(false); },
                        true},
        FallThroughCase{"ground_moved_away",
                        [](auto&, auto&, engine::Collider& g) {
                            // Moves a static collider out from under the ball. After 1.5 s the
                            // ball is still above the ground's new place, so it does not land
                            // again before the check.
                            g.transform().SetPosition({0, -20, 0});
                        },
                        true},
        FallThroughCase{"ground_made_trigger",
                        [](auto&, auto&, engine::Collider& g) { g.SetIsTrigger(true); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, IgnoringIsUndoneAndQueried) {
    engine::PhysicsWorld& p = physics();
    EXPECT_FALSE(p.GetIgnoreLayerCollision(4, 5));
    p.IgnoreLayerCollision(4, 5);
    EXPECT_TRUE(p.GetIgnoreLayerCollision(5, 4)) << "symmetric";
    // The mask is a second view of the same setting: ignoring layer 5 clears its bit in the mask
    // of layer 4.
    EXPECT_EQ(p.GetLayerCollisionMask(4) & engine::LayerBit(5), 0u);
    // The third argument false turns the collision back on. The layers are given in the other
    // order, so undoing must not depend on which came first.
    p.IgnoreLayerCollision(5, 4, false);
    EXPECT_FALSE(p.GetIgnoreLayerCollision(4, 5));

    // The warning is expected here, so logging is silenced around this one call to keep it out of
    // the test output.
    engine::log::SetQuiet(true);
    p.IgnoreLayerCollision(-1, 40);  // refused with a warning
    engine::log::SetQuiet(false);
    // Asking about layers that are out of range must answer false rather than read outside the
    // table.
    EXPECT_FALSE(p.GetIgnoreLayerCollision(-1, 40));

    auto& a = MakeSphere(world(), "a", {0, 0, 0}, 0.5f);
    auto& b = MakeSphere(world(), "b", {3, 0, 0}, 0.5f);
    p.IgnoreCollision(a, b);
    // Set through the world object and read through the static Physics interface with the pair
    // swapped: both reach the same state, whatever the order.
    EXPECT_TRUE(engine::Physics::GetIgnoreCollision(b, a));
    p.IgnoreCollision(b, a, false);
    EXPECT_FALSE(p.GetIgnoreCollision(a, b));
}

TEST_F(PhysicsTest, UnignoredPairCollidesAgain) {
    MakeGround(world());
    auto& ball = MakeSphere(world(), "ball", {0, 3, 0}, 0.5f);
    // The floor spans y from 0.4 to 0.6, so a ball resting on the ground at 0.5 overlaps it. It
    // can lie still there only while the pair is ignored.
    auto& floor = MakeBox(world(), "floor", {0, 0.5f, 0}, {4, 0.2f, 4});
    AddBody(ball);
    physics().IgnoreCollision(ball, floor);
    eng().RunSeconds(2.f);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.03f) << "passed the floor, on the ground";
    // The ball is lifted clear before the pair collides again. Turned on at y = 0.5, the two would
    // start out overlapping instead of meeting from above.
    ball.transform().SetPosition({0, 3, 0});
    physics().IgnoreCollision(ball, floor, false);
    eng().RunSeconds(2.f);
    EXPECT_NEAR(ball.transform().position().y, 0.6f + 0.5f, 0.03f) << "stopped by the floor";
}

// Kinematic bodies -------------------------------------------------------------------------

TEST_F(PhysicsTest, KinematicMovePositionMovesAndPushesDynamicBody) {
    MakeGround(world());
    // The pusher's front face is at x = 0.5 and the crate's near face at 1.5, so there is 1 m to
    // travel before the push starts.
    auto& pusherBox = MakeBox(world(), "pusher", {0, 0.5f, 0}, {1, 1, 1});
    Rigidbody& pusherBody = AddBody(pusherBox, true);
    auto& pusher = pusherBox.gameObject().AddComponent<KinematicMover>();
    pusher.rb = &pusherBody;
    // Starts the target at the pusher's own position, so the first move is one step long and not a
    // jump.
    pusher.target = {0, 0.5f, 0};
    pusher.step = {0.04f, 0, 0};  // 2 m/s at 0.02 s steps
    auto& crate = MakeBox(world(), "crate", {2, 0.5f, 0}, {1, 1, 1});
    Rigidbody& crateBody = AddBody(crate);

    eng().RunSeconds(2.f);
    EXPECT_FLOAT_EQ(pusherBox.transform().position().x, pusher.target.x)
        << "a kinematic body ends exactly where it was moved";
    EXPECT_FLOAT_EQ(pusherBox.transform().position().y, 0.5f) << "no gravity, not pushed back";
    EXPECT_GT(pusher.target.x, 3.5f);
    // Two 1 m boxes touching side by side have centres 1 m apart; 0.9 leaves room for a little
    // overlap during the push.
    EXPECT_GT(crate.transform().position().x, pusher.target.x + 0.9f) << "crate pushed ahead";
    EXPECT_GT(crateBody.velocity().x, 0.5f);
}

TEST_F(PhysicsTest, DynamicMovePositionTeleportsKeepingVelocity) {
    auto& ball = MakeSphere(world(), "ball", {0, 0, 0}, 0.5f);
    Rigidbody& rb = AddBody(ball);
    rb.SetUseGravity(false);
    rb.SetVelocity({1, 0, 0});
    rb.MovePosition({10, 0, 0});
    eng().RunFrames(2);  // one fixed step
    // The teleport to 10 comes first, and then the step moves the ball on by its kept velocity: 10
    // + 1 * 0.02 = 10.02.
    EXPECT_NEAR(ball.transform().position().x, 10.02f, 1e-4f);
    EXPECT_FLOAT_EQ(rb.velocity().x, 1.f);
    ball.transform().SetPosition({-5, 0, 0});  // moving the Transform teleports as well
    eng().RunFrames(1);
    // The Transform write must win over the pose the body held. The step then continues from -5 at
    // the unchanged 1 m/s.
    EXPECT_NEAR(rb.position().x, -5.f + 0.02f, 1e-4f);
}

// Constraints ------------------------------------------------------------------------------

TEST_F(PhysicsTest, ConstraintsKeepBodyOnPlaneAndUpright) {
    // A slope falling away along z would carry an unconstrained capsule off the plane and
    // tip it; a frozen one stays at z = 0 with its rotation untouched.
    auto& slope = MakeBox(world(), "slope", {0, -0.5f, 0}, {20, 1, 20});
    // Tilted about two axes so that contacts push along both x and z and also try to turn the
    // capsules.
    slope.transform().SetEulerAngles({25.f, 0.f, 10.f});
    struct Body {
        engine::CapsuleCollider* capsule;
        Rigidbody* rb;
    };
    Body free{&MakeCapsule(world(), "free", {-3, 3, 0}, 0.4f, 1.8f), nullptr};
    Body frozen{&MakeCapsule(world(), "frozen", {3, 3, 0}, 0.4f, 1.8f), nullptr};
    // The bodies are attached after both structs exist, which is why each starts with a null rb.
    // It must be filled before the loop below uses it.
    free.rb = &AddBody(*free.capsule);
    frozen.rb = &AddBody(*frozen.capsule);
    frozen.rb->SetConstraints(RigidbodyConstraints::FreezePositionZ |
                              RigidbodyConstraints::FreezeRotation);
    // Both capsules get the same push and spin. Only the constraints differ, so any difference in
    // the result comes from them.
    for (Body* b : {&free, &frozen}) {
        b->rb->AddForce({1, 0, 3}, engine::ForceMode::VelocityChange);
        b->rb->SetAngularVelocity({2, 1, 3});
    }
    eng().RunSeconds(2.f);

    EXPECT_GT(std::abs(free.capsule->transform().position().z), 0.5f);
    // The dot product of two unit quaternions is the cosine of half the angle between them; below
    // 0.99 means a turn of more than 16 degrees. The absolute value is needed because q and -q are
    // the same rotation.
    EXPECT_LT(std::abs(glm::dot(free.capsule->transform().rotation(), glm::quat(1, 0, 0, 0))),
              0.99f);

    const engine::Transform& t = frozen.capsule->transform();
    // Compared exactly: a frozen axis must not be integrated or pushed by contacts at all, so no
    // drift is allowed, however small.
    EXPECT_EQ(t.position().z, 0.f);
    EXPECT_EQ(t.rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(frozen.rb->velocity().z, 0.f);
    EXPECT_EQ(frozen.rb->angularVelocity(), glm::vec3(0.f));
    EXPECT_LT(t.position().y, 2.5f) << "still free to fall and slide in x/y";
}

// Materials --------------------------------------------------------------------------------

struct BounceCase {
    float bounciness;
    engine::PhysicsMaterialCombine combine;
    // Heights of the ball's centre, so a ball that does not bounce still reads about 0.5.
    float minApex, maxApex;  // highest point after the first touch, from a 5 m drop
};

class BounceTest : public PhysicsTest, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(BounceTest, BouncinessDecidesReboundHeight) {
    MakeGround(world());
    auto& ball = MakeSphere(world(), "ball", {0, 5.5f, 0}, 0.5f);
    ball.material().bounciness = GetParam().bounciness;
    ball.material().bounceCombine = GetParam().combine;
    AddBody(ball);
    float apex = -1.f;
    bool touched = false;
    for (int f = 0; f < 180; ++f) {
        eng().Step();
        const float y = ball.transform().position().y;
        if (y < 0.6f) touched = true;
        // Heights count only after the touch; otherwise the starting height of 5.5 would be the
        // highest point in each case.
        if (touched) apex = std::max(apex, y);
    }
    ASSERT_TRUE(touched);
    EXPECT_GE(apex, GetParam().minApex);
    EXPECT_LE(apex, GetParam().maxApex);
}

INSTANTIATE_TEST_SUITE_P(
    Materials, BounceTest,
    ::testing::Values(
        // The ground keeps the default bounciness 0: Average halves the ball's.
        BounceCase{0.f, engine::PhysicsMaterialCombine::Average, 0.f, 0.7f},
        BounceCase{0.9f, engine::PhysicsMaterialCombine::Maximum, 3.5f, 5.6f},
        BounceCase{0.9f, engine::PhysicsMaterialCombine::Average, 1.2f, 2.5f},
        BounceCase{0.9f, engine::PhysicsMaterialCombine::Minimum, 0.f, 0.7f}));

TEST_F(PhysicsTest, SharedMaterialEditReachesEveryUser) {
    MakeGround(world());
    auto bouncy = std::make_shared<engine::PhysicsMaterial>();
    // The ground keeps bounciness 0, so Maximum is needed for the balls' own value to decide the
    // bounce.
    bouncy->bounceCombine = engine::PhysicsMaterialCombine::Maximum;
    auto& a = MakeSphere(world(), "a", {-2, 3, 0}, 0.5f);
    auto& b = MakeSphere(world(), "b", {2, 3, 0}, 0.5f);
    a.SetSharedMaterial(bouncy);
    b.SetSharedMaterial(bouncy);
    AddBody(a);
    AddBody(b);
    // Lets both bodies enter the simulation with bounciness 0, so the edit that follows has to
    // reach shapes that already exist.
    eng().RunFrames(2);
    bouncy->bounciness = 1.f;  // changed after the bodies joined the world
    float apexA = 0.f, apexB = 0.f;
    bool touched = false;
    for (int f = 0; f < 150; ++f) {
        eng().Step();
        // Watching one ball is enough, since both fall from the same height at the same time.
        touched = touched || a.transform().position().y < 0.6f;
        if (touched) {
            apexA = std::max(apexA, a.transform().position().y);
            apexB = std::max(apexB, b.transform().position().y);
        }
    }
    // The drop is 2.5 m and a bounciness of 1 returns nearly all of it, so both must rise well
    // above 2; with the old value of 0 they would stay near 0.5.
    EXPECT_GT(apexA, 2.f);
    EXPECT_GT(apexB, 2.f);
    // Asking for material() gives this collider its own copy, so the edit must leave the shared
    // object, still used by b, at 1.
    a.material().bounciness = 0.f;  // a private copy from here on
    EXPECT_EQ(bouncy->bounciness, 1.f);
}

// Forces ------------------------------------------------------------------------------------

struct ForceCase {
    engine::ForceMode mode;
    float expectedDv;  // x velocity after one 0.02 s step, mass 2, force 10
};

// Applies the force in its first FixedUpdate and reads the velocity in the second.
struct ForceProbe : engine::Component {
    engine::Rigidbody* rb = nullptr;
    engine::ForceMode mode = engine::ForceMode::Force;
    int steps = 0;
    float velocityAfterOneStep = 0.f;
    void FixedUpdate() override {
        // FixedUpdate runs before the physics step of the same tick, so the force acts in the step
        // that follows and its result is first visible in the next FixedUpdate.
        if (steps == 0) rb->AddForce({10, 0, 0}, mode);
        if (steps == 1) velocityAfterOneStep = rb->velocity().x;
        ++steps;
    }
};

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ForceModeScalesVelocityChange) {
    auto& ball = MakeSphere(world(), "ball", {0, 0, 0}, 0.5f);
    Rigidbody& rb = AddBody(ball);
    rb.SetUseGravity(false);
    // A mass other than 1 separates the modes that divide by mass from those that do not.
    rb.SetMass(2.f);
    rb.SetAngularDrag(0.f);
    auto& probe = ball.gameObject().AddComponent<ForceProbe>();
    probe.rb = &rb;
    probe.mode = GetParam().mode;
    // Stops once the probe has both applied and read; the 20 keeps a probe that is never called
    // from looping without end.
    eng().RunUntil([&] { return probe.steps >= 2; }, 20);
    EXPECT_NEAR(probe.velocityAfterOneStep, GetParam().expectedDv, 1e-4f);
}

// With mass 2 and force 10 the four results are 0.1, 0.2, 5 and 10. They all differ, so mixing up
// two modes cannot pass.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{engine::ForceMode::Force, 10.f / 2.f * 0.02f},
                                           ForceCase{engine::ForceMode::Acceleration, 10.f * 0.02f},
                                           ForceCase{engine::ForceMode::Impulse, 10.f / 2.f},
                                           ForceCase{engine::ForceMode::VelocityChange, 10.f}));

TEST_F(PhysicsTest, KinematicBodyIgnoresForcesAndGravity) {
    auto& box = MakeBox(world(), "box", {0, 2, 0}, {1, 1, 1});
    Rigidbody& rb = AddBody(box, true);
    // On a dynamic body this would mean 100 m/s upwards, so any leak of the force into the motion
    // would be plain to see.
    rb.AddForce({0, 100, 0}, engine::ForceMode::VelocityChange);
    eng().RunSeconds(1.f);
    EXPECT_EQ(box.transform().position(), glm::vec3(0, 2, 0));
}

TEST_F(PhysicsTest, DragSlowsBodyByOneOverOnePlusDragDtPerStep) {
    auto& ball = MakeSphere(world(), "ball", {0, 0, 0}, 0.5f);
    Rigidbody& rb = AddBody(ball);
    rb.SetUseGravity(false);
    rb.SetDrag(2.f);
    rb.SetVelocity({10, 0, 0});
    eng().RunSeconds(1.f);  // 50 fixed steps
    // The factor is 1 / 1.04 per step, and 50 steps leave about 1.407 of 10. One step more or less
    // gives 1.353 or 1.463, both outside the tolerance.
    EXPECT_NEAR(rb.velocity().x, 10.f * std::pow(1.f / (1.f + 2.f * 0.02f), 50.f), 0.05f);
}

TEST_F(PhysicsTest, BadSettingsAreRefusedAndKeepOldValues) {
    auto& ball = MakeSphere(world(), "ball", {0, 0, 0}, 0.5f);
    Rigidbody& rb = AddBody(ball);
    testsupport::LogCapture log;
    rb.SetMass(0.f);
    // NaN compares false with everything, so a plain check for values at or below zero would let
    // it through.
    rb.SetMass(NAN);
    rb.SetDrag(-1.f);
    rb.SetVelocity({INFINITY, 0, 0});
    ball.SetRadius(-1.f);
    // Five bad calls, five warnings: each is reported once and none is dropped silently.
    EXPECT_EQ(log.WarningCount(), 5);
    EXPECT_EQ(rb.mass(), 1.f);
    EXPECT_EQ(rb.drag(), 0.f);
    EXPECT_EQ(ball.radius(), 0.5f);
    // Steps the simulation to show that no NaN or infinity got into the body's state, where it
    // would spread to the position.
    eng().RunFrames(3);
    EXPECT_TRUE(std::isfinite(ball.transform().position().y));
}

// Continuous detection ------------------------------------------------------------------------

struct CcdCase {
    engine::CollisionDetectionMode mode;
    bool stopsAtWall;
};

class ContinuousTest : public PhysicsTest, public ::testing::WithParamInterface<CcdCase> {};

TEST_P(ContinuousTest, FastSmallBallAndThinWall) {
    // Only 0.1 m thick, with faces at x = 4.95 and 5.05.
    MakeBox(world(), "wall", {5, 0, 0}, {0.1f, 4, 4});
    auto& ball = MakeSphere(world(), "ball", {0, 0, 0}, 0.1f);
    Rigidbody& rb = AddBody(ball);
    rb.SetUseGravity(false);
    rb.SetCollisionDetectionMode(GetParam().mode);
    rb.SetVelocity({200, 0, 0});  // 4 m per step: the ball never overlaps the wall at a step
    // Ten steps. The centre goes 0, 4, 8 and so on, so the ball reaches 4.1 in one step and starts
    // at 7.9 in the next, skipping the wall. Unstopped it ends near 40.
    eng().RunSeconds(0.2f);
    if (GetParam().stopsAtWall)
        EXPECT_LT(ball.transform().position().x, 5.f);
    else
        EXPECT_GT(ball.transform().position().x, 5.f);
}

INSTANTIATE_TEST_SUITE_P(Modes, ContinuousTest,
                         ::testing::Values(CcdCase{engine::CollisionDetectionMode::Discrete, false},
                                           CcdCase{engine::CollisionDetectionMode::Continuous,
                                                   true}));

// Sleeping ---------------------------------------------------------------------------------

TEST_F(PhysicsTest, RestingBodySleepsAndWakes) {
    MakeGround(world());
    // Placed exactly at its rest height, so the time is spent falling asleep and not dropping.
    auto& ball = MakeSphere(world(), "ball", {0, 0.5f, 0}, 0.5f);
    Rigidbody& rb = AddBody(ball);
    eng().RunSeconds(3.f);
    EXPECT_TRUE(rb.IsSleeping());
    rb.WakeUp();
    // The sleep state must change within the call itself; no frame runs between these checks.
    EXPECT_FALSE(rb.IsSleeping());
    rb.Sleep();
    EXPECT_TRUE(rb.IsSleeping());
    rb.AddForce({0, 5, 0}, engine::ForceMode::VelocityChange);
    EXPECT_FALSE(rb.IsSleeping());
    eng().RunSeconds(0.3f);
    // From 0.5 at 5 m/s the ball gains about 1.06 m in 0.3 s, gravity included, and is still
    // rising. A push lost to sleep would leave it at 0.5.
    EXPECT_GT(ball.transform().position().y, 0.8f);
}

// Everything is set before the first frame, so the values have to be stored and carried over when
// the body enters the simulation.
TEST_F(PhysicsTest, SettingsGivenBeforeJoiningAreKept) {
    auto& ball = MakeSphere(world(), "ball", {0, 0, 0}, 0.5f);
    Rigidbody& rb = AddBody(ball);
    rb.SetUseGravity(false);
    rb.SetVelocity({3, 0, 4});
    rb.SetConstraints(RigidbodyConstraints::FreezePositionZ);
    EXPECT_EQ(rb.velocity(), glm::vec3(3, 0, 0)) << "a frozen axis drops its velocity at once";
    eng().RunSeconds(1.f);
    EXPECT_NEAR(ball.transform().position().x, 3.f, 0.05f);
    EXPECT_EQ(ball.transform().position().z, 0.f);
}

TEST_F(PhysicsTest, GravityCanBeChanged) {
    auto& ball = MakeSphere(world(), "ball", {0, 0, 0}, 0.5f);
    Rigidbody& rb = AddBody(ball);
    EXPECT_EQ(engine::Physics::gravity(), glm::vec3(0, -9.81f, 0));
    // Points sideways with no y part, so the vector must replace the old gravity rather than add
    // to it: x reaches 2 * 1 s = 2 while y stays 0.
    engine::Physics::SetGravity({2, 0, 0});
    eng().RunSeconds(1.f);
    EXPECT_NEAR(rb.velocity().x, 2.f, 0.05f);
    EXPECT_NEAR(rb.velocity().y, 0.f, 1e-5f);
}

TEST_F(PhysicsTest, KinematicSwitchStopsBodyAndHoldsIt) {
    auto& ball = MakeSphere(world(), "ball", {0, 10, 0}, 0.5f);
    Rigidbody& rb = AddBody(ball);
    eng().RunSeconds(0.5f);
    rb.SetIsKinematic(true);
    // Read right after the switch, while the ball was falling at about 4.9 m/s. Any movement left
    // over from that speed would break the exact comparison below.
    const glm::vec3 held = ball.transform().position();
    eng().RunSeconds(0.5f);
    EXPECT_EQ(ball.transform().position(), held);
    rb.SetIsKinematic(false);
    // Going back to dynamic starts from rest; the speed from before the switch must not return.
    EXPECT_EQ(rb.velocity(), glm::vec3(0.f));
    eng().RunSeconds(0.5f);
    // From rest, half a second of fall covers about 1.2 m, so 0.5 is a comfortable margin.
    EXPECT_LT(ball.transform().position().y, held.y - 0.5f) << "falls again";
}

}  // namespace
