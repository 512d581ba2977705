// Ray casts, sphere casts and sphere overlaps: nearest hit, layer masks, triggers, disabled
// and moved colliders, and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "tests/engine/physics_scene.h"
#include "tests/support/log_capture.h"

namespace {

using namespace physics_test;
using engine::LayerBit;
using engine::QueryTriggerInteraction;

// Three unit boxes on the +x axis at x = 3, 6 and 9, on layers 8, 9 and 10.
class QueryTest : public PhysicsTest {
  protected:
    // The base set-up runs first because the boxes are made in its world. Each box is 1 wide, so
    // its faces lie 0.5 either side of its centre: the near sides are at x = 2.5, 5.5 and 8.5, and
    // the distances expected below are measured to them.
    void SetUp() override {
        PhysicsTest::SetUp();
        near_ = &MakeBox(world(), "near", {3, 0, 0}, {1, 1, 1}, 8);
        mid_ = &MakeBox(world(), "mid", {6, 0, 0}, {1, 1, 1}, 9);
        far_ = &MakeBox(world(), "far", {9, 0, 0}, {1, 1, 1}, 10);
    }
    // Turns a miss into the word "none", so one string comparison covers both hit and miss and a
    // failure prints object names instead of pointers.
    static std::string NameOf(const std::optional<engine::RaycastHit>& hit) {
        return hit ? hit->collider->gameObject().name() : "none";
    }
    engine::BoxCollider* near_ = nullptr;
    engine::BoxCollider* mid_ = nullptr;
    engine::BoxCollider* far_ = nullptr;
};

// One ray and its expected answer. On a miss the loop moves on before it reads the distance, so
// the 0 in those rows is a filler.
struct RayCase {
    uint32_t mask;
    float maxDistance;
    const char* hit;  // object name, or "none"
    float distance;   // when hit
};

// The rows narrow the mask until a farther box, or nothing, is left, then set the reach just short
// of and just past the first face: 2.4 stops before x = 2.5 and 2.6 gets there.
TEST_F(QueryTest, RaycastReturnsNearestHitWithinMaskAndDistance) {
    const RayCase cases[] = {
        {engine::kAllLayers, 100.f, "near", 2.5f},
        {LayerBit(9) | LayerBit(10), 100.f, "mid", 5.5f},
        {LayerBit(10), 100.f, "far", 8.5f},
        {LayerBit(11), 100.f, "none", 0.f},
        {engine::kAllLayers, 2.4f, "none", 0.f},
        {engine::kAllLayers, 2.6f, "near", 2.5f},
        {0u, 100.f, "none", 0.f},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(std::string(c.hit) + " mask " + std::to_string(c.mask) + " max " +
                     std::to_string(c.maxDistance));
        // The direction has length 2 on purpose: distances must still come out in world units. If
        // the length scaled the ray, a reach of 2.4 would get to x = 4.8 and hit "near", where the
        // table expects "none".
        auto hit = engine::Physics::Raycast({0, 0, 0}, {2, 0, 0}, c.maxDistance, c.mask);
        EXPECT_EQ(NameOf(hit), c.hit);
        // A missed ray leaves the optional empty, so the fields below must not be read.
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        // The ray starts at the origin and runs along +x, so the x of the hit point equals the
        // distance travelled.
        EXPECT_NEAR(hit->point.x, c.distance, 1e-3f);
        EXPECT_NEAR(hit->normal.x, -1.f, 1e-4f) << "faces the caster";
        EXPECT_EQ(hit->rigidbody, nullptr) << "static box";
    }
}

// The boxes stand in a row on the ray, so nearest first means the order near, mid, far. The last
// two calls check that the mask filters the list and that a ray pointing away gives an empty one.
TEST_F(QueryTest, RaycastAllReturnsEveryColliderNearestFirst) {
    auto hits = physics().RaycastAll({0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, near_);
    EXPECT_EQ(hits[1].collider, mid_);
    EXPECT_EQ(hits[2].collider, far_);
    EXPECT_NEAR(hits[2].distance, 8.5f, 1e-3f);
    EXPECT_EQ(physics().RaycastAll({0, 0, 0}, {1, 0, 0}, 100.f, LayerBit(9)).size(), 1u);
    EXPECT_TRUE(physics().RaycastAll({0, 0, 0}, {-1, 0, 0}).empty());
}

TEST_F(QueryTest, DefaultMaskSkipsIgnoreRaycastLayer) {
    near_->gameObject().SetLayer(engine::kIgnoreRaycastLayer);
    // With no mask given the default one applies, which leaves this layer out, so the ray passes
    // through "near" to "mid". Naming all layers explicitly brings "near" back.
    EXPECT_EQ(NameOf(physics().Raycast({0, 0, 0}, {1, 0, 0})), "mid");
    EXPECT_EQ(NameOf(physics().Raycast({0, 0, 0}, {1, 0, 0}, 100.f, engine::kAllLayers)), "near");
}

// The ray starts at the centre of "near" and would leave through its face at x = 3.5, but that
// exit does not count as a hit.
TEST_F(QueryTest, RayStartingInsideColliderDoesNotHitIt) {
    EXPECT_EQ(NameOf(physics().Raycast({3, 0, 0}, {1, 0, 0})), "mid");
}

// Three bodies stand before "near" on the ray: "self" spans x = -0.5 to 0.5 around the origin, the
// trigger "sensor" 0.8 to 1.2, and "blocker" 1.3 to 1.7. The last argument of the ray names the
// body it is cast from.
TEST_F(QueryTest, RayFromInsideABodyLeavesOutOnlyThatBodysSolidColliders) {
    auto& self = MakeBox(world(), "self", {0, 0, 0}, {1, 1, 1});
    engine::Rigidbody& selfBody = AddBody(self, true);
    auto& blocker = MakeBox(world(), "blocker", {1.5f, 0, 0}, {0.4f, 0.4f, 0.4f});
    engine::Rigidbody& blockerBody = AddBody(blocker, true);
    auto& sensor = MakeSphere(world(), "sensor", {1.f, 0, 0}, 0.2f);
    sensor.SetIsTrigger(true);
    engine::Rigidbody& sensorBody = AddBody(sensor, true);
    // Triggers are ignored here, so "sensor" cannot be the answer although it is the first thing
    // in front of the origin.
    const auto ray = [&](const engine::Rigidbody* from) {
        return NameOf(physics().Raycast({0, 0, 0}, {1, 0, 0}, 100.f, engine::kAllLayers,
                                        QueryTriggerInteraction::Ignore, from));
    };
    EXPECT_EQ(ray(nullptr), "blocker") << "never its own body";
    EXPECT_EQ(ray(&selfBody), "blocker");
    // The ray starts outside "blocker", so it is the named body that removes it, not the starting
    // point. The next face is that of "near" at x = 2.5.
    EXPECT_EQ(ray(&blockerBody), "near") << "a body named is not tested at all";
    // With triggers allowed, "sensor" at x = 0.8 comes before "blocker" at 1.3. Naming its body
    // does not remove it, because the exclusion covers solid colliders and not triggers.
    EXPECT_EQ(NameOf(physics().Raycast({0, 0, 0}, {1, 0, 0}, 100.f, engine::kAllLayers,
                                       QueryTriggerInteraction::Collide, &sensorBody)),
              "sensor")
        << "a body of triggers only is still tested";
}

// The global switch counts only for UseGlobal. The Ignore and Collide rows set it to the opposite
// of what they ask for, so a query that followed the switch would give the wrong name.
TEST_F(QueryTest, TriggerInteractionDecidesWhetherTriggersAreHit) {
    near_->SetIsTrigger(true);
    struct Case {
        bool global;
        QueryTriggerInteraction q;
        const char* hit;
    } cases[] = {
        {true, QueryTriggerInteraction::UseGlobal, "near"},
        {false, QueryTriggerInteraction::UseGlobal, "mid"},
        {true, QueryTriggerInteraction::Ignore, "mid"},
        {false, QueryTriggerInteraction::Collide, "near"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hit);
        physics().SetQueriesHitTriggers(c.global);
        EXPECT_EQ(NameOf(physics().Raycast({0, 0, 0}, {1, 0, 0}, 100.f, engine::kAllLayers, c.q)),
                  c.hit);
        // The small sphere sits wholly inside "near", and "mid" begins at x = 5.5, so the overlap
        // finds one collider when triggers count and none otherwise.
        const size_t expected = std::string(c.hit) == "near" ? 1u : 0u;
        EXPECT_EQ(physics().OverlapSphere({3, 0, 0}, 0.2f, engine::kAllLayers, c.q).size(),
                  expected);
    }
}

// Covers two ways of switching off: the collider's own flag and the active state of its object.
// Both must take the box out of queries at once, with no step run in between.
TEST_F(QueryTest, DisabledOrInactiveColliderIsNotHit) {
    near_->SetEnabled(false);
    EXPECT_EQ(NameOf(physics().Raycast({0, 0, 0}, {1, 0, 0})), "mid");
    mid_->gameObject().SetActive(false);
    EXPECT_EQ(NameOf(physics().Raycast({0, 0, 0}, {1, 0, 0})), "far");
    // The sphere reaches from x = 1 to 5, short of "mid" at 5.5, so "near" is the one box it could
    // have found.
    EXPECT_TRUE(physics().OverlapSphere({3, 0, 0}, 2.f).empty());
    near_->SetEnabled(true);
    EXPECT_EQ(NameOf(physics().Raycast({0, 0, 0}, {1, 0, 0})), "near");
}

TEST_F(QueryTest, MovedCollidersAreSeenAfterSyncResizedOnesAtOnce) {
    // Steps run first, so that the box has a simulated place that can differ from its transform
    // after the move below.
    eng().RunFrames(3);
    near_->transform().SetPosition({3, 5, 0});
    EXPECT_EQ(NameOf(physics().Raycast({0, 0, 0}, {1, 0, 0})), "near") << "where the step left it";
    // Carries the changed transform into the physics world: the box leaves the ray at y = 0 and is
    // found by the one at y = 5.
    physics().SyncTransforms();
    EXPECT_EQ(NameOf(physics().Raycast({0, 0, 0}, {1, 0, 0})), "mid");
    EXPECT_EQ(NameOf(physics().Raycast({0, 5, 0}, {1, 0, 0})), "near");

    // With automatic syncing on, the query itself picks up the move, with no call to
    // SyncTransforms.
    physics().SetAutoSyncTransforms(true);
    near_->transform().SetPosition({3, 0, 0});
    EXPECT_EQ(NameOf(physics().Raycast({0, 0, 0}, {1, 0, 0})), "near");
    physics().SetAutoSyncTransforms(false);
    near_->transform().SetPosition({3, 5, 0});
    eng().RunFrames(2);  // a step syncs as well
    EXPECT_EQ(NameOf(physics().Raycast({0, 0, 0}, {1, 0, 0})), "mid");

    // The new depth of 4 puts the box between z = -2 and 2, so a ray from z = -5 travels 3. With
    // the old depth it would travel 4.5. Neither a step nor a sync runs between the resize and the
    // ray.
    mid_->SetSize({1, 1, 4});
    auto hit = physics().Raycast({6, 0, -5}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 3.f, 1e-3f);
    // Automatic syncing is off again by now, yet a collider made since the last step must be found
    // without waiting for the next one.
    auto& late = MakeBox(world(), "late", {0, 0, 5}, {1, 1, 1});
    late.transform().SetPosition({0, 0, 4});  // created and placed since the last step
    EXPECT_EQ(NameOf(physics().Raycast({0, 0, 0}, {0, 0, 1})), "late");
}

// The body object holds a box and its child holds a sphere, with one Rigidbody on the parent. A
// hit must name the collider that was struck, and the body found through the parent.
TEST_F(QueryTest, HitsOnBodiesReportTheBodyAndTheChildCollider) {
    auto& parent = world().CreateObject("body");
    parent.transform().SetPosition({0, 3, 0});
    auto& rb = parent.AddComponent<engine::Rigidbody>();
    rb.SetIsKinematic(true);
    auto& child = world().CreateObject("hand", &parent.transform());
    // Relative to the parent at y = 3, so the hand is at (2, 3, 0) in the world. Its top is at y =
    // 3.5, which gives 10 - 3.5 = 6.5 for the ray from above.
    child.transform().SetLocalPosition({2, 0, 0});
    auto& hand = child.AddComponent<engine::SphereCollider>();
    auto& torso = parent.AddComponent<engine::BoxCollider>();
    auto hit = physics().Raycast({2, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &hand);
    EXPECT_EQ(hit->rigidbody, &rb);
    EXPECT_NEAR(hit->distance, 6.5f, 1e-3f);
    hit = physics().Raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &torso);
    // The centre at x = 1 lies 0.5 from the torso's side at 0.5 and 0.5 from the hand's at 1.5, so
    // a radius of 1.2 reaches both.
    EXPECT_EQ(physics().OverlapSphere({1, 3, 0}, 1.2f).size(), 2u) << "both children, once each";
}

TEST_F(QueryTest, SphereCastHitsNearestAndWhatARayWouldMiss) {
    // The box spans y = 0.45 to 0.65. A ray at y = 0 passes beneath it, while a sphere of radius
    // 0.5 catches its lowest 0.05.
    auto& side = MakeBox(world(), "side", {4.5f, 0.55f, 0}, {1, 0.2f, 1}, 11);  // above the ray
    EXPECT_EQ(NameOf(physics().Raycast({0, 0, 0}, {1, 0, 0}, 100.f, LayerBit(11))), "none");
    auto hit = physics().SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, 100.f, LayerBit(11));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &side);

