// The camera rig: a weighted target group framed by a virtual camera, virtual cameras
// taking over by priority and blending back, and the noise channel, through the real
// frame loop headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/camera_rig/camera_brain.h"
#include "engine/camera_rig/camera_target_group.h"
#include "engine/camera_rig/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "tests/support/headless.h"

namespace {

using engine::CameraBrain;
using engine::CameraTargetGroup;
using engine::VirtualCamera;

// Builds a camera with a brain, plus virtual cameras and a target group, then steps the engine and
// reads where the real camera ends up. Virtual cameras propose a pose, the brain picks the live
// one by priority and moves the camera to it, cutting or blending. A group supplies a weighted
// centre and box for a virtual camera to frame. Changes to objects and settings show in the camera
// after a step, so the tests step before they measure its position.
class CameraRigTest : public testsupport::HeadlessTest {
  protected:
    void SetUp() override {
        // The base set-up comes first because the objects below need its world.
        HeadlessTest::SetUp();
        auto& cam = world().CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<engine::Camera>();
        // On the same object as the camera, whose transform is the one the tests measure.
        brain = &cam.AddComponent<CameraBrain>();
        group = &world().CreateObject("group").AddComponent<CameraTargetGroup>();
    }

    engine::Transform& Target(glm::vec3 p) {
        auto& go = world().CreateObject("target");
        go.transform().SetPosition(p);
        return go.transform();
    }
    VirtualCamera& MakeVcam(int priority, glm::vec3 at) {
        auto& go = world().CreateObject("vcam");
        go.transform().SetPosition(at);
        auto& v = go.AddComponent<VirtualCamera>();
        v.priority = priority;
        // No damping by default, so a virtual camera reaches its pose at once and positions can be
        // compared closely. The follow test sets its own value.
        v.damping = 0.f;
        return v;
    }
    glm::vec3 CameraPos() const { return camera->transform().position(); }

