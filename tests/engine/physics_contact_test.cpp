// Trigger and collision callbacks through the frame loop: order and counts, both sides,
// contact data, and contacts ended by disabling or destroying one side.
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/physics_scene.h"

namespace {

using namespace physics_test;
using engine::Rigidbody;

constexpr float kStep = 0.02f;  // the default fixed step

// A 2 m trigger box at the origin whose callbacks go to `log`.
engine::BoxCollider& RecordedZone(engine::World& w, std::vector<Callback>& log) {
    // The half size is 1, so the zone covers -1 to 1 on each axis; the overlap distances below
    // build on that.
    auto& zone = MakeBox(w, "zone", {0, 0, 0}, {2, 2, 2});
    zone.SetIsTrigger(true);
    // The recorder is given the address of the log, so the log must outlive the zone.
    zone.gameObject().AddComponent<ContactRecorder>(&log);
    return zone;
}

// A small kinematic ball inside the zone whose callbacks go to `log`.
engine::SphereCollider& RecordedBall(engine::World& w, std::vector<Callback>& log) {
    auto& ball = MakeSphere(w, "ball", {0, 0, 0}, 0.25f);
    // The zone is static, so the ball must bring the body that makes the pair count. Kinematic
    // keeps it from falling out of the zone.
    AddBody(ball, true);
    ball.gameObject().AddComponent<ContactRecorder>(&log);
    return ball;
}

TEST_F(PhysicsTest, TriggerEnterStayExitInOrderOnBothSides) {
    auto& zone = RecordedZone(world(), log);
    // A second recorder on the same object writes to the same log, so each zone callback is
    // expected twice and each ball callback once.
    zone.gameObject().AddComponent<ContactRecorder>(&log);  // every component is called
    auto& ball = MakeSphere(world(), "ball", {-3, 0, 0}, 0.25f);
    auto& mover = ball.gameObject().AddComponent<KinematicMover>();
    mover.rb = &AddBody(ball, true);
    // Matches the ball's start position, so the path begins with a normal step.
    mover.target = {-3, 0, 0};
    mover.step = {0.1f, 0, 0};
    ball.gameObject().AddComponent<ContactRecorder>(&log);

    eng().RunSeconds(1.6f);  // 80 steps: from x = -3 to +5, through the zone
    for (const char* self : {"zone", "ball"}) {
        SCOPED_TRACE(self);
        const auto enters = Only(log, "TriggerEnter", self);
        const auto stays = Only(log, "TriggerStay", self);
        const auto exits = Only(log, "TriggerExit", self);
        // Scales the expected counts by the number of recorders on the object.
        const size_t copies = std::string(self) == "zone" ? 2u : 1u;
        ASSERT_EQ(enters.size(), copies);
        ASSERT_EQ(exits.size(), copies);
        EXPECT_EQ(enters[0].other, std::string(self) == "zone" ? "ball" : "zone");
        // Overlapping while |x| < 1.25 (+ contact offset): 25 steps at 0.1 m per step.
        const int overlapSteps =
            static_cast<int>(std::lround((exits[0].fixedTime - enters[0].fixedTime) / kStep));
        EXPECT_NEAR(overlapSteps, 25, 1);
        // Enter and Exit take the first and last step themselves, so 25 steps apart leaves 24
        // Stays per recorder, 48 for the zone.
        EXPECT_EQ(stays.size(), copies * (overlapSteps - 1)) << "one Stay per step in between";
        const auto kinds = KindsOf(log, self);
        EXPECT_EQ(kinds.front(), "TriggerEnter");
        EXPECT_EQ(kinds.back(), "TriggerExit");
        for (const Callback& s : stays) {
            EXPECT_GT(s.fixedTime, enters[0].fixedTime);
            EXPECT_LT(s.fixedTime, exits[0].fixedTime);
        }
    }
    EXPECT_TRUE(Only(log, "CollisionEnter").empty()) << "trigger pairs give no collisions";
}

TEST_F(PhysicsTest, TriggerPairsNeedABody) {
    struct Case {
        const char* name;
        // The kinematic flag is read only when body is true.
        bool body, kinematic;
        bool reported;
    } cases[] = {
        {"static in static trigger", false, false, false},
        {"kinematic in static trigger", true, true, true},
        {"dynamic in static trigger", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops whatever the previous case logged, including callbacks from its clean-up.
        log.clear();
        auto& zone = RecordedZone(world(), log);
        auto& box = MakeBox(world(), "box", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
        // Gravity is switched off so that the dynamic box stays inside the zone during the frames
        // below.
        if (c.body) AddBody(box, c.kinematic).SetUseGravity(false);
        eng().RunFrames(6);
        EXPECT_EQ(!Only(log, "TriggerEnter", "zone").empty(), c.reported);
        world().Destroy(zone.gameObject());
        world().Destroy(box.gameObject());
        // Lets both removals take effect before the next case builds objects with the same names
        // at the same place.
        eng().RunFrames(1);
    }
}

TEST_F(PhysicsTest, TriggerOnChildOfBodyReportsToBothObjects) {
    auto& zone = MakeBox(world(), "zone", {0, 0, 0}, {2, 2, 2});
    zone.SetIsTrigger(true);
    auto& fighter = world().CreateObject("fighter");
    fighter.transform().SetPosition({0, 5, 0});
    fighter.AddComponent<engine::CapsuleCollider>();
    fighter.AddComponent<Rigidbody>().SetUseGravity(false);
    fighter.AddComponent<ContactRecorder>(&log);
    auto& area = world().CreateObject("area", &fighter.transform());
    // The area has no Rigidbody of its own, so it belongs to the fighter's body and overlaps the
    // fighter's capsule from the start.
    area.AddComponent<engine::SphereCollider>().SetIsTrigger(true);
    area.AddComponent<ContactRecorder>(&log);
    eng().RunFrames(3);
    EXPECT_TRUE(log.empty()) << "a body's own trigger does not report the body";
    fighter.transform().SetPosition({0, 0, 0});
    eng().RunFrames(3);
    // The child hears only the pair of its own collider, not the one made by the fighter's
    // capsule.
    ASSERT_EQ(Only(log, "TriggerEnter", "area").size(), 1u);
    EXPECT_EQ(Only(log, "TriggerEnter", "area")[0].other, "zone");
    // The fighter hears its area's trigger and, for its own solid capsule, one of its own.
    EXPECT_EQ(Only(log, "TriggerEnter", "fighter").size(), 2u);
}

TEST_F(PhysicsTest, LandingReportsCollisionWithContactData) {
    MakeGround(world());
    world().Find("ground")->AddComponent<ContactRecorder>(&log);
    auto& ball = MakeSphere(world(), "ball", {0, 3, 0}, 0.5f);
    Rigidbody& rb = AddBody(ball);
    ball.gameObject().AddComponent<ContactRecorder>(&log);
    // The 2.5 m drop takes about 0.7 s. The remaining 0.8 s holds about 40 steps of resting
    // contact, enough for the count of Stay calls below.
    eng().RunSeconds(1.5f);

    const auto enters = Only(log, "CollisionEnter", "ball");
    ASSERT_EQ(enters.size(), 1u);
    const engine::Collision& hit = enters[0].collision;
    EXPECT_EQ(enters[0].other, "ground");
    // Describes the other side, and the ground has no body, so it is null here; the ground's own
    // callback below carries the ball's body.
    EXPECT_EQ(hit.rigidbody, nullptr);
    // Must hold before contacts[0] is read.
    ASSERT_GE(hit.contactCount, 1);
    EXPECT_NEAR(hit.contacts[0].normal.y, 1.f, 1e-3f) << "from the ground towards the ball";
    EXPECT_NEAR(hit.contacts[0].point.y, 0.f, 0.1f) << "within the first step's overlap";
    EXPECT_EQ(hit.contacts[0].thisCollider, &ball);
    // Measured as the other side's velocity minus one's own: the ball falls at about 7 m/s, so the
    // value is positive.
    EXPECT_GT(hit.relativeVelocity.y, 5.f) << "the ground rises towards the falling ball";
    EXPECT_GT(hit.impulse.y, 0.f);

    const auto groundEnters = Only(log, "CollisionEnter", "ground");
    ASSERT_EQ(groundEnters.size(), 1u);
    EXPECT_EQ(groundEnters[0].collision.rigidbody, &rb);
    // Each side gets the normal pointing towards itself, so the ground sees the ball's normal
    // flipped.
    EXPECT_NEAR(groundEnters[0].collision.contacts[0].normal.y, -1.f, 1e-3f);
    EXPECT_GT(Only(log, "CollisionStay", "ball").size(), 20u) << "resting keeps reporting";

    // A teleport breaks the contact without any force, so the pair has to be ended by the next
    // step finding no overlap.
    rb.MovePosition({0, 5, 0});
    eng().RunFrames(3);
    ASSERT_EQ(Only(log, "CollisionExit", "ball").size(), 1u);
    // An Exit has no touching points left to report, so its contacts must not be read.
    EXPECT_EQ(Only(log, "CollisionExit", "ball")[0].collision.contactCount, 0);
    EXPECT_EQ(Only(log, "CollisionExit", "ground").size(), 1u);
}

// Ending a contact from outside -------------------------------------------------------------

struct EndCase {
    const char* name;
    // Runs between frames, outside any callback, on a pair that has already reported its Enter.
    std::function<void(engine::World&, engine::Collider& zone, engine::Collider& ball)> end;
    const char* survivor;  // gets exactly one Exit; the other side none
};

class ContactEndTest : public PhysicsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ContactEndTest, SurvivorGetsOneExitAndNothingAfter) {
    auto& zone = RecordedZone(world(), log);
    auto& ball = RecordedBall(world(), log);
    eng().RunFrames(6);
    ASSERT_EQ(Only(log, "TriggerEnter").size(), 2u);
    // The Enter and Stay entries are removed, so what is logged from here on comes from ending the
    // pair.
    log.clear();

    GetParam().end(world(), zone, ball);
    eng().RunFrames(6);
    const std::string survivor = GetParam().survivor;
    const std::string gone = survivor == "zone" ? "ball" : "zone";
    // Comparing the whole list also rules out a Stay before the Exit or a second Exit after it.
    EXPECT_EQ(KindsOf(log, survivor), std::vector<std::string>{"TriggerExit"});
    EXPECT_TRUE(KindsOf(log, gone).empty());
    // The pair must also be gone from the world's own records, not merely have stopped calling.
    EXPECT_EQ(physics().contactCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ContactEndTest,
    ::testing::Values(
        EndCase{"destroy_ball",
                [](engine::World& w, auto&, engine::Collider& b) { w.Destroy(b.gameObject()); },
                "zone"},
        EndCase{"deactivate_ball",
                [](auto&, auto&, engine::Collider& b) { b.gameObject().SetActive(false); }, "zone"},
        EndCase{"disable_ball_collider",
                [](auto&, auto&, engine::Collider& b) { b.SetEnabled(false); }, "zone"},
        EndCase{"destroy_zone",
                [](engine::World& w, engine::Collider& z, auto&) { w.Destroy(z.gameObject()); },
                "ball"},
        EndCase{"disable_zone_collider",
                [](auto&, engine::Collider& z, auto&) { z.SetEnabled(false); }, "ball"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RemovingABodyEndsItsTriggerPairOnTheNextStep) {
    RecordedZone(world(), log);
    auto& ball = RecordedBall(world(), log);
    eng().RunFrames(6);
    log.clear();
    // Removes only the component. The ball's collider stays as a static shape, and two static
    // shapes form no trigger pair, so the overlap ends although nothing moved.
    world().Destroy(*ball.gameObject().GetComponent<Rigidbody>());
    eng().RunFrames(6);
    EXPECT_EQ(KindsOf(log, "zone"), std::vector<std::string>{"TriggerExit"});
    EXPECT_EQ(KindsOf(log, "ball"), std::vector<std::string>{"TriggerExit"})
        << "the ball stays in the world, so it hears the pair end too";
}

// Disables the other side's collider when it enters.
struct Bouncer : engine::Component {
    // Changes the pair from inside its own Enter callback, while the other side has not yet been
    // told.
    void OnTriggerEnter(engine::Collider& other) override { other.SetEnabled(false); }
};

TEST_F(PhysicsTest, CallbackDisablingTheOtherSideEndsThePairCleanly) {
    auto& zone = RecordedZone(world(), log);
    // Added after the recorder, so both components on the zone take part in the same Enter.
    zone.gameObject().AddComponent<Bouncer>();
    auto& ball = RecordedBall(world(), log);
    eng().RunFrames(10);
    // The zone was told of the Enter, so it is owed a matching Exit. The ball never heard an Enter
    // and must not get an Exit either.
    EXPECT_EQ(KindsOf(log, "zone"), (std::vector<std::string>{"TriggerEnter", "TriggerExit"}));
    EXPECT_TRUE(KindsOf(log, "ball").empty()) << "disabled before its turn";
    EXPECT_FALSE(ball.simulated());
}

TEST_F(PhysicsTest, ObjectsDestroyedTogetherGetNoExit) {
    auto& zone = RecordedZone(world(), log);
    auto& ball = RecordedBall(world(), log);
    eng().RunFrames(6);
    log.clear();
    // Both are destroyed before a frame runs, so no side is left to be told that the pair ended.
    world().Destroy(zone.gameObject());
    world().Destroy(ball.gameObject());
    eng().RunFrames(2);
    EXPECT_TRUE(log.empty());
}

}  // namespace