    hit = physics().SphereCast({0, 0, 0}, 0.5f, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near_);
    // The distance is how far the sphere's centre moves, not how far away the surface is: 2.5 -
    // 0.5 = 2. The hit point is on the box itself, at x = 2.5.
    EXPECT_NEAR(hit->distance, 2.f, 1e-2f) << "the sphere's front meets the face at x = 2.5";
    EXPECT_NEAR(hit->point.x, 2.5f, 1e-2f);
    EXPECT_NEAR(hit->normal.x, -1.f, 1e-3f);
    EXPECT_EQ(NameOf(physics().SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, 100.f, LayerBit(10))), "far");
    // After 1.5 the front of the sphere is at x = 2, still 0.5 short of "near".
    EXPECT_EQ(NameOf(physics().SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, 1.5f)), "none");
}

TEST_F(QueryTest, SphereCastSkipsCollidersItStartsIn) {
    // A ground-style test: the sphere starts inside "near" and sweeps on.
    EXPECT_EQ(NameOf(physics().SphereCast({3.2f, 0, 0}, 0.5f, {1, 0, 0})), "mid");
    // The centre is outside the box, but the front of the sphere is at 2.2 + 0.5 = 2.7, past the
    // face at 2.5.
    EXPECT_EQ(NameOf(physics().SphereCast({2.2f, 0, 0}, 0.5f, {1, 0, 0})), "mid")
        << "overlapping only by its edge counts as starting inside";
}

