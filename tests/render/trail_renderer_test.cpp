// Trail point recording, headless: spacing, expiry, emitting switch, clearing.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/trail_renderer.h"
#include "tests/support/headless.h"

namespace {

using engine::TrailRenderer;
using testsupport::HeadlessTest;

// Moves one object by a fixed step per frame and checks which points its trail keeps. MoveAndStep
// translates before it steps the engine, so a frame records the position after the move. Points
// are ordered oldest first: new ones join at the end and expired ones leave from index 0. A
// lifetime of 0.5 s is 30 frames, which is what the tests' frame counts are measured against.
class TrailTest : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        object = &world().CreateObject("runner");
        trail = &object->AddComponent<TrailRenderer>();
        trail->time = 0.5f;
        trail->minVertexDistance = 0.1f;
    }
    // One frame with the object moved by `step` first.
    void MoveAndStep(glm::vec3 step) {
        object->transform().Translate(step);
        eng().Step();
    }
    engine::GameObject* object = nullptr;
    TrailRenderer* trail = nullptr;
};

TEST_F(TrailTest, RecordsPositionsOnceTheyAreFarEnoughApart) {
    struct Case {
        float stepPerFrame;
        int frames;
        int expectedPoints;
    };
    // 0.06 per frame: a point every second frame; 0.2: every frame; still: the first only.
    const Case cases[] = {{0.06f, 10, 6}, {0.2f, 10, 11}, {0.f, 10, 1}};
    // Ten steps of 0.06 cover 0.6, with points at 0, 0.12, 0.24 and so on up to 0.6, which makes
    // 6. Ten frames last about 0.17 s, so no point expires during a case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stepPerFrame);
        // The object goes back first and the trail is emptied after, so the Step that follows
        // records the origin as point 0 instead of the last case's end.
        object->transform().SetPosition({0.f, 0.f, 0.f});
        trail->Clear();
        eng().Step();
        for (int i = 0; i < c.frames; ++i) MoveAndStep({c.stepPerFrame, 0.f, 0.f});
        EXPECT_EQ(trail->positionCount(), c.expectedPoints);
        EXPECT_EQ(trail->GetPosition(0), glm::vec3(0.f)) << "oldest first";
        for (int i = 1; i < trail->positionCount(); ++i)
            EXPECT_GE(trail->GetPosition(i).x - trail->GetPosition(i - 1).x, 0.1f - 1e-5f);
    }
}

TEST_F(TrailTest, PointsOlderThanTheTrailTimeExpire) {
    for (int i = 0; i < 60; ++i) MoveAndStep({0.2f, 0.f, 0.f});  // one second
    // Only the last 0.5 s of points remain: 30 frames (plus the one born this instant).
    EXPECT_NEAR(trail->positionCount(), 31, 1);
    const double now = engine::Time::timeAsDouble();
    for (int i = 0; i < trail->positionCount(); ++i) {
        EXPECT_LE(now - trail->points()[static_cast<size_t>(i)].birth, trail->time + 1e-6);
        EXPECT_LE(trail->AgeFraction(i, now), 1.f);
    }
    // The object moved far enough in the last frame to record a point then, so the newest one has
    // age zero.
    EXPECT_FLOAT_EQ(trail->AgeFraction(trail->positionCount() - 1, now), 0.f);
}

TEST_F(TrailTest, NotEmittingRecordsNothingAndTheTrailEmptiesOut) {
    for (int i = 0; i < 10; ++i) MoveAndStep({0.2f, 0.f, 0.f});
    ASSERT_GT(trail->positionCount(), 5);
    trail->emitting = false;
    MoveAndStep({0.2f, 0.f, 0.f});
    // The baseline is taken after one frame with emission off. From here the count may hold or
    // fall but not rise.
    const int before = trail->positionCount();
    MoveAndStep({0.2f, 0.f, 0.f});
    EXPECT_LE(trail->positionCount(), before);
    // Longer than the 0.5 s lifetime, so even the newest point has expired.
    eng().RunSeconds(0.6f);
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(TrailTest, ClearAndReEnableStartAnEmptyTrail) {
    for (int i = 0; i < 5; ++i) MoveAndStep({0.2f, 0.f, 0.f});
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
    // Fills the trail again, so that the empty trail after re-enabling is due to the switch and
    // not to the Clear above.
    for (int i = 0; i < 5; ++i) MoveAndStep({0.2f, 0.f, 0.f});
    object->SetActive(false);
    object->transform().SetPosition({50.f, 0.f, 0.f});  // a respawn far away
    object->SetActive(true);
    EXPECT_EQ(trail->positionCount(), 0) << "no streak across the jump";
    eng().Step();
    EXPECT_EQ(trail->positionCount(), 1);
    EXPECT_EQ(trail->GetPosition(0), glm::vec3(50.f, 0.f, 0.f));
    EXPECT_EQ(trail->GetPosition(7), glm::vec3(0.f)) << "out of range reads the origin";
}

}  // namespace
