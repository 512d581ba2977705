// The seven self-running motion helpers on the real frame loop (60 fps headless): their end
// states, easing, real versus scaled time, and what disabling does.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui_image.h"
#include "presentation/motion/add_force.h"
#include "presentation/motion/add_image_fade_to.h"
#include "presentation/motion/add_move.h"
#include "presentation/motion/add_rotation.h"
#include "presentation/motion/add_scale_to.h"
#include "presentation/motion/set_active.h"
#include "presentation/motion/texture_tilling.h"
#include "tests/support/headless.h"

namespace {

using engine::Time;
using namespace gameplay;

// Base for the helper tests. Each builds an object with Make, sets the helper's public fields,
// then activates the object, which is the moment the helper starts.
class MotionTest : public testsupport::HeadlessTest {
  protected:
    // An inactive object, so the helper's settings are in place before it starts.
    engine::GameObject& Make(const char* name = "thing") {
        auto& o = world().CreateObject(name);
        // A rest position away from the origin lets the tests tell an offset from an absolute
        // target.
        o.transform().SetLocalPosition({2.f, 3.f, 0.f});
        o.SetActive(false);
        return o;
    }
};

TEST_F(MotionTest, MoveToRisesEasedAndEndsExactlyAtTheOffsetAndDisableReturns) {
    auto& o = Make();
    auto& m = o.AddComponent<AddMove>();
    m.movePosition = {0.f, 1.f, 0.f};
    // Half a second is 30 frames, so the 40 steps below include ten after the end, when the object
    // must stay put.
    m.time = 0.5f;
    o.SetActive(true);
    float last = 3.f;
    float early = 0, mid = 0;
    for (int f = 1; f <= 40; ++f) {
        eng().Step();
        const float y = o.transform().localPosition().y;
        EXPECT_GE(y, last - 1e-5f) << "frame " << f;  // never goes back
        last = y;
        // Frame 3 is a tenth of the way. Linear motion would already have covered 0.1, so staying
        // under 0.05 needs an eased start.
        if (f == 3) early = y - 3.f;
        if (f == 15) mid = y - 3.f;
    }
    EXPECT_LT(early, 0.05f) << "a smooth start";
    EXPECT_NEAR(mid, 0.5f, 0.08f) << "half way at half time";
    // Exact equality holds because the end is rest plus offset, 3 + 1 = 4, with no rounding left
    // from the steps.
    EXPECT_EQ(o.transform().localPosition(), glm::vec3(2.f, 4.f, 0.f));
    // Disabling puts the object back at its rest position at once, without another frame.
    m.SetEnabled(false);
    EXPECT_EQ(o.transform().localPosition(), glm::vec3(2.f, 3.f, 0.f));
}

TEST_F(MotionTest, MoveFromStartsAtTheOffsetAndComesHome) {
    auto& o = Make();
    auto& m = o.AddComponent<AddMove>();
    m.move = AddMove::MoveType::From;
    m.movePosition = {-4.f, 0.f, 0.f};
    m.time = 0.2f;
    o.SetActive(true);
    // The jump to the offset, 2 - 4 = -2, happens on activation, so the object is never shown at
    // home first.
    EXPECT_EQ(o.transform().localPosition(), glm::vec3(-2.f, 3.f, 0.f));
    eng().RunSeconds(0.5f);
    EXPECT_EQ(o.transform().localPosition(), glm::vec3(2.f, 3.f, 0.f));
}

TEST_F(MotionTest, LoopedMoveSwingsBackAndForthAndNeverStops) {
    auto& o = Make();
    auto& m = o.AddComponent<AddMove>();
    m.movePosition = {1.f, 0.f, 0.f};
    m.time = 0.5f;
    m.loop = true;
    m.unscaledTime = false;
    o.SetActive(true);
    // One leg takes 0.5 s and a full swing 1 s: x is 3 at 0.5 s, 2 at 1 s, and 2.5 at 1.25 s, half
    // way out again.
    eng().RunSeconds(0.5f);
    EXPECT_NEAR(o.transform().localPosition().x, 3.f, 0.02f);  // at the far end
    eng().RunSeconds(0.5f);
    EXPECT_NEAR(o.transform().localPosition().x, 2.f, 0.02f);  // back at the start
    eng().RunSeconds(0.25f);
    EXPECT_NEAR(o.transform().localPosition().x, 2.5f, 0.05f);
}

TEST_F(MotionTest, ScaleToDefaultsPopInATenthOfARealSecondWhilePaused) {
    // With scaled time stopped, the helper can progress only on real time, which is its default.
    Time::SetTimeScale(0.f);
    auto& o = Make();
    o.AddComponent<AddScaleTo>();
    o.SetActive(true);
    EXPECT_EQ(o.transform().localScale(), glm::vec3(0.8f));
    // A tenth of a second is 6 frames: three frames land in the middle, and the five after them
    // pass the end.
    eng().RunFrames(3);
    const float mid = o.transform().localScale().x;
    EXPECT_GT(mid, 0.8f);
    EXPECT_LT(mid, 1.f);
    eng().RunFrames(5);
    EXPECT_EQ(o.transform().localScale(), glm::vec3(1.f));
}

TEST_F(MotionTest, ScaleHiddenOnStartStaysZeroThroughTheDelay) {
    auto& o = Make();
    auto& s = o.AddComponent<AddScaleTo>();
    // Hidden means scale zero, not `from`: the object has to be invisible while it waits.
    s.visibleOnStart = false;
    s.delay = 0.5f;
    s.from = glm::vec3(0.5f);
    s.to = glm::vec3(2.f);
    s.time = 0.3f;
    o.SetActive(true);
    // The checks fall at 0.4 s, inside the 0.5 s delay; at 0.6 s, a third of the way through the
    // 0.3 s growth; and at 1 s, past its end at 0.8 s.
    eng().RunSeconds(0.4f);
    EXPECT_EQ(o.transform().localScale(), glm::vec3(0.f));
    eng().RunSeconds(0.2f);
    const float popped = o.transform().localScale().x;
    EXPECT_GE(popped, 0.5f);  // about `from` at the first step
    EXPECT_LT(popped, 2.f);
    eng().RunSeconds(0.4f);
    EXPECT_EQ(o.transform().localScale(), glm::vec3(2.f));
}

// One pairing of clock and time scale. A helper on real time ignores the scale; one on scaled time
// stands still when the scale is 0.
struct FadeCase {
    const char* name;
    bool unscaledTime;
    float timeScale;
    bool fades;  // within 1.5 s of real time
};
class FadeTest : public MotionTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(FadeTest, DelayAndFadeFollowTheirClock) {
    const FadeCase c = GetParam();
    Time::SetTimeScale(c.timeScale);
    auto& o = Make();
    auto& image = o.AddComponent<engine::UiImage>();
    // The starting alpha of 0.3 is neither `from` nor `to`, so reading 0.9 after activation proves
    // the helper wrote it.
    image.color = {1.f, 0.5f, 0.25f, 0.3f};
    auto& fade = o.AddComponent<AddImageFadeTo>();
    fade.from = 0.9f;
    fade.to = 0.1f;
    fade.time = 0.25f;
    fade.delay = 1.f;
    fade.unscaledTime = c.unscaledTime;
    o.SetActive(true);
    EXPECT_FLOAT_EQ(image.color.a, 0.9f);
    // Delay and fade together end at 1 + 0.25 = 1.25 s. The first check at 0.95 s is before the
    // fade, the second at 1.5 s is after it.
    eng().RunSeconds(0.95f);
    EXPECT_FLOAT_EQ(image.color.a, 0.9f) << "still waiting for the delay";
    eng().RunSeconds(0.55f);
    if (c.fades)
        EXPECT_FLOAT_EQ(image.color.a, 0.1f);
    else
        EXPECT_FLOAT_EQ(image.color.a, 0.9f);
    EXPECT_FLOAT_EQ(image.color.r, 1.f);  // only alpha moves
}

INSTANTIATE_TEST_SUITE_P(Clocks, FadeTest,
                         ::testing::Values(FadeCase{"realWhilePaused", true, 0.f, true},
                                           FadeCase{"scaledWhilePaused", false, 0.f, false},
                                           FadeCase{"scaledRunning", false, 1.f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MotionTest, FadeStopsWhereItIsWhenDisabled) {
    auto& o = Make();
    auto& image = o.AddComponent<engine::UiImage>();
    auto& fade = o.AddComponent<AddImageFadeTo>();
    fade.time = 1.f;
    o.SetActive(true);
    eng().RunSeconds(0.5f);
    fade.SetEnabled(false);
    const float at = image.color.a;
    // Half way through the one-second fade the alpha must be well inside its range; otherwise a
    // finished fade would also pass the check that it no longer moves.
    EXPECT_GT(at, 0.3f);
    EXPECT_LT(at, 0.7f);
    eng().RunSeconds(1.f);
    EXPECT_FLOAT_EQ(image.color.a, at);
}

TEST_F(MotionTest, RotationFollowsScaledTimeUnlessToldOtherwise) {
    auto& o = Make();
    auto& r = o.AddComponent<AddRotation>();
    // The rate is in degrees per second: half a second adds 45.
    r.rotation = {0.f, 0.f, 90.f};
    o.SetActive(true);
    Time::SetTimeScale(0.f);
    eng().RunSeconds(1.f);
    EXPECT_NEAR(o.transform().localEulerAngles().z, 0.f, 1e-3f) << "paused: no turn";
    Time::SetTimeScale(1.f);
    eng().RunSeconds(0.5f);
    EXPECT_NEAR(o.transform().localEulerAngles().z, 45.f, 1.f);
    // The flag is changed while the helper runs, so it must be read as it goes and not only at the
    // start. The turn then continues from 45 to 90 although scaled time is stopped.
    r.unscaledTime = true;
    Time::SetTimeScale(0.f);
    eng().RunSeconds(0.5f);
    EXPECT_NEAR(o.transform().localEulerAngles().z, 90.f, 1.f);
}

TEST_F(MotionTest, SetActiveFalseHidesItsObjectAfterEachActivation) {
    auto& o = Make();
    auto& s = o.AddComponent<SetActive>();
    s.setTime = 2.f;
    s.setAs = false;
    // The second round shows that the timer starts afresh with each activation. The checks at 1.9
    // s and 2.1 s enclose the 2 s setting.
    for (int round = 0; round < 2; ++round) {
        o.SetActive(true);
        eng().RunSeconds(1.9f);
        EXPECT_TRUE(o.activeSelf()) << round;
        eng().RunSeconds(0.2f);
        EXPECT_FALSE(o.activeSelf()) << round;
    }
}

TEST_F(MotionTest, SetActiveTrueDeactivatesAtOnceAndStaysHidden) {
    auto& o = Make();
    auto& s = o.AddComponent<SetActive>();
    s.setTime = 0.5f;
    s.setAs = true;
    o.SetActive(true);
    // With setAs true the helper hides the object during the activation itself, before any frame.
    // Running past setTime does not bring it back.
    EXPECT_FALSE(o.activeSelf());
    eng().RunSeconds(1.f);
    EXPECT_FALSE(o.activeSelf());
}

TEST_F(MotionTest, TextureScrollsOnItsOwnMaterialOnly) {
    // Two renderers share one material, so a scroll written to the shared one would also move the
    // wall.
    auto shared = engine::Material::Create();
    auto& a = world().CreateObject("belt");
    a.AddComponent<engine::MeshRenderer>().SetSharedMaterial(shared);
    auto& scroll = a.AddComponent<TextureTilling>();
    scroll.tilling = {0.5f, -1.f};
    auto& b = world().CreateObject("wall");
    b.AddComponent<engine::MeshRenderer>().SetSharedMaterial(shared);
    eng().RunSeconds(2.f);
    // The offset is copied so that it can be compared after the pause below. In 2 s it reaches 0.5
    // * 2 = 1 and -1 * 2 = -2.
    const glm::vec2 off = a.GetComponent<engine::MeshRenderer>()->material().offset;
    EXPECT_NEAR(off.x, 1.f, 0.02f);
    EXPECT_NEAR(off.y, -2.f, 0.04f);
    // material() gives the belt's renderer its own instance; the shared material has to stay at
    // zero offset.
    EXPECT_EQ(shared->offset, glm::vec2(0.f));
    Time::SetTimeScale(0.f);
    eng().RunSeconds(1.f);
    EXPECT_NEAR(a.GetComponent<engine::MeshRenderer>()->material().offset.x, off.x, 1e-5f);
}

// The same force is read along the body's own axes or the world's. The quarter turn about z makes
// the two readings differ.
struct ForceCase {
    const char* name;
    bool relative;
    glm::vec3 expected;  // velocity right after the throw, for a body turned 90 degrees about z
};
class ForceTest : public MotionTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceTest, ThrowsTheBodyAfterATenthOfASecond) {
    auto& o = Make("debris");
    // After this turn local x points along world y, so a relative force of (4, 0, 0) must give a
    // velocity near (0, 4, 0).
    o.transform().SetLocalEulerAngles({0.f, 0.f, 90.f});
    o.AddComponent<engine::BoxCollider>();
    auto& body = o.AddComponent<engine::Rigidbody>();
    // The body starts kinematic and without gravity; the helper has to change both when it throws.
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    auto& f = o.AddComponent<AddForce>();
    f.moveForce = {4.f, 0.f, 0.f};
    f.relative = GetParam().relative;
    f.rotateForce = {0.f, 0.f, 2.f};
    o.SetActive(true);
    eng().RunSeconds(0.08f);
    EXPECT_TRUE(body.isKinematic()) << "not yet";
    // Stopping on the first frame where the body is dynamic reads the velocity before gravity has
    // had long to act; the 0.3 tolerance takes up what is left.
    eng().RunUntil([&] { return !body.isKinematic(); }, 30);
    EXPECT_TRUE(body.useGravity());
    const glm::vec3 v = body.velocity();
    EXPECT_NEAR(v.x, GetParam().expected.x, 0.3f);
    EXPECT_NEAR(v.y, GetParam().expected.y, 0.3f);
    EXPECT_GT(glm::length(body.angularVelocity()), 1.5f);
}

INSTANTIATE_TEST_SUITE_P(Axes, ForceTest,
                         ::testing::Values(ForceCase{"local", true, {0.f, 4.f, 0.f}},
                                           ForceCase{"world", false, {4.f, 0.f, 0.f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MotionTest, RandomSpinStaysWithinThreeTimesTheForce) {
    // The spin is random, so eight bodies give eight draws to hold against the limit.
    for (int i = 0; i < 8; ++i) {
        auto& o = Make("debris");
        o.AddComponent<engine::BoxCollider>();
        o.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
        auto& f = o.AddComponent<AddForce>();
        f.rotateForce = {0.f, 0.f, 1.f};
        f.randomRotateForce = true;
        o.SetActive(true);
    }
    eng().RunSeconds(0.15f);
    for (auto* body : world().FindObjectsOfType<engine::Rigidbody>()) {
        EXPECT_FALSE(body->isKinematic());
        // The limit is three times the force of 1. The absolute value allows a spin in either
        // direction, and the small margin covers rounding.
        EXPECT_LE(std::abs(body->angularVelocity().z), 3.f + 1e-3f);
    }
}

}  // namespace