TEST_F(QueryTest, SphereCastAllReturnsEveryColliderMovedIntoNearestFirst) {
    // The counter is compared as a difference, so casts made before this point do not matter.
    const int64_t before = physics().queryCounts().sphereCasts;
    auto hits = physics().SphereCastAll({0, 0, 0}, 0.5f, {1, 0, 0});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, near_);
    EXPECT_EQ(hits[1].collider, mid_);
    EXPECT_EQ(hits[2].collider, far_);
    EXPECT_NEAR(hits[1].distance, 5.f, 1e-2f);
    EXPECT_NEAR(hits[2].point.x, 8.5f, 1e-2f);
    // Four stale entries to begin with: the result must replace them rather than follow them. The
    // return value is the new count, 2 for "mid" and "far".
    std::vector<engine::RaycastHit> reused(4);
    EXPECT_EQ(physics().SphereCastAll({3.2f, 0, 0}, 0.5f, {1, 0, 0}, 100.f, reused), 2u)
        << "cleared, then filled; not the box it starts in";
    EXPECT_EQ(reused[0].collider, mid_);
    EXPECT_EQ(physics().SphereCastAll({0, 0, 0}, 0.5f, {1, 0, 0}, 100.f, LayerBit(10)).size(), 1u);
    EXPECT_TRUE(physics().SphereCastAll({0, 0, 0}, 0.5f, {1, 0, 0}, 1.5f).empty());
    EXPECT_TRUE(physics().SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 0}).empty());
    // The five are the two full sweeps, the masked one, the short one and the one with a zero
    // direction. A call that finds nothing, or has bad input, counts as well.
    EXPECT_EQ(physics().queryCounts().sphereCasts, before + 5) << "each call is one cast";
}

