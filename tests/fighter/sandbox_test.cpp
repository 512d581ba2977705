// The sandbox headless: the flag opens it, fighters ride its kinematic moving platform, and
// a fighter knocked off the stage comes back.
#include <gtest/gtest.h>

#include <cmath>

#include "app/options.h"
#include "app/sandbox_scene.h"
#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "fighter/damage.h"
#include "fighter/player.h"
#include "fighter/player_state.h"
#include "fighter/player_utils.h"
#include "tests/support/headless.h"

namespace {

// Loads the sandbox scene for each test and looks up fighter 0 once 30 frames have run. The fatal
// check in SetUp keeps a test body from running with a null fighter.
class SandboxTest : public testsupport::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        app::RegisterSandboxScene(eng());
        eng().scenes().LoadScene(app::kSandboxSceneIndex);
        eng().RunFrames(30);
        you = gameplay::PlayerUtils::FindActivePlayer(0);
        ASSERT_NE(you, nullptr);
    }
    gameplay::Player* you = nullptr;
};

TEST(SandboxOptionTest, FlagIsRead) {
    EXPECT_TRUE(app::ParseOptions({"--sandbox"}).sandbox);
    EXPECT_FALSE(app::ParseOptions({}).sandbox);
}

TEST_F(SandboxTest, FighterRidesTheMovingPlatform) {
    engine::GameObject* platform = world().Find("moving platform");
    ASSERT_NE(platform, nullptr);
    // A copy of the start position, lifted 0.3 so the fighter drops onto the platform. The last
    // check measures the platform's travel against this same copy.
    const glm::vec3 top = platform->transform().position() + glm::vec3(0.f, 0.3f, 0.f);
    you->MovePosition(top);
    // Riding shows up as parenting: the fighter's transform becomes a child of the platform's,
    // which is waited for up to 120 frames.
    ASSERT_TRUE(
        eng().RunUntil([&] { return you->transform().parent() == &platform->transform(); }, 120));
    EXPECT_TRUE(you->IsGround());
    const float offset = you->transform().position().x - platform->transform().position().x;
    eng().RunSeconds(1.f);
    EXPECT_TRUE(you->IsGround());
    EXPECT_NEAR(you->transform().position().x - platform->transform().position().x, offset, 0.1f);
    EXPECT_GT(std::abs(platform->transform().position().x - top.x), 0.5f);  // it did move
}

TEST_F(SandboxTest, KnockedOffTheStageComesBack) {
    you->GotDamage({-1.f, 0.3f, 0.f}, 10000.f, 0.f, false);
    ASSERT_TRUE(eng().RunUntil([&] { return you->IsOut(); }, 120));
    EXPECT_EQ(you->state().lifes(), 2);
    ASSERT_TRUE(eng().RunUntil([&] { return !you->IsOut(); }, 120));
    eng().RunFrames(30);
    EXPECT_LT(std::abs(you->transform().position().x), 8.f);
}

TEST_F(SandboxTest, FighterNextToTheDummyJabsIt) {
    engine::GameObject* dummy = world().Find("training dummy");
    ASSERT_NE(dummy, nullptr);
    int hits = 0;
    // The handler is subscribed to a static event and captures locals by reference, so it must be
    // cleared before they go out of scope. The checks after it are EXPECTs, which let a failing
    // run still reach Clear.
    gameplay::IDamage::onGotDamage.Subscribe([&](glm::vec3 at, float damage, bool) {
        ++hits;
        EXPECT_NEAR(at.x, dummy->transform().position().x, 1e-4f);
        EXPECT_FLOAT_EQ(damage, 10.f * 0.15f);
    });
    you->MovePosition(dummy->transform().position() + glm::vec3(-1.1f, 0.05f, 0.f));
    you->SetFaceDirection({1.f, 0.f, 0.f});
    EXPECT_TRUE(eng().RunUntil([&] { return hits > 0; }, 120));
    // One hit deals 10 * 0.15 = 1.5, so two hits must total 3.0.
    EXPECT_NEAR(you->state().totalDamageDealt, 1.5f * hits, 1e-4f);
    gameplay::IDamage::onGotDamage.Clear();
}

}  // namespace
