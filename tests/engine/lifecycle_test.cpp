// Callback order within a frame, deferred destroy and weak handles.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "tests/support/headless.h"

namespace {

using testsupport::HeadlessTest;

// Logs each callback as tag.name into a list shared by several components, so one comparison
// checks both which callbacks ran and in what order across objects.
struct Recorder : engine::Component {
    // Borrowed, and written to as late as OnDestroy, so the list must outlive the component.
    std::vector<std::string>* out;
    std::string tag;
    Recorder(std::vector<std::string>* o, std::string t) : out(o), tag(std::move(t)) {}
    void Awake() override { out->push_back(tag + ".Awake"); }
    void OnEnable() override { out->push_back(tag + ".OnEnable"); }
    void Start() override { out->push_back(tag + ".Start"); }
    void FixedUpdate() override { out->push_back(tag + ".FixedUpdate"); }
    void Update() override { out->push_back(tag + ".Update"); }
    void LateUpdate() override { out->push_back(tag + ".LateUpdate"); }
    void OnDisable() override { out->push_back(tag + ".OnDisable"); }
    void OnDestroy() override { out->push_back(tag + ".OnDestroy"); }
};

class LifecycleTest : public HeadlessTest {
  protected:
    // Outlives the engine, whose teardown still notifies the recorders.
    std::vector<std::string> events;
};

// AddComponent on an active object runs Awake and OnEnable before it returns. Start waits for the
// next frame, where it comes ahead of that frame's Update.
TEST_F(LifecycleTest, FirstFrameRunsCallbacksInDocumentedOrder) {
    auto& go = world().CreateObject("a");
    go.AddComponent<Recorder>(&events, "a");
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    events.clear();
    // 1/60 s frames against 0.02 s fixed steps: the first frame has no fixed step.
    eng().Step();
    EXPECT_EQ(events, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    events.clear();
    eng().Step();  // 2/60 s >= 0.02 s: one fixed step before Update
    EXPECT_EQ(events, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivated) {
    auto& go = world().CreateObject("a");
    // Switched off before the component is added. The other way round, Awake would already have
    // run inside AddComponent.
    go.SetActive(false);
    go.AddComponent<Recorder>(&events, "a");
    eng().Step();
    EXPECT_TRUE(events.empty());
    go.SetActive(true);
    // Both callbacks run inside SetActive itself, with no frame in between.
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    go.SetActive(false);
    EXPECT_EQ(events.back(), "a.OnDisable");
}

// Disabled before its first frame, the component gets neither Start nor an update. The list is
// cleared afterwards because adding and disabling have logged their own callbacks.
TEST_F(LifecycleTest, DisabledComponentGetsNoUpdates) {
    auto& go = world().CreateObject("a");
    auto& r = go.AddComponent<Recorder>(&events, "a");
    r.SetEnabled(false);
    events.clear();
    eng().RunFrames(3);
    EXPECT_TRUE(events.empty());
}

// Destroy marks the whole subtree at once but removes it at the end of the next Step. Until then
// handles still resolve; afterwards they are empty, for components as well as objects. The child
// is taken down before its parent, each with OnDisable ahead of OnDestroy.
TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndHandlesGoEmpty) {
    auto& parent = world().CreateObject("parent");
    auto& child = world().CreateObject("child", &parent.transform());
    auto& pr = parent.AddComponent<Recorder>(&events, "p");
    child.AddComponent<Recorder>(&events, "c");
    engine::Handle<engine::GameObject> hp(&parent), hc(&child);
    engine::Handle<Recorder> hr(&pr);
    world().Destroy(parent);
    EXPECT_TRUE(hp) << "still alive until the end of the frame";
    EXPECT_TRUE(parent.destroyPending());
    EXPECT_TRUE(child.destroyPending());
    events.clear();
    eng().Step();
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hr);
    // Objects waiting for destruction do no more work in that frame.
    EXPECT_EQ(events, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy", "p.OnDisable",
                                                "p.OnDestroy"}));
}

// If b lands in a's old slot, a handle that remembered the slot alone would now point at b. The
// old handle must stay empty while a fresh one resolves to b.
TEST_F(LifecycleTest, HandleSlotReuseDoesNotResurrect) {
    auto& a = world().CreateObject("a");
    engine::Handle<engine::GameObject> ha(&a);
    world().Destroy(a);
    eng().Step();
    auto& b = world().CreateObject("b");  // likely reuses a's slot
    EXPECT_FALSE(ha);
    EXPECT_EQ(engine::Handle<engine::GameObject>(&b).Get(), &b);
}