// Starting inside is judged for each collider and not for the whole body, so a sphere inside the
// torso can still hit the hand.
TEST_F(QueryTest, SphereCastsSkipOnlyThePartOfABodyTheyStartIn) {
    auto& parent = world().CreateObject("body");
    parent.transform().SetPosition({0, 3, 0});
    parent.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    auto& child = world().CreateObject("hand", &parent.transform());
    child.transform().SetLocalPosition({2, 0, 0});
    auto& hand = child.AddComponent<engine::SphereCollider>();
    auto& torso = parent.AddComponent<engine::BoxCollider>();
    // From inside the torso: the hand of the same body is still hit.
    auto hit = physics().SphereCast({0, 3, 0}, 0.2f, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &hand);
    // The hand's near side is at x = 1.5 and the sphere's radius is 0.2, so its centre moves 1.3.
    EXPECT_NEAR(hit->distance, 1.3f, 1e-2f);
    auto all = physics().SphereCastAll({0, 3, 0}, 0.2f, {1, 0, 0});
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].collider, &hand);
    // From the side, both parts, the nearer first.
    all = physics().SphereCastAll({-3, 3, 0}, 0.2f, {1, 0, 0});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, &torso);
    EXPECT_EQ(all[1].collider, &hand);
}

TEST_F(QueryTest, GroundJustShortOfTheSphereIsHitNotStartedIn) {
    // A fighter's ground test a few centimetres above a wide slab: near enough for Bullet's
    // contact margin, but the sphere does not start in it.
    auto& ground = MakeGround(world(), 12);
    for (const float gap : {0.044f, 0.03f, 0.1f}) {
        SCOPED_TRACE(gap);
        // The top of the slab is at y = 0, so raising the centre by the radius plus the gap leaves
        // the bottom of the sphere exactly the gap above it. That is also the distance expected of
        // the cast.
        const glm::vec3 origin(0.f, 0.36f + gap, 0.f);
        auto hit = physics().SphereCast(origin, 0.36f, {0, -1, 0}, 0.94f, LayerBit(12));
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, &ground);
        EXPECT_NEAR(hit->distance, gap, 1e-2f);
        // The list form must agree with the single cast about what counts as started in.
        EXPECT_EQ(physics().SphereCastAll(origin, 0.36f, {0, -1, 0}, 0.94f, LayerBit(12)).size(),
                  1u);
    }
}

