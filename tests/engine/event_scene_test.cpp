// Events raised while listeners change, and single-scene loads with kept objects.
#include <gtest/gtest.h>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "tests/support/headless.h"

namespace {

using testsupport::HeadlessTest;

TEST(EventTest, SubscribeUnsubscribeWhileRaising) {
    engine::Event<int> ev;
    std::vector<std::string> calls;
    engine::ListenerId second = 0;
    ev.Subscribe([&](int v) {
        calls.push_back("first" + std::to_string(v));
        ev.Unsubscribe(second);                                // removes a later listener
        ev.Subscribe([&](int) { calls.push_back("added"); });  // joins from the next raise
    });
    second = ev.Subscribe([&](int) { calls.push_back("second"); });
    ev.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1"}));
    calls.clear();
    ev.Clear();
    ev.Raise(2);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(ev.HasListeners());
}

TEST(EventTest, ListenerRemovingItselfAndOwnerGroups) {
    engine::Event<> ev;
    int a = 0, b = 0;
    engine::ListenerId self = 0;
    self = ev.Subscribe([&] {
        ++a;
        ev.Unsubscribe(self);
    });
    int owner;
    ev.Subscribe([&] { ++b; }, &owner);
    ev.Subscribe([&] { ++b; }, &owner);
    ev.Raise();
    ev.Raise();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 4);
    ev.UnsubscribeOwner(&owner);
    EXPECT_EQ(ev.ListenerCount(), 0u);
}

TEST(EventTest, ListenerGrowingTheListWhileRunningKeepsItsState) {
    engine::Event<> ev;
    std::string seen;
    const std::string big(200, 'x');  // larger than std::function's inline buffer
    ev.Subscribe([&, big] {
        for (int i = 0; i < 32; ++i) ev.Subscribe([] {});  // reallocates the list
        seen = big;                                        // still our own copy
    });
    ev.Raise();
    EXPECT_EQ(seen, big);
    EXPECT_EQ(ev.ListenerCount(), 33u);
}

struct Marker : engine::Component {
    int* destroyed;
    explicit Marker(int* d) : destroyed(d) {}
    void OnDestroy() override { ++*destroyed; }
};

class SceneTest : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        auto& scenes = eng().scenes();
        scenes.Register(0, "Boot", [this](engine::World& w) {
            w.CreateObject("boot-object").AddComponent<Marker>(&destroyed);
        });
        scenes.Register(2, "GamePlay", [](engine::World& w) { w.CreateObject("arena"); });
        scenes.sceneLoaded.Subscribe(
            [this](const engine::SceneInfo& s) { loaded.push_back(s.name); });
    }
    int destroyed = 0;
    std::vector<std::string> loaded;
};

TEST_F(SceneTest, LoadReplacesSceneObjectsButKeepsKeptOnes) {
    ASSERT_TRUE(eng().scenes().LoadScene(0));
    eng().Step();
    ASSERT_NE(world().Find("boot-object"), nullptr);
    auto& keeper = world().CreateObject("keeper");
    world().CreateObject("keeper-child", &keeper.transform());
    world().DontDestroyOnLoad(keeper);
    engine::Handle<engine::GameObject> boot(world().Find("boot-object"));

    ASSERT_TRUE(eng().scenes().LoadScene("GamePlay"));
    EXPECT_TRUE(boot) << "loads happen at the end of the frame";
    eng().Step();
    EXPECT_FALSE(boot);
    EXPECT_EQ(destroyed, 1);
    EXPECT_NE(world().Find("keeper"), nullptr);
    EXPECT_NE(world().Find("keeper-child"), nullptr);
    EXPECT_NE(world().Find("arena"), nullptr);
    EXPECT_EQ(eng().scenes().activeSceneIndex(), 2);
    EXPECT_EQ(eng().scenes().activeSceneName(), "GamePlay");
    EXPECT_EQ(loaded, (std::vector<std::string>{"Boot", "GamePlay"}));
}

TEST_F(SceneTest, UnknownSceneIsRefused) {
    EXPECT_FALSE(eng().scenes().LoadScene(7));
    EXPECT_FALSE(eng().scenes().LoadScene("Nowhere"));
    EXPECT_FALSE(eng().scenes().loadPending());
}

}  // namespace