    engine::Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    CameraTargetGroup* group = nullptr;
};

TEST_F(CameraRigTest, GroupCentreIsWeightedAndSkipsZeroWeightAndDeadTargets) {
    group->AddMember(Target({-4, 0, 0}), 1.f, 1.f);
    group->AddMember(Target({8, 0, 0}), 3.f, 1.f);
    auto& gone = Target({100, 100, 0});
    // Far away on purpose: if a zero weight still counted, the centre or the box would move
    // visibly.
    group->AddMember(gone, 0.f, 1.f);
    ASSERT_TRUE(group->WeightedCenter());
    EXPECT_NEAR(group->WeightedCenter()->x, 5.f, 1e-4f);  // (-4 + 24) / 4

    auto& dead = Target({-50, 0, 0});
    // Weight 5 at -50 would pull the centre to (20 - 250) / 9, about -25.6, so a dead target that
    // still counted could not be missed.
    group->AddMember(dead, 5.f, 1.f);
    world().Destroy(dead.gameObject());
    eng().Step();
    EXPECT_NEAR(group->WeightedCenter()->x, 5.f, 1e-4f) << "a destroyed target no longer counts";

    const engine::Bounds box = *group->WeightedBounds();
    EXPECT_LT(box.max().x, 10.f) << "the zero-weight target far right stays out of the box";
    EXPECT_LT(box.max().y, 2.f);
}

TEST_F(CameraRigTest, LightTargetsArePulledTowardTheCentre) {
    auto& heavy = Target({0, 0, 0});
    auto& light = Target({10, 0, 0});
    group->AddMember(heavy, 1.f, 1.f);
    group->AddMember(light, 1.f, 1.f);
    const float fullWidth = group->WeightedBounds()->size().x;
    // Both members have radius 1, so the box runs from -1 to 11.
    EXPECT_NEAR(fullWidth, 12.f, 1e-4f);
    // Lowering one weight must shrink the box to under half its width, so a light target is not
    // framed as if it had full weight.
    group->targets[1].weight = 0.25f;
    EXPECT_LT(group->WeightedBounds()->size().x, fullWidth * 0.5f);
    EXPECT_FALSE(group->IsEmpty());
    group->targets[0].weight = 0.f;
    group->targets[1].weight = 0.f;
    // Members are still listed, but a group without any weight counts as empty and has no bounds,
    // so callers must check before using them.
    EXPECT_TRUE(group->IsEmpty());
    EXPECT_FALSE(group->WeightedBounds());
}

TEST_F(CameraRigTest, GroupCameraKeepsEveryTargetInViewAndBacksOffWhenTheySpread) {
    auto& left = Target({-3, 0, 0});
    auto& right = Target({3, 1, 0});
    group->AddMember(left, 1.f, 1.f);
    group->AddMember(right, 1.f, 1.f);
    VirtualCamera& v = MakeVcam(10, {});
    v.group = group;
    eng().RunFrames(2);
    const float nearZ = CameraPos().z;
    // Viewport coordinates between 0 and 1 on both axes mean the point is on screen.
    for (auto* t : {&left, &right}) {
        const glm::vec3 vp = camera->WorldToViewportPoint(t->position());
        EXPECT_GT(vp.x, 0.f);
        EXPECT_LT(vp.x, 1.f);
        EXPECT_GT(vp.y, 0.f);
        EXPECT_LT(vp.y, 1.f);
    }
    // The horizontal spread grows from 6 to 30 units, so the old distance would no longer be
    // enough.
    left.SetPosition({-15, 0, 0});
    right.SetPosition({15, 0, 0});
    eng().RunFrames(2);
    EXPECT_LT(CameraPos().z, nearZ - 5.f) << "the camera backs off along -z";
    for (auto* t : {&left, &right}) {
        const glm::vec3 vp = camera->WorldToViewportPoint(t->position());
        EXPECT_GT(vp.x, 0.f);
        EXPECT_LT(vp.x, 1.f);
    }
    // Equal weights at -15 and 15 put the centre at 0.
    EXPECT_NEAR(CameraPos().x, 0.f, 1e-3f);
}

TEST_F(CameraRigTest, HigherPriorityTakesOverAndBlendsBackWhenDisabled) {
    brain->defaultBlend = 0.5f;
    VirtualCamera& base = MakeVcam(10, {0, 0, -10});
    VirtualCamera& intro = MakeVcam(20, {10, 0, -10});
    // Switched off before the first step, so the lower-priority camera is live first and there is
    // something to blend from.
    intro.gameObject().SetActive(false);
    eng().RunFrames(2);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &base);
    EXPECT_NEAR(CameraPos().x, 0.f, 1e-4f);

    intro.gameObject().SetActive(true);
    eng().Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), &intro);
    EXPECT_TRUE(brain->IsBlending());
    eng().RunSeconds(0.25f);
    // The bounds are wide so that they hold for an eased blend as well as a straight one, while
    // still ruling out a cut.
    EXPECT_GT(CameraPos().x, 2.f) << "half way through the blend";
    EXPECT_LT(CameraPos().x, 8.f);
    // With the earlier step and quarter second this passes 0.6 s, beyond the 0.5 s blend.
    eng().RunSeconds(0.35f);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(CameraPos().x, 10.f, 1e-3f);

    intro.gameObject().SetActive(false);
    eng().Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), &base);
    EXPECT_GT(CameraPos().x, 9.f) << "blends back rather than cutting";
    eng().RunSeconds(0.6f);
    EXPECT_NEAR(CameraPos().x, 0.f, 1e-3f);
}

