// The battle camera: target weights at stated positions, the intro's visits and its blend
// back to the group view, and the shake reactions to clashes, hits and knock-outs.
#include <gtest/gtest.h>

#include "battle/game_camera_manager.h"
#include "battle/game_stage.h"
#include "fighter/damage.h"
#include "fighter/player_event.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using gameplay::CameraTargetGroupControl;
using gameplay::GameCameraManager;
using gameplay::PlayerEvent;

// Shared set-up for the camera tests. The stage takes slot 0 of the target group, so the n-th
// AddTarget call fills slot n; tests that index group().targets rely on this.
class BattleCameraTest : public stage_test::StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        SetLeagues(3, 3);
        // The stage is built before the manager is initialised, and the tests expect to find it in
        // the group straight after Init.
        stage = &Build(1);
        cam = &GameCameraManager::Create(world());
        cam->Init();
    }
    // A target here is a bare object with no body or fighter on it, so it stays at `at` until a
    // test moves it.
    engine::Transform& AddTarget(glm::vec3 at) {
        engine::GameObject& go = world().CreateObject("fighter");
        go.transform().SetPosition(at);
        cam->targetGroup->AddMember(go.transform(), 1.f, 1.f);
        return go.transform();
    }
    engine::CameraTargetGroup& group() { return *cam->targetGroup->targetGroup; }
    // Reads the group camera's noise only; a shake on the intro camera has to be checked
    // separately.
    float gain() const { return cam->_VCamGroup->noise.amplitudeGain; }

    gameplay::GameStage* stage = nullptr;
    GameCameraManager* cam = nullptr;
};

TEST_F(BattleCameraTest, StageIsTargetZeroAndKeepsItsHalfWeight) {
    ASSERT_EQ(group().targets.size(), 1u);
    EXPECT_EQ(group().targets[0].target.Get(), &stage->transform());
    EXPECT_FLOAT_EQ(group().targets[0].weight, 0.5f);
    EXPECT_FLOAT_EQ(group().targets[0].radius, 1.f);
    // At x = 30 a fighter would count for nothing, yet the stage's own weight must not react to
    // it.
    AddTarget({30, 0, 0});
    eng().RunFrames(2);
    EXPECT_FLOAT_EQ(group().targets[0].weight, 0.5f);
}

// All rows share one group, so their order matters: the first becomes slot 1 and alone gets the
// bonus, 1 + 0.5 = 1.5.
TEST_F(BattleCameraTest, FighterWeightsFallAwayFromTheCentre) {
    cam->targetGroup->m_P1WeightPlus = 0.5f;
    const struct {
        glm::vec3 at;
        float weight;
    } rows[] = {
        {{0, 0, 0}, 1.5f},    // target 1, the human, with its bonus
        {{0, 0, 0}, 1.f},     // any other fighter in the middle
        {{15, 0, 0}, 0.1f},   // far to the side
        {{-17, 2, 0}, 0.f},   // beyond 16.7: nothing
        {{10, 0, 0}, 1.f},    // exactly on the edge of the zone: full weight
        {{0, 12, 0}, 0.28f},  // above the zone
        {{0, -6, 0}, 0.28f},  // below it
        {{0, -9, 0}, 0.f},    // below -8.33: nothing
        {{15, 15, 0}, 0.1f},  // to the side and high: only the side rule
        {{0, 10, 0}, 1.f},    // at the top limit: not above it
    };
    for (const auto& row : rows) AddTarget(row.at);
    // Members join with weight 1; the position rule shows only after frames have run.
    eng().RunFrames(2);
    // The + 1 skips the stage in slot 0.
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_NEAR(group().targets[i + 1].weight, rows[i].weight, 1e-5f)
            << "target " << i + 1 << " at " << rows[i].at.x << "," << rows[i].at.y;
}

TEST_F(BattleCameraTest, KnockedOutFighterDropsOutOfTheFraming) {
    AddTarget({-3, 1, 0});
    engine::Transform& flying = AddTarget({3, 1, 0});
    eng().RunSeconds(1.f);
    // Taken after a second of settling, so it is the distance that frames both fighters inside the
    // zone.
    const float framedZ = cam->_brain->transform().position().z;
    flying.SetPosition({60, 1, 0});  // parked far outside the stage
    eng().RunSeconds(1.f);
    EXPECT_FLOAT_EQ(group().targets[2].weight, 0.f);
    EXPECT_NEAR(cam->_brain->transform().position().z, framedZ, 1.f)
        << "the view does not follow it";
    // At equal weight the two fighters would average (-3 + 60) / 2 = 28.5 in x, so staying under 5
    // shows that the far one no longer pulls.
    EXPECT_LT(cam->_brain->transform().position().x, 5.f);
}

