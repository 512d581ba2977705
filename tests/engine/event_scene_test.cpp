// Events raised while listeners change, and single-scene loads with kept objects.
#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "tests/support/headless.h"

namespace {

using testsupport::HeadlessTest;

// Raise(1) reaches the first listener, which removes the second before its turn and adds one that
// has to wait, so the only call logged is "first1". Clear then drops whatever is left, including
// the added listener, and Raise(2) reaches nobody.
TEST(EventTest, SubscribeUnsubscribeWhileRaising) {
    engine::Event<int> ev;
    std::vector<std::string> calls;
    // Captured by reference: the first lambda is made before the second id exists and must see the
    // value assigned further down.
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

using EventOwnerTest = HeadlessTest;

// The first listener removes itself during the first raise, so it counts 1 over two raises. The
// two owned ones run both times, 2 x 2 = 4, which also shows that the removal made neither of them
// miss its turn. One UnsubscribeOwner call then takes out both.
TEST_F(EventOwnerTest, ListenerRemovingItselfAndOwnerGroups) {
    engine::Event<> ev;
    int a = 0, b = 0;
    engine::ListenerId self = 0;
    self = ev.Subscribe([&] {
        ++a;
        ev.Unsubscribe(self);
    });
    auto& owner = world().CreateObject("owner");
    ev.Subscribe([&] { ++b; }, &owner);
    ev.Subscribe([&] { ++b; }, &owner);
    ev.Raise();
    ev.Raise();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 4);
    ev.UnsubscribeOwner(&owner);
    EXPECT_EQ(ev.ListenerCount(), 0u);
}

// A component that subscribes with a pointer to itself and never unsubscribes.
struct ForgetfulListener : engine::Component {
    explicit ForgetfulListener(engine::Event<int>* e) : ev(e) {}
    engine::Event<int>* ev;
    std::vector<int> seen;
    // The component is both captured and named as the owner. The capture alone would leave a
    // dangling pointer after destruction; the owner argument is what lets the event notice that
    // the component is gone.
    void Awake() override {
        ev->Subscribe([this](int v) { seen.push_back(v); }, this);
    }
};

TEST_F(EventOwnerTest, ListenerOfADestroyedOwnerIsSkippedAndDropped) {
    engine::Event<int> ev;
    int others = 0;
    ev.Subscribe([&](int) { ++others; });  // no owner: lives as long as the event
    // AddComponent on an active object runs Awake at once, so this listener is registered without
    // a frame having to pass.
    auto& kept = world().CreateObject("keeper").AddComponent<ForgetfulListener>(&ev);
    auto& doomed = world().CreateObject("doomed");
    doomed.AddComponent<ForgetfulListener>(&ev);
    ASSERT_EQ(ev.ListenerCount(), 3u);
    // Reaches all three listeners while both components live. This is where the 1 in kept.seen
    // comes from.
    ev.Raise(1);
    world().Destroy(doomed);
    eng().Step();  // the destroy happens at the end of the frame
    EXPECT_EQ(ev.ListenerCount(), 2u) << "the dead owner's listener no longer counts";
    ev.Raise(2);  // the sanitizer build fails here if a dead listener runs
    EXPECT_EQ(kept.seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(others, 2);
}

TEST(EventTest, ListenersOfAFinishedEngineAreDropped) {
    engine::Event<> ev;  // outlives both engines, like a static event
    int calls = 0;
    auto dir = testsupport::MakeTempDir("event");
    {
        engine::EngineConfig config;
        config.dataDir = dir;
        config.installPlatform = false;
        // The inner block ends this engine's life before the next raise, while the event and its
        // listener entry live on.
        engine::Engine first(config);
        auto& owner = first.world().CreateObject("owner");
        ev.Subscribe([&] { ++calls; }, &owner);
        ev.Raise();
    }
    ev.Raise();  // no engine at all: the owner is gone
    {
        engine::EngineConfig config;
        config.dataDir = dir;
        config.installPlatform = false;
        engine::Engine second(config);
        second.world().CreateObject("someone else");  // may take the same slot
        ev.Raise();
        // The count must be 0 even if the new object sits where the old owner was: an owner is
        // matched by more than its place in the store.
        EXPECT_EQ(ev.ListenerCount(), 0u);
    }
    // Just the raise made while the owner existed got through; the two later ones add nothing.
    EXPECT_EQ(calls, 1);
    std::filesystem::remove_all(dir);
}

// The running callable must survive its own list being reallocated under it. Reading the captured
// string after 32 additions shows this: if the closure had moved or been freed in the middle of
// the call, the copy would no longer hold the 200 characters.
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
    // The running listener plus the 32 it added. They count at once, although they had no part in
    // the raise that added them.
    EXPECT_EQ(ev.ListenerCount(), 33u);
}

struct Marker : engine::Component {
    // The counter belongs to the test. It can be read after the component is gone, which a member
    // of the component could not.
    int* destroyed;
    explicit Marker(int* d) : destroyed(d) {}
    void OnDestroy() override { ++*destroyed; }
};

class SceneTest : public HeadlessTest {
  protected:
    // The base SetUp goes first because the scenes are reached through the engine it prepares.
    // Registering a scene just stores its builder; the objects appear when the scene is loaded.
    void SetUp() override {
        HeadlessTest::SetUp();
        auto& scenes = eng().scenes();
        scenes.Register(0, "Boot", [this](engine::World& w) {
            w.CreateObject("boot-object").AddComponent<Marker>(&destroyed);
        });
        // Second to be registered but with index 2, so a test can tell the given index from a
        // position in the list, which would be 1.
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
    // The child is attached but not marked itself; it has to survive through its parent.
    world().CreateObject("keeper-child", &keeper.transform());
    world().DontDestroyOnLoad(keeper);
    // A handle turns empty when its object is destroyed, so it may be tested after the load. A raw
    // pointer would dangle there.
    engine::Handle<engine::GameObject> boot(world().Find("boot-object"));

    ASSERT_TRUE(eng().scenes().LoadScene("GamePlay"));
    EXPECT_TRUE(boot) << "loads happen at the end of the frame";
    eng().Step();
    EXPECT_FALSE(boot);
    // Objects dropped by a scene load still get their OnDestroy, and get it once.
    EXPECT_EQ(destroyed, 1);
    EXPECT_NE(world().Find("keeper"), nullptr);
    EXPECT_NE(world().Find("keeper-child"), nullptr);
    EXPECT_NE(world().Find("arena"), nullptr);
    EXPECT_EQ(eng().scenes().activeSceneIndex(), 2);
    EXPECT_EQ(eng().scenes().activeSceneName(), "GamePlay");
    EXPECT_EQ(loaded, (std::vector<std::string>{"Boot", "GamePlay"}));
}

// A refused request, by index or by name, must leave nothing queued, or a later frame would still
// try to switch scenes.
TEST_F(SceneTest, UnknownSceneIsRefused) {
    EXPECT_FALSE(eng().scenes().LoadScene(7));
    EXPECT_FALSE(eng().scenes().LoadScene("Nowhere"));
    EXPECT_FALSE(eng().scenes().loadPending());
}

}  // namespace