TEST_F(CameraRigTest, LowerPriorityNeverTakesOverAndTiesGoToTheLatestEnabled) {
    brain->defaultBlend = 0.f;
    VirtualCamera& a = MakeVcam(10, {1, 0, -10});
    VirtualCamera& low = MakeVcam(5, {2, 0, -10});
    eng().Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), &a);
    // Re-enabling makes this the latest camera, which would win a tie but must not beat a higher
    // priority.
    low.gameObject().SetActive(false);
    low.gameObject().SetActive(true);
    eng().Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), &a);

    VirtualCamera& b = MakeVcam(10, {3, 0, -10});
    eng().Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), &b);
    // Switching it off and on makes it the latest again, so it takes the tie back from the newer
    // camera.
    a.SetEnabled(false);
    a.SetEnabled(true);
    eng().Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), &a);
    EXPECT_NEAR(CameraPos().x, 1.f, 1e-4f) << "no blend time: a cut";
}

TEST_F(CameraRigTest, FollowCameraStartsOnItsTargetAndDampsLaterMoves) {
    auto& fighter = Target({4, 2, 0});
    VirtualCamera& v = MakeVcam(10, {});
    v.distance = 12.f;
    v.damping = 0.5f;
    v.Follow(&fighter);
    eng().Step();
    // The first frame lands on the target despite the damping. Otherwise the camera would glide in
    // from its starting point.
    EXPECT_NEAR(CameraPos().x, 4.f, 1e-4f);
    EXPECT_NEAR(CameraPos().z, -12.f, 1e-4f);
    fighter.SetPosition({14, 2, 0});
    eng().Step();
    EXPECT_GT(CameraPos().x, 4.f);
    // Of the 10-unit move, less than 6 may be covered in one frame.
    EXPECT_LT(CameraPos().x, 10.f) << "damped, not a cut";
    eng().RunSeconds(1.f);
    EXPECT_NEAR(CameraPos().x, 14.f, 0.05f);
}

// Largest distance from the resting pose over two seconds of frames.
float MaxShake(engine::Engine& e, const engine::Transform& cam, glm::vec3 rest) {
    // The largest offset is kept because noise passes close to the resting pose at times, so a
    // single frame proves little.
    float worst = 0.f;
    for (int i = 0; i < 120; ++i) {
        e.Step();
        worst = std::max(worst, glm::length(cam.position() - rest));
    }
    return worst;
}

TEST_F(CameraRigTest, NoiseFollowsTheAmplitudeGain) {
    VirtualCamera& v = MakeVcam(10, {0, 0, -10});
    v.noise.positionAmplitude = {0.5f, 0.5f, 0.f};
    eng().Step();
    // Taken while the gain is 0, so it is the pose without any noise.
    const glm::vec3 rest = CameraPos();
    EXPECT_FLOAT_EQ(MaxShake(eng(), camera->transform(), rest), 0.f) << "gain 0 is still";

    // Both axes at full swing together give sqrt(0.5), about 0.707 per unit of gain. Gain 4
    // therefore allows up to about 2.83 and must exceed about 1.13.
    const float limitPerGain = glm::length(glm::vec3(0.5f, 0.5f, 0.f));
    for (float gain : {1.f, 4.f}) {
        v.noise.amplitudeGain = gain;
        const float shake = MaxShake(eng(), camera->transform(), rest);
        EXPECT_LE(shake, limitPerGain * gain + 1e-4f) << "gain " << gain;
        EXPECT_GT(shake, 0.4f * limitPerGain * gain) << "gain " << gain;
    }
    v.noise.amplitudeGain = 0.f;
    eng().Step();
    // Noise must be an offset on the pose, not added up from frame to frame, or the camera would
    // stay displaced here.
    EXPECT_NEAR(glm::length(CameraPos() - rest), 0.f, 1e-5f) << "back at rest once the gain is 0";
}

TEST_F(CameraRigTest, WithoutLiveVirtualCamerasTheCameraStaysPut) {
    camera->transform().SetPosition({7, 7, -7});
    VirtualCamera& v = MakeVcam(10, {0, 0, -10});
    v.gameObject().SetActive(false);
    eng().RunFrames(3);
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    // Compared exactly: without a live virtual camera the brain must not write to the transform at
    // all.
    EXPECT_EQ(CameraPos(), glm::vec3(7, 7, -7));
}

}  // namespace