// A component added from Update gets Awake and OnEnable inside the AddComponent call but no
// LateUpdate in that frame, because it has not started. Its Start opens the next frame.
TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextPhase) {
    struct Spawner : engine::Component {
        std::vector<std::string>* out;
        bool done = false;
        explicit Spawner(std::vector<std::string>* o) : out(o) {}
        void Update() override {
            // Without this guard a further recorder would be added each frame and the second
            // frame's events would mix.
            if (done) return;
            done = true;
            gameObject().AddComponent<Recorder>(out, "late");
        }
    };
    auto& go = world().CreateObject("s");
    go.AddComponent<Spawner>(&events);
    eng().Step();
    EXPECT_EQ(events, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    events.clear();
    eng().Step();
    // Checked before indexing. Start has to come first even though the second frame also has a
    // fixed step.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "late.Start");
}

// Components that use only some of the per-frame phases (most use none): the walks skip
// them in the others, and everything still runs every frame in creation order.
struct UpdateOnly : engine::Component {
    std::vector<std::string>* out;
    std::string tag;
    UpdateOnly(std::vector<std::string>* o, std::string t) : out(o), tag(std::move(t)) {}
    void Update() override { out->push_back(tag + ".Update"); }
};
struct LateOnly : engine::Component {
    std::vector<std::string>* out;
    std::string tag;
    LateOnly(std::vector<std::string>* o, std::string t) : out(o), tag(std::move(t)) {}
    void LateUpdate() override { out->push_back(tag + ".LateUpdate"); }
};
// Overrides nothing, so it has no place in any phase and must not disturb the order of its
// neighbours.
struct Silent : engine::Component {};
// Declares no Update of its own. Finding out which phases a type uses must therefore see overrides
// inherited from a base class, or "i" would silently never run.
struct InheritsUpdate : UpdateOnly {
    using UpdateOnly::UpdateOnly;
};

// Within a phase the order is creation order, u, r, i for Update and r, l for LateUpdate, and the
// Updates all come before the first LateUpdate. The test then adds, disables, re-enables and
// destroys components, expecting the others to keep their places each time.
TEST_F(LifecycleTest, PhasesSkipComponentsThatDoNotUseThemAndKeepTheirOrder) {
    auto& a = world().CreateObject("a");
    a.AddComponent<Silent>();
    auto& u = a.AddComponent<UpdateOnly>(&events, "u");
    a.AddComponent<Recorder>(&events, "r");
    a.AddComponent<LateOnly>(&events, "l");
    a.AddComponent<InheritsUpdate>(&events, "i");
    // The frame's events without its fixed steps (their count varies with the frame).
    const auto frame = [&] {
        events.clear();
        eng().Step();
        std::vector<std::string> out;
        for (const std::string& e : events)
            if (e.find(".FixedUpdate") == std::string::npos)
                out.push_back(e);
            else
                EXPECT_EQ(e, "r.FixedUpdate") << "only the recorder has a fixed step";
        return out;
    };
    // Lets the Start calls pass, so the frames compared below hold nothing but updates.
    eng().RunFrames(3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(frame(), (std::vector<std::string>{"u.Update", "r.Update", "i.Update",
                                                     "r.LateUpdate", "l.LateUpdate"}));
    // Added after the walks left the silent phases behind: still walked, after the rest.
    auto& b = world().CreateObject("b");
    b.AddComponent<Silent>();
    // Created before "bu" but logged after it, since the phase decides first and creation order
    // second.
    b.AddComponent<LateOnly>(&events, "bl");
    b.AddComponent<UpdateOnly>(&events, "bu");
    frame();  // their Start
    EXPECT_EQ(frame(), (std::vector<std::string>{"u.Update", "r.Update", "i.Update", "bu.Update",
                                                 "r.LateUpdate", "l.LateUpdate", "bl.LateUpdate"}));
    // Disabled for a while, destroyed: left out, the others go on.
    u.SetEnabled(false);
    EXPECT_EQ(frame(), (std::vector<std::string>{"r.Update", "i.Update", "bu.Update",
                                                 "r.LateUpdate", "l.LateUpdate", "bl.LateUpdate"}));
    // Back in its old first place, not at the end of the list: disabling must not lose a
    // component's position.
    u.SetEnabled(true);
    world().Destroy(b);
    // b is still waiting to be destroyed in this frame and already gets no updates. The same check
    // one frame later covers the walk after the real removal.
    EXPECT_EQ(frame(), (std::vector<std::string>{"u.Update", "r.Update", "i.Update", "r.LateUpdate",
                                                 "l.LateUpdate"}));
    EXPECT_EQ(frame(), (std::vector<std::string>{"u.Update", "r.Update", "i.Update", "r.LateUpdate",
                                                 "l.LateUpdate"}));
    // Six frames of 1/60 s make 0.1 s, about five fixed steps of 0.02 s. Asking for four leaves
    // room for rounding in the accumulated time.
    int fixed = 0;
    for (int i = 0; i < 6; ++i) {
        events.clear();
        eng().Step();
        fixed += static_cast<int>(std::count(events.begin(), events.end(), "r.FixedUpdate"));
    }
    EXPECT_GE(fixed, 4) << "fixed steps still reach the component that has them";
}

// A start pass must not forget components whose object is inactive, nor start them early. One
// object wakes in the middle of the pass, the other after many frames in which nothing was
// pending.
TEST_F(LifecycleTest, WaitingComponentsStartOnceTheirObjectIsActivatedHoweverLate) {
    struct Activator : engine::Component {
        engine::GameObject* target = nullptr;
        // Runs during the start pass and so adds work to it. The awakened component belongs to an
        // object made earlier, so a single forward walk would already be past it.
        void Start() override { target->SetActive(true); }
    };
    auto& early = world().CreateObject("early");
    early.SetActive(false);
    early.AddComponent<Recorder>(&events, "e");
    auto& late = world().CreateObject("late");
    late.SetActive(false);
    late.AddComponent<Recorder>(&events, "l");
    // The target is set after AddComponent returns. That is early enough, because Start, which
    // dereferences it, waits for the next Step.
    world().CreateObject("activator").AddComponent<Activator>().target = &early;
    eng().Step();  // the activator's Start wakes the earlier object, which starts before Update
    EXPECT_EQ(events, (std::vector<std::string>{"e.Awake", "e.OnEnable", "e.Start", "e.Update",
                                                "e.LateUpdate"}));
    eng().RunFrames(20);  // nothing new: the other one keeps waiting
    EXPECT_EQ(std::count(events.begin(), events.end(), "e.Start"), 1) << "started once";
    EXPECT_EQ(std::count(events.begin(), events.end(), "l.Awake"), 0);
    events.clear();
    late.SetActive(true);
    eng().Step();
    ASSERT_GE(events.size(), 4u);
    // The first two entries come from SetActive, before the frame; Start is the first one that
    // Step adds.
    EXPECT_EQ(events[0], "l.Awake");
    EXPECT_EQ(events[1], "l.OnEnable");
    EXPECT_EQ(events[2], "l.Start");
    EXPECT_EQ(std::count(events.begin(), events.end(), "l.Update"), 1);
}

// A pooled object is switched off, then on again and restarted: it starts again and goes
// on updating, even when nothing else was added or enabled since the last start pass.
TEST_F(LifecycleTest, RestartedObjectStartsAgainAndKeepsUpdating) {
    auto& obj = world().CreateObject("pooled");
    obj.AddComponent<Recorder>(&events, "p");
    // Uses up the first Start, so a later one can come from Restart alone.
    eng().RunFrames(3);
    obj.SetActive(false);
    eng().RunFrames(3);  // start passes with nothing pending
    events.clear();
    obj.SetActive(true);
    // Restart asks for a new Start. It must also wake the start pass, idle by now: a component
    // left waiting for Start would get no updates either, and the count of 5 would fail.
    world().Restart(obj);
    eng().RunFrames(5);
    EXPECT_EQ(std::count(events.begin(), events.end(), "p.Start"), 1) << "started again once";
    EXPECT_EQ(std::count(events.begin(), events.end(), "p.Update"), 5) << "updates every frame";
    events.clear();
    world().Restart(obj);  // while active, with the start pass idle since frames ago
    // The object was not switched off this time, so Restart alone has to bring the new Start, and
    // both frames still update.
    eng().RunFrames(2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "p.Start"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "p.Update"), 2);
}

// The flag chooses what stays fixed. With true the world position is kept: parent at x = 1 with
// scale 2, child at 5, so local x becomes (5 - 1) / 2 = 2. With false the local value is kept, so
// after detaching, that 2 is the world x.
TEST_F(LifecycleTest, SetParentKeepsWorldPosition) {
    auto& a = world().CreateObject("a");
    auto& b = world().CreateObject("b");
    a.transform().SetPosition({1, 2, 0});
    a.transform().SetLocalScale({2, 2, 2});
    b.transform().SetPosition({5, 5, 0});
    b.transform().SetParent(&a.transform(), true);
    EXPECT_NEAR(b.transform().position().x, 5.f, 1e-5);
    EXPECT_NEAR(b.transform().localPosition().x, 2.f, 1e-5);
    b.transform().SetParent(nullptr, false);
    EXPECT_NEAR(b.transform().position().x, 2.f, 1e-5);
}

// Scale 0 freezes scaled time, and with it the fixed steps fed from it, but frames go on: ten
// Updates still run and unscaled time reaches 10/60 s, about 0.167. Code that must work during a
// pause can therefore live in Update.
TEST_F(LifecycleTest, TimeScaleZeroStopsScaledTimeAndFixedSteps) {
    world().CreateObject("a").AddComponent<Recorder>(&events, "a");
    engine::Time::SetTimeScale(0);
    const float t0 = engine::Time::time();
    events.clear();
    eng().RunFrames(10);
    EXPECT_FLOAT_EQ(engine::Time::time(), t0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "a.FixedUpdate"), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "a.Update"), 10);
    EXPECT_NEAR(engine::Time::unscaledTime(), 10.f / 60.f, 1e-4);
}

}  // namespace

