// A kinematic trigger kept for reuse (switched off, moved, switched on again, as a pool of
// skill objects does) behaves like a freshly made one: its contacts at the new place start
// on the same step, whatever rests there, and the round trip takes nothing from the heap.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.h"
#include "tests/engine/physics_scene.h"
#include "tests/support/alloc_counter.h"

namespace {

using namespace physics_test;

// First trigger enter seen by its object, without allocating.
struct FirstEnter : engine::Component {
    // Counts each enter, while the time below is kept from the first alone. The -1 stands until
    // then, so an object that met nothing cannot pass for one that did.
    int enters = 0;
    float firstTime = -1.f;
    void OnTriggerEnter(engine::Collider&) override {
        if (enters++ == 0) firstTime = engine::Time::fixedTime();
    }
};

// What waits at the meeting place. Each kind covers the height y = 1 or touches a sphere of radius
// 0.5 placed there: the crate's top is at 1 and the sphere reaches down to 0.5.
enum class Target { SleepingBody, StaticBox, StaticTrigger };
// The ways a pool may put an object away: the whole object, its collider alone, or its collider
// together with its body.
enum class SwitchOff { Object, Collider, ColliderAndBody };

// Builds the fresh and the reused sphere alike, so that a difference in when they report contact
// comes from the reuse and not from the set-up.
engine::SphereCollider& MakeSkillSphere(engine::World& w, const std::string& name,
                                        const glm::vec3& pos) {
    auto& s = MakeSphere(w, name, pos, 0.5f);
    s.SetIsTrigger(true);
    auto& rb = AddBody(s, true);
    rb.SetUseGravity(false);
    rb.SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    s.gameObject().AddComponent<FirstEnter>();
    return s;
}

void MakeTarget(engine::World& w, Target kind, float x) {
    switch (kind) {
        case Target::SleepingBody:
            // The capsule is 2 high and centred at y = 1, so it starts standing on the ground. Its
            // body is not kinematic, which is what lets it fall asleep.
            AddBody(MakeCapsule(w, "fighter", {x, 1.f, 0.f}, 0.3f, 2.f));
            break;
        case Target::StaticBox:
            MakeBox(w, "crate", {x, 0.5f, 0.f}, {1.f, 1.f, 1.f});
            break;
        case Target::StaticTrigger:
            MakeBox(w, "zone", {x, 1.f, 0.f}, {2.f, 2.f, 2.f}).SetIsTrigger(true);
            break;
    }
}

// The same path serves both directions, so a sphere must be switched on with the value it was
// switched off with. Otherwise a part of it stays off.
void Switch(engine::SphereCollider& s, SwitchOff how, bool on) {
    switch (how) {
        case SwitchOff::Object:
            s.gameObject().SetActive(on);
            break;
        case SwitchOff::Collider:
            s.SetEnabled(on);
            break;
        case SwitchOff::ColliderAndBody:
            s.SetEnabled(on);
            s.gameObject().GetComponent<engine::Rigidbody>()->SetEnabled(on);
            break;
    }
}

// Runs the reused sphere beside a fresh one in one scene, with equal targets at x = 5 and -5, and
// requires both to report their first contact at the same fixed time.
TEST_F(PhysicsTest, ReusedKinematicTriggerMeetsWhatIsThereOnTheSameStepAsAFreshOne) {
    struct Case {
        const char* name;
        Target target;
        SwitchOff how;
        bool moveAfterSwitchOn;
        bool movingWhenSwitchedOff = false;  // a MovePosition still pending
    } cases[] = {
        {"object off, resting body", Target::SleepingBody, SwitchOff::Object, false},
        {"object off, moved once back on", Target::SleepingBody, SwitchOff::Object, true},
        {"collider off, resting body", Target::SleepingBody, SwitchOff::Collider, false},
        {"collider and body off", Target::SleepingBody, SwitchOff::ColliderAndBody, true},
        {"object off, static box", Target::StaticBox, SwitchOff::Object, false},
        {"collider off, static trigger", Target::StaticTrigger, SwitchOff::Collider, true},
        {"object off in flight", Target::SleepingBody, SwitchOff::Object, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartEngine();
        MakeGround(world());
        MakeTarget(world(), c.target, -5.f);  // for the fresh sphere
        MakeTarget(world(), c.target, 5.f);   // for the reused one
        // High above the targets, so the sphere is simulated for a while without touching anything
        // before it is put away.
        auto& reused = MakeSkillSphere(world(), "reused", {0.f, 20.f, 0.f});
        eng().RunSeconds(0.5f);
        // No step runs between this request and the switch-off, so the move is still pending when
        // the sphere is put away. It must not keep the sphere from its new place later.
        if (c.movingWhenSwitchedOff)
            reused.gameObject().GetComponent<engine::Rigidbody>()->MovePosition({0.f, 21.f, 0.f});
        Switch(reused, c.how, false);
        eng().RunSeconds(3.f);  // what rests on the ground falls asleep meanwhile

        // Within one frame: a fresh sphere on one target, the reused one on the other.
        const float before = engine::Time::fixedTime();
        auto& fresh = MakeSkillSphere(world(), "fresh", {-5.f, 1.f, 0.f});
        // One of the two SetPosition calls runs, before or after the switch-on, as the case asks.
        // No frame runs between making the fresh sphere and this move, so both meet the same next
        // step.
        if (!c.moveAfterSwitchOn) reused.transform().SetPosition({5.f, 1.f, 0.f});
        Switch(reused, c.how, true);
        if (c.moveAfterSwitchOn) reused.transform().SetPosition({5.f, 1.f, 0.f});
        eng().RunSeconds(0.2f);

        const auto* f = fresh.gameObject().GetComponent<FirstEnter>();
        const auto* r = reused.gameObject().GetComponent<FirstEnter>();
        // Fatal on purpose: without a contact of the fresh sphere its time stays -1, and two
        // spheres that both met nothing would compare as equal.
        ASSERT_EQ(f->enters, 1) << "the fresh sphere meets its target";
        EXPECT_EQ(r->enters, 1) << "the reused sphere meets its target";
        EXPECT_GT(f->firstTime, before);
        EXPECT_LT(f->firstTime, before + 0.021f) << "on the first step";
        EXPECT_FLOAT_EQ(r->firstTime, f->firstTime) << "on the same step as the fresh one";
    }
}

TEST_F(PhysicsTest, ReusingAKinematicTriggerTakesNothingFromTheHeap) {
    MakeGround(world());
    MakeTarget(world(), Target::SleepingBody, 5.f);
    auto& reused = MakeSkillSphere(world(), "reused", {-5.f, 1.f, 0.f});
    // One round trip: off, a few frames, moved while off, on again, a few frames for the contact
    // to be reported. At x = 5 the sphere meets the body, at -5 it does not.
    auto cycle = [&](float x) {
        Switch(reused, SwitchOff::Object, false);
        eng().RunFrames(3);
        reused.transform().SetPosition({x, 1.f, 0.f});
        Switch(reused, SwitchOff::Object, true);
        eng().RunFrames(3);
    };
    // Goes to 5, -5 and 5, so whatever is allocated on first use is taken before counting starts.
    for (int i = 0; i < 3; ++i) cycle(i % 2 ? -5.f : 5.f);  // every kind of step seen once

    // The simulation keeps its own count of heap allocations, checked beside the general counter.
    const uint64_t heapBefore = engine::PhysicsWorld::simulationHeapAllocations();
    const int entersBefore = reused.gameObject().GetComponent<FirstEnter>()->enters;
    size_t allocations = 0;
    {
        testsupport::CountAllocations count;
        for (int i = 0; i < 6; ++i) cycle(i % 2 ? -5.f : 5.f);
        // Copied out while the counter is still in scope, so that the checks below run after
        // counting has ended.
        allocations = count.count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(engine::PhysicsWorld::simulationHeapAllocations(), heapBefore);
    // Six trips starting with x = 5 reach the body three times. The first starts where the warm-up
    // left off, at 5, so coming back to the same place is a new contact too.
    EXPECT_EQ(reused.gameObject().GetComponent<FirstEnter>()->enters, entersBefore + 3)
        << "a contact each time it comes back on the body";
}

}  // namespace