TEST_F(BattleCameraTest, IntroVisitsEachFighterThenBlendsBack) {
    engine::Transform* fighters[] = {&AddTarget({-6, 1, 0}), &AddTarget({6, 1, 0}),
                                     &AddTarget({-2, 4, 0}), &AddTarget({2, 4, 0})};
    eng().RunSeconds(1.f);
    cam->StartIntro();
    EXPECT_TRUE(cam->_VCamIntro->gameObject().activeSelf());
    // StartIntro picks its first target at once, before any frame; the brain switches camera only
    // on the next step.
    EXPECT_EQ(cam->_VCamIntro->follow.Get(), fighters[0]);
    eng().Step();
    EXPECT_EQ(cam->_brain->ActiveVirtualCamera(), cam->_VCamIntro.Get());
    // The first visit lasts 0.8 s and the others 0.5 s, so the target changes at 0.8, 1.3 and 1.8
    // s. The rows sample either side of those moments.
    const struct {
        float at;
        int visiting;
    } rows[] = {{0.7f, 0}, {0.9f, 1}, {1.25f, 1}, {1.4f, 2}, {1.85f, 3}, {2.2f, 3}};
    // The step above already used one frame of the intro.
    float now = 1.f / 60.f;
    for (const auto& row : rows) {
        eng().RunSeconds(row.at - now);
        now = row.at;
        EXPECT_EQ(cam->_VCamIntro->follow.Get(), fighters[row.visiting]) << row.at;
        EXPECT_TRUE(cam->isIntroRunning()) << row.at;
    }
    eng().RunSeconds(2.4f - now);  // 0.8 + 3 x 0.5 = 2.3 s
    EXPECT_FALSE(cam->isIntroRunning());
    EXPECT_FALSE(cam->_VCamIntro->gameObject().activeSelf());
    EXPECT_EQ(cam->_brain->ActiveVirtualCamera(), cam->_VCamGroup.Get());
    EXPECT_TRUE(cam->_brain->IsBlending()) << "blends back rather than cutting";
    eng().RunSeconds(1.f);
    EXPECT_FALSE(cam->_brain->IsBlending());
}

TEST_F(BattleCameraTest, ShakesReplaceEachOtherAndSettle) {
    AddTarget({0, 1, 0});
    eng().RunSeconds(0.5f);
    gameplay::IDamage::onGotDamage.Raise({0, 1, 0}, 3.f, true);
    EXPECT_FLOAT_EQ(gain(), 4.f) << "a critical hit";
    eng().RunSeconds(0.05f);
    PlayerEvent::OnOut.Raise();
    EXPECT_FLOAT_EQ(gain(), 10.f) << "a knock-out replaces it at once";
    eng().RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(gain(), 10.f) << "and is not cut short by the hit's end";
    // Now 0.8 s after the knock-out, its shake has run out too.
    eng().RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(gain(), 0.f);

    gameplay::IDamage::onGotDamage.Raise({0, 1, 0}, 3.f, false);
    EXPECT_FLOAT_EQ(gain(), 2.f);
    eng().RunSeconds(0.15f);
    EXPECT_FLOAT_EQ(gain(), 0.f) << "a hit shakes for 0.1 s";
    PlayerEvent::AttackCrash.Raise();
    EXPECT_FLOAT_EQ(gain(), 2.f);
    eng().RunSeconds(0.25f);
    EXPECT_FLOAT_EQ(gain(), 2.f);
    eng().RunSeconds(0.1f);
    EXPECT_FLOAT_EQ(gain(), 0.f) << "a clash shakes for 0.3 s";
}

// The shake must not fall back to the group camera while the intro camera is active, so both gains
// are checked.
TEST_F(BattleCameraTest, ShakeIsIgnoredWhenTheActiveCameraHasNoShake) {
    AddTarget({0, 1, 0});
    eng().RunSeconds(0.2f);
    cam->StartIntro();
    // Without this step the brain would still have the group camera active.
    eng().Step();
    PlayerEvent::OnOut.Raise();
    EXPECT_FLOAT_EQ(cam->_VCamIntro->noise.amplitudeGain, 0.f);
    EXPECT_FLOAT_EQ(gain(), 0.f);
    EXPECT_FALSE(cam->_shake) << "nothing found, nothing kept";
}

TEST_F(BattleCameraTest, ASecondManagerRemovesItselfAndListenersEndWithTheCamera) {
    testsupport::LogCapture log;
    // A handle, because the object is destroyed during the step and the handle then reads as
    // empty.
    engine::Handle<GameCameraManager> second(&GameCameraManager::Create(world()));
    eng().Step();
    EXPECT_EQ(GameCameraManager::Instance(), cam);
    EXPECT_FALSE(second);
    EXPECT_TRUE(log.HasWarning("second GameCameraManager"));

    // Counted once the second manager is gone, so the drop of one belongs to the first.
    const size_t before = gameplay::IDamage::onGotDamage.ListenerCount();
    world().Destroy(cam->gameObject());
    eng().Step();
    EXPECT_EQ(gameplay::IDamage::onGotDamage.ListenerCount(), before - 1);
    gameplay::IDamage::onGotDamage.Raise({0, 0, 0}, 5.f, false);  // nothing left to shake
}

}  // namespace