namespace {

TEST(HandleAcrossEnginesTest, HandleFromAnEarlierEngineStaysEmpty) {
    // Declared outside the block so that it outlives the first engine and is tested while the
    // second one runs.
    engine::Handle<engine::GameObject> stale;
    engine::EngineConfig config;
    {
        config.dataDir = testsupport::MakeTempDir("h1");
        engine::Engine first(config);
        stale = &first.world().CreateObject("old");
    }
    config.dataDir = testsupport::MakeTempDir("h2");
    engine::Engine second(config);
    second.world().CreateObject("new");  // same slot and generation in a fresh store
    EXPECT_FALSE(stale);
}

}  // namespace

namespace {

// Two empty types, so the queries have nothing but the type to go by.
struct Marker : engine::Component {};
struct Other : engine::Component {};

class ObjectQueryTest : public testsupport::HeadlessTest {};

// The marker sits two levels below the root and the other component on the root, so both searches
// have to go past the middle object, which has neither.
TEST_F(ObjectQueryTest, ComponentsAreFoundInSelfChildrenAndParents) {
    auto& root = world().CreateObject("root");
    auto& mid = world().CreateObject("mid", &root.transform());
    auto& leaf = world().CreateObject("leaf", &mid.transform());
    auto& leafMarker = leaf.AddComponent<Marker>();
    auto& rootOther = root.AddComponent<Other>();

    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &leafMarker);
    EXPECT_EQ(leaf.GetComponentInParent<Other>(), &rootOther);
    // The plain lookup stays on the object itself; the marker further down does not count.
    EXPECT_EQ(root.GetComponent<Marker>(), nullptr);
    // The leaf is not switched off itself. It counts as inactive through its parent, which hides
    // it from the searches below unless inactive objects are asked for.
    mid.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr) << "inactive ones are skipped";
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &leafMarker);
    EXPECT_EQ(world().FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(world().FindObjectOfType<Marker>(true), &leafMarker);
    EXPECT_EQ(world().Find("leaf"), nullptr);
    mid.SetActive(true);
    EXPECT_EQ(world().Find("leaf"), &leaf);
    EXPECT_EQ(root.transform().Find("mid"), &mid.transform());
}

