// Headless runs repeat exactly: the same seed and the same scripted input give the same
// world frame for frame, through physics, routines and random draws.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/headless.h"

namespace {

// Kicks every ball sideways by a random amount whenever the pointer goes down.
struct Kicker : engine::Component {
    // Borrowed pointers that Simulate fills in. The bodies belong to the world's objects, and
    // nothing destroys those during a run, so the pointers stay valid.
    std::vector<engine::Rigidbody*> balls;
    void Update() override {
        if (!engine::Input::Current()->GetPointerDown()) return;
        // One random draw per ball, taken in list order from the stream that also placed the
        // balls. Reordering the list would give the same numbers to other balls and change the
        // trace.
        for (auto* b : balls)
            b->AddForce({engine::random::Range(-3.f, 3.f), 2.f, 0.f},
                        engine::ForceMode::VelocityChange);
    }
};

// Plays one run from a fresh engine and returns what the balls did: 150 frames of 6 balls with 2
// values each, so 1800 floats.
std::vector<float> Simulate(uint32_t seed, int kickFrame) {
    engine::EngineConfig config;
    config.seed = seed;
    config.dataDir = testsupport::MakeTempDir("determinism");
    engine::Engine eng(config);
    auto& ground = eng.world().CreateObject("ground");
    ground.transform().SetLocalScale({30.f, 1.f, 4.f});
    ground.AddComponent<engine::BoxCollider>();
    auto& kicker = eng.world().CreateObject("kicker").AddComponent<Kicker>();
    for (int i = 0; i < 6; ++i) {
        auto& ball = eng.world().CreateObject("ball");
        // Heights run from 3 to 8, one unit apart; x is the random part, which makes the seed
        // matter before any kick.
        ball.transform().SetPosition({engine::random::Range(-5.f, 5.f), 3.f + i, 0.f});
        ball.AddComponent<engine::SphereCollider>();
        kicker.balls.push_back(&ball.AddComponent<engine::Rigidbody>());
    }
    // With kickFrame 60 the pointer goes down at frame 60 and up at 63.
    engine::Input::Current()->Script(
        {{kickFrame, engine::ScriptedPointer::Action::Down, {10, 10}},
         {kickFrame + 3, engine::ScriptedPointer::Action::Up, {10, 10}}});
    std::vector<float> trace;
    for (int f = 0; f < 150; ++f) {
        eng.Step();
        for (auto* b : kicker.balls) {
            const glm::vec3 p = b->transform().position();
            trace.insert(trace.end(), {p.x, p.y});
        }
    }
    std::filesystem::remove_all(config.dataDir);
    return trace;
}

TEST(DeterminismTest, SameSeedAndInputRepeatFrameForFrame) {
    const auto a = Simulate(42, 60);
    const auto b = Simulate(42, 60);
    ASSERT_EQ(a.size(), b.size());
    // Exact comparison on purpose: a tolerance would hide the first tiny drift, which later
    // collisions could enlarge.
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "value " << i;
}

// Guards the test above, which would also pass if the seed or the script were ignored. Here one of
// the two changes at a time and the trace has to change with it.
TEST(DeterminismTest, OtherSeedOrInputDiverges) {
    const auto base = Simulate(42, 60);
    EXPECT_NE(base, Simulate(43, 60));
    EXPECT_NE(base, Simulate(42, 70));
}

}  // namespace