TEST_F(QueryTest, OverlapSphereReturnsTouchingCollidersInMask) {
    // The centre is midway between the faces at x = 3.5 and 5.5, 1.0 from each: a radius of 1.01
    // touches both boxes and 0.9 neither.
    EXPECT_EQ(physics().OverlapSphere({4.5f, 0, 0}, 1.01f).size(), 2u);
    EXPECT_EQ(physics().OverlapSphere({4.5f, 0, 0}, 0.9f).size(), 0u);
    auto only = physics().OverlapSphere({4.5f, 0, 0}, 1.01f, LayerBit(9));
    ASSERT_EQ(only.size(), 1u);
    EXPECT_EQ(only[0], mid_);
    std::vector<engine::Collider*> reused{far_};
    EXPECT_EQ(physics().OverlapSphere({6, 0, 0}, 4.f, reused), 3u) << "cleared, then filled";
    auto again = physics().OverlapSphere({6, 0, 0}, 4.f);
    // Vector equality compares element by element, so this also requires both forms of the call to
    // list the colliders in the same order.
    EXPECT_EQ(again, reused) << "stable order";
}

TEST_F(QueryTest, OverlapSphereSeesPartsWhollyOrPartlyInsideWithinMaskAndTriggers) {
    auto& parent = world().CreateObject("body");
    parent.transform().SetPosition({0, 10, 0});  // clear of the three boxes
    parent.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    auto& child = world().CreateObject("hand", &parent.transform());
    child.transform().SetLocalPosition({2, 0, 0});
    child.SetLayer(11);
    auto& hand = child.AddComponent<engine::SphereCollider>();
    auto& torso = parent.AddComponent<engine::BoxCollider>();
    using Found = std::vector<engine::Collider*>;
    // Compares the found colliders as a set: both lists are sorted by pointer, because their order
    // is not what this test is about.
    const auto expect = [&](float radius, uint32_t mask, Found want) {
        SCOPED_TRACE(radius);
        Found got =
            physics().OverlapSphere({0, 10, 0}, radius, mask, QueryTriggerInteraction::Ignore);
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    };
    // From the torso's centre its corners are about 0.87 away, while the hand runs from 1.5 to
    // 2.5. So 1.2 holds the torso alone, 1.8 cuts into the hand and 3 holds both.
    expect(1.2f, engine::kAllLayers, {&torso});         // the torso inside, the hand apart
    expect(1.8f, engine::kAllLayers, {&torso, &hand});  // and the hand partly inside
    expect(3.f, engine::kAllLayers, {&torso, &hand});   // both wholly inside
    // The mask is matched against the layer of the collider's own object: the hand is on 11 and
    // the torso on 0, though they share one body.
    expect(3.f, LayerBit(11), {&hand});
    expect(3.f, LayerBit(0), {&torso});
    torso.SetIsTrigger(true);
    expect(3.f, engine::kAllLayers, {&hand});
    expect(0.2f, engine::kAllLayers, {});  // inside the torso, a trigger left out
    torso.SetIsTrigger(false);
    // The sphere lies wholly within the solid box and touches none of its faces, which still
    // counts as an overlap.
    expect(0.2f, engine::kAllLayers, {&torso});
    EXPECT_EQ(physics().OverlapSphere({30, 10, 0}, 3.f).size(), 0u);
}