// Layers 32 and -1 are out of range. A refused call changes nothing, so the 9 set before stays
// instead of being clamped or reset.
TEST_F(ObjectQueryTest, LayersAndTags) {
    auto& go = world().CreateObject("a");
    go.SetLayer(9);
    go.SetLayer(32);  // refused
    go.SetLayer(-1);  // refused
    EXPECT_EQ(go.layer(), 9);
    go.SetTag("Player");
    EXPECT_TRUE(go.CompareTag("Player"));
    EXPECT_EQ(world().FindWithTag("Player"), &go);
}

// A template is a function that builds the object, not a stored object to clone. Instantiate runs
// it again per call, so the two results share no components, and it attaches the returned root to
// the given parent.
TEST_F(ObjectQueryTest, InstantiateBuildsAFreshCopyUnderTheParent) {
    engine::ObjectTemplate tmpl = [](engine::World& w) -> engine::GameObject& {
        auto& go = w.CreateObject("pf_thing");
        go.AddComponent<Marker>();
        w.CreateObject("child", &go.transform());
        return go;
    };
    auto& parent = world().CreateObject("parent");
    auto& a = world().Instantiate(tmpl, &parent.transform());
    auto& b = world().Instantiate(tmpl);
    EXPECT_NE(&a, &b);
    EXPECT_EQ(a.transform().parent(), &parent.transform());
    EXPECT_EQ(b.transform().parent(), nullptr);
    // The template's own child comes along beneath the copy.
    EXPECT_EQ(a.transform().childCount(), 1u);
    EXPECT_NE(a.GetComponent<Marker>(), b.GetComponent<Marker>());
}

// b already hangs under a, so putting a under b would close a loop that no walk up the parents
// could leave. The refusal leaves both links as they were.
TEST_F(ObjectQueryTest, ReparentingIsRefusedWhenItWouldMakeACycle) {
    auto& a = world().CreateObject("a");
    auto& b = world().CreateObject("b", &a.transform());
    a.transform().SetParent(&b.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(b.transform().parent(), &a.transform());
}

}  // namespace
