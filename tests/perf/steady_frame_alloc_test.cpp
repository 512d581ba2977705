// An idle frame allocates nothing: steady frames of the engine with falling and resting
// physics bodies and the lobby's screen on display make no heap allocation on the main
// thread.
#include <gtest/gtest.h>

#include <string>

#include "app/scenes.h"
#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/canvas.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/headless.h"

namespace {

class SteadyFrameTest : public testsupport::HeadlessTest {};

TEST_F(SteadyFrameTest, SteadyFramesAllocateNothing) {
    gameplay::RegisterGameScenes(eng());
    ASSERT_TRUE(eng().scenes().LoadScene(3));  // the lobby and its menu
    eng().RunFrames(2);
    ASSERT_NE(world().FindObjectOfType<engine::Canvas>(), nullptr) << "the lobby shows a screen";

    auto& ground = world().CreateObject("ground");
    ground.transform().SetPosition({0.f, -0.5f, 0.f});
    ground.AddComponent<engine::BoxCollider>().SetSize({40.f, 1.f, 4.f});
    for (int i = 0; i < 12; ++i) {
        auto& ball = world().CreateObject("ball " + std::to_string(i));
        ball.transform().SetPosition({-6.f + static_cast<float>(i), 1.f + 0.5f * i, 0.f});
        ball.AddComponent<engine::SphereCollider>().SetRadius(0.4f);
        ball.AddComponent<engine::Rigidbody>();
    }
    eng().RunFrames(120);  // bodies fall, touch and come to rest; caches fill

    size_t allocations = 0, bytes = 0;
    {
        testsupport::CountAllocations count;
        eng().RunFrames(120);
        allocations = count.count();
        bytes = count.bytes();
    }
    EXPECT_EQ(allocations, 0u) << bytes << " bytes allocated over 120 steady frames";
}

// Escapes the pointers so the compiler cannot leave the allocations out.
void* volatile g_sink = nullptr;

TEST(AllocCounterTest, CountsTheCallingThreadsAllocations) {
    testsupport::CountAllocations count;
    int* p = new int(3);
    g_sink = p;
    delete static_cast<int*>(g_sink);
    auto* s = new std::string(100, 'x');  // the object and its heap buffer
    g_sink = s;
    delete static_cast<std::string*>(g_sink);
    EXPECT_EQ(count.count(), 3u);
    EXPECT_GE(count.bytes(), sizeof(int) + sizeof(std::string) + 100);
}

// A component that allocates every frame: what the steady-frame test must catch.
struct Leaky : engine::Component {
    void Update() override {
        g_sink = new std::string(64, 'y');
        delete static_cast<std::string*>(g_sink);
    }
};

TEST_F(SteadyFrameTest, AFrameThatAllocatesIsCounted) {
    world().CreateObject("leaky").AddComponent<Leaky>();
    eng().RunFrames(2);
    testsupport::CountAllocations count;
    eng().RunFrames(10);
    EXPECT_GE(count.count(), 20u);
}

}  // namespace