// A zero or NaN direction, a NaN origin, a negative or NaN reach and a negative or NaN radius must
// each end in an empty result. An infinite reach is the exception and still hits.
TEST_F(QueryTest, BadQueryInputHitsNothing) {
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {NAN, 0, 0}));
    EXPECT_FALSE(physics().Raycast({NAN, 0, 0}, {1, 0, 0}));
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {1, 0, 0}, -1.f));
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {1, 0, 0}, NAN));
    EXPECT_TRUE(physics().Raycast({0, 0, 0}, {1, 0, 0}, INFINITY)) << "clamped, still a hit";
    EXPECT_FALSE(physics().SphereCast({0, 0, 0}, -1.f, {1, 0, 0}));
    EXPECT_FALSE(physics().SphereCast({0, 0, 0}, 0.5f, {0, 0, 0}));
    EXPECT_TRUE(physics().OverlapSphere({3, 0, 0}, NAN).empty());
    EXPECT_TRUE(physics().RaycastAll({0, 0, 0}, {0, 0, 0}).empty());
}

// Uses a plain TEST because it needs an engine set up differently from the fixture's, with the
// platform, and so the physics world, left out.
TEST(PhysicsFacade, WithoutPhysicsWorldQueriesWarnAndMiss) {
    auto dir = testsupport::MakeTempDir("nophysics");
    engine::EngineConfig config;
    config.dataDir = dir;
    config.installPlatform = false;
    testsupport::LogCapture log;
    {
        // The inner scope destroys the engine before the warnings are counted and its data
        // directory is removed, while the log capture outlives it.
        engine::Engine eng(config);
        MakeBox(eng.world(), "box", {3, 0, 0}, {1, 1, 1});  // warns: not simulated
        EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {1, 0, 0}));
        EXPECT_TRUE(engine::Physics::OverlapSphere({3, 0, 0}, 1.f).empty());
        eng.RunFrames(3);
    }
    // One warning for the box and one for each of the two queries. The three frames must add none.
    EXPECT_EQ(log.WarningCount(), 3);
    std::filesystem::remove_all(dir);
}

}  // namespace
