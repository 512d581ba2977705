// Animator state machines driven through the real frame loop.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "tests/support/headless.h"
#include "tests/support/log_capture.h"

namespace {

using engine::AnimationClip;
using engine::AnimationClipPtr;
using engine::AnimationEvent;
using engine::Animator;
using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::AnimatorParameterType;
using engine::AnimatorTransition;

// The empty fourth argument is the pose function: these clips carry time and events but move
// nothing.
AnimationClipPtr Clip(std::string name, float duration, bool loop,
                      std::vector<AnimationEvent> events = {}) {
    return AnimationClip::Make(std::move(name), duration, loop, {}, std::move(events));
}

// Idle <-> Run on the bool "IsRunning"; any state -> Attack on the trigger "Attack" while
// "CanAttack"; Attack -> Idle at its end.
std::shared_ptr<AnimatorController> FighterController() {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle", Clip("idle", 1.f, true));
    c->AddState("Run", Clip("run", 0.5f, true));
    // Clip names differ from state names on purpose: override slots go by the clip's name, states
    // by their own.
    c->AddState("Attack", Clip("player_attack", 0.3f, false, {{0.1f, "Hit", {}}}));
    c->AddParameter("IsRunning", AnimatorParameterType::Bool);
    // The default is given as a number for every type; for a bool, 1 means true, so attacks are
    // allowed from the start.
    c->AddParameter("CanAttack", AnimatorParameterType::Bool, 1.f);
    c->AddParameter("Attack", AnimatorParameterType::Trigger);
    c->AddParameter("Power", AnimatorParameterType::Float, 0.5f);
    c->AddParameter("Combo", AnimatorParameterType::Int, 2.f);
    c->AddTransition({"Idle", "Run", {{AnimatorConditionMode::If, "IsRunning"}}});
    c->AddTransition({"Run", "Idle", {{AnimatorConditionMode::IfNot, "IsRunning"}}});
    // An empty source name stands for any state. Both conditions must hold at once, so a trigger
    // set while CanAttack is false goes on waiting.
    c->AddTransition(
        {"",
         "Attack",
         {{AnimatorConditionMode::If, "Attack"}, {AnimatorConditionMode::If, "CanAttack"}}});
    // No conditions, only an exit time of 1, meaning one full pass of the clip. Without the exit
    // time the transition would be always true, which AddTransition refuses.
    c->AddTransition({"Attack", "Idle", {}, true, 1.f});
    return c;
}

class AnimatorTest : public testsupport::HeadlessTest {
  protected:
    // Puts an animator on an object named "model" and records its events in fired. The recorder
    // subscribes before any frame runs, so even an event at time 0 is caught.
    Animator& MakeAnimator(engine::AnimatorControllerPtr controller) {
        auto& animator =
            world().CreateObject("model").AddComponent<Animator>(std::move(controller));
        animator.onAnimationEvent.Subscribe([this](const std::string& e) { fired.push_back(e); });
        return animator;
    }
    // Starts the engine again with a fixed frame step. Call it before MakeAnimator, since the
    // animator must live in the new engine's world. A controller may be built earlier, as it
    // belongs to no world.
    void Restart(float frameTime) {
        engine::EngineConfig config;
        config.headlessFrameTime = frameTime;
        StartEngine(config);
    }
    // Event names in the order they fired. Restart does not empty it, so tests that loop over
    // cases clear it themselves.
    std::vector<std::string> fired;
};

TEST_F(AnimatorTest, BoolParameterDrivesTransitions) {
    Animator& a = MakeAnimator(FighterController());
    EXPECT_EQ(a.GetCurrentStateName(), "Idle");
    const struct {
        bool running;
        // The state expected after a single frame. The repeated true checks that a condition that
        // still holds does not move the animator out of Run.
        const char* state;
    } steps[] = {{false, "Idle"}, {true, "Run"}, {true, "Run"}, {false, "Idle"}, {true, "Run"}};
    for (const auto& s : steps) {
        a.SetBool("IsRunning", s.running);
        eng().Step();
        EXPECT_EQ(a.GetCurrentStateName(), s.state) << "IsRunning " << s.running;
        EXPECT_EQ(a.GetBool("IsRunning"), s.running);
    }
    // The hash names the same parameter and state.
    a.SetBool(Animator::StringToHash("IsRunning"), false);
    eng().Step();
    EXPECT_EQ(a.currentStateHash(), Animator::StringToHash("Idle"));
}

TEST_F(AnimatorTest, TriggerWaitsUntilItFiresATransitionAndIsConsumedOnce) {
    Animator& a = MakeAnimator(FighterController());
    a.SetBool("CanAttack", false);
    a.SetTrigger("Attack");
    // Several frames pass with the trigger set but blocked; it must survive them and fire as soon
    // as CanAttack turns true.
    eng().RunFrames(5);
    EXPECT_EQ(a.GetCurrentStateName(), "Idle") << "blocked by CanAttack";

    a.SetBool("CanAttack", true);
    eng().Step();
    EXPECT_EQ(a.GetCurrentStateName(), "Attack");
    // Starts at 1 for the entry just seen. The loop adds only changes from another state into
    // Attack, so staying in Attack for many frames is not counted again.
    int attacks = 1;
    for (int i = 0; i < 120; ++i) {
        const bool wasAttack = a.IsInState("Attack");
        eng().Step();
        if (!wasAttack && a.IsInState("Attack")) ++attacks;
    }
    EXPECT_EQ(attacks, 1) << "the trigger re-entered Attack";
    EXPECT_EQ(a.GetCurrentStateName(), "Idle") << "left at the end of the clip";
    // The blocked frames and the two seconds after them gave one event in all, from the one pass
    // through Attack.
    EXPECT_EQ(fired, std::vector<std::string>{"Hit"});

    a.SetTrigger("Attack");
    // Cleared before a frame could use it, so the step below finds no trigger although CanAttack
    // is still true.
    a.ResetTrigger("Attack");
    eng().Step();
    EXPECT_EQ(a.GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, OneShotEventsFireOnceInOrderWhateverTheFrameStep) {
    // The steps run from many per event gap to coarse ones: at 0.3333 the first step passes start,
    // a and b together, and the second overshoots the 0.5 s clip yet must still fire the event at
    // its very end.
    for (float frameTime : {1.f / 60.f, 0.1f, 0.25f, 0.3333f}) {
        SCOPED_TRACE(frameTime);
        Restart(frameTime);
        fired.clear();
        auto c = std::make_shared<AnimatorController>();
        // The events are given out of time order; they must fire by time. The event at 0 must not
        // be lost to a first step that starts exactly on it.
        c->AddState(
            "Cast",
            Clip("cast", 0.5f, false,
                 {{0.5f, "end", {}}, {0.f, "start", {}}, {0.1f, "a", {}}, {0.25f, "b", {}}}));
        MakeAnimator(c);
        // Four times the clip's length, so an event that repeated after the end would show up as
        // an extra entry.
        eng().RunSeconds(2.f);
        EXPECT_EQ(fired, (std::vector<std::string>{"start", "a", "b", "end"}));
    }
}

TEST_F(AnimatorTest, LoopingEventsFireOncePerLoop) {
    const struct {
        float length;
        float eventAt;
        float frameTime;
        int frames;
    } cases[] = {
        {0.2f, 0.05f, 1.f / 60.f, 100},
        {0.2f, 0.05f, 0.1f, 17},
        {0.2f, 0.15f, 0.3f, 9},     // some steps cross a loop end
        {0.1f, 0.03f, 0.3333f, 7},  // every step passes three loops or more
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " s clip, step " << c.frameTime);
        Restart(c.frameTime);
        fired.clear();
        auto ctl = std::make_shared<AnimatorController>();
        ctl->AddState("Walk", Clip("walk", c.length, true, {{c.eventAt, "step", {}}}));
        MakeAnimator(ctl);
        eng().RunFrames(c.frames);
        // The engine's own clock is used rather than frames times step, so the expected count
        // rests on the time that really passed.
        const double animated = engine::Time::timeAsDouble();
        // The first event comes at eventAt and one more each clip length later, hence the + 1. For
        // the last case, 7 steps of 0.3333 reach 2.3331 s: (2.3331 - 0.03) / 0.1 is 23.03, so 24
        // events, over three for each frame.
        const int loopsReached =
            static_cast<int>(std::floor((animated - c.eventAt) / c.length)) + 1;
        EXPECT_EQ(static_cast<int>(fired.size()), loopsReached);
    }
}

TEST_F(AnimatorTest, SpeedAndTimeScaleControlPlayback) {
    const struct {
        const char* what;
        float speed;
        float timeScale;
        Animator::UpdateMode mode;
        float expectedRate;  // clip seconds per real second
    } cases[] = {
        {"normal", 1.f, 1.f, Animator::UpdateMode::Normal, 1.f},
        {"double speed", 2.f, 1.f, Animator::UpdateMode::Normal, 2.f},
        {"speed 0 freezes", 0.f, 1.f, Animator::UpdateMode::Normal, 0.f},
        {"time scale 0 freezes", 1.f, 0.f, Animator::UpdateMode::Normal, 0.f},
        {"half time scale", 1.f, 0.5f, Animator::UpdateMode::Normal, 0.5f},
        {"unscaled ignores time scale", 1.f, 0.f, Animator::UpdateMode::UnscaledTime, 1.f},
    };
    const int frames = 30;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart(1.f / 60.f);
        fired.clear();
        auto ctl = std::make_shared<AnimatorController>();
        // Ten seconds is far longer than any case plays, so the end of the clip never cuts the
        // measured time short.
        ctl->AddState("A", Clip("a", 10.f, false, {{0.2f, "tick", {}}}));
        Animator& a = MakeAnimator(ctl);
        a.SetSpeed(c.speed);
        a.SetUpdateMode(c.mode);
        engine::Time::SetTimeScale(c.timeScale);
        eng().RunFrames(frames);
        // 30 frames at 1/60 are half a second: 1 clip second at double speed, 0.25 at half time
        // scale. Each moving case thus passes the tick at 0.2.
        const float clipSeconds = frames * (1.f / 60.f) * c.expectedRate;
        // Frozen cases are compared exactly, without a tolerance: not even a tiny step may be
        // added.
        if (c.expectedRate == 0.f) {
            EXPECT_EQ(a.normalizedTime(), 0.f);
            EXPECT_TRUE(fired.empty());
        } else {
            // normalizedTime is a share of the clip, so times its 10 s length it gives clip
            // seconds.
            EXPECT_NEAR(a.normalizedTime() * 10.f, clipSeconds, 1e-4f);
            EXPECT_EQ(fired.size(), clipSeconds >= 0.2f ? 1u : 0u);
        }
    }
}

// A refused speed becomes 0, which stops the clip, and logs one warning. NaN needs its own case
// because every ordering comparison with it is false, so a plain test for less than zero would let
// it through.
TEST_F(AnimatorTest, NegativeSpeedIsRefused) {
    testsupport::LogCapture log;
    Animator& a = MakeAnimator(FighterController());
    a.SetSpeed(-1.f);
    EXPECT_EQ(a.speed(), 0.f);
    a.SetSpeed(std::nanf(""));
    EXPECT_EQ(a.speed(), 0.f);
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(AnimatorTest, OverrideSlotSwapsTheClipAtRunTime) {
    auto ctl = std::make_shared<AnimatorController>();
    ctl->AddState("Idle", Clip("idle", 1.f, true));
    ctl->AddState("Skill", Clip("player_skill", 0.5f, false, {{0.1f, "BaseFire", {}}}));
    Animator& a = MakeAnimator(ctl);
    // The layer is tied to the controller it is built from; the animator takes it only if that is
    // its own controller, as the refusal at the end shows.
    auto layer = std::make_shared<engine::AnimatorOverride>(ctl);
    ASSERT_TRUE(a.SetOverride(layer));

    // The pose function gets the share of the clip played, not seconds: at the end of this 0.4 s
    // clip x is expected to be 1, not 0.4.
    auto fireball = AnimationClip::Make("fireball", 0.4f, false,
                                        [](float t, engine::Transform& root) {
                                            root.SetLocalPosition({t, 0.f, 0.f});
                                        },
                                        {{0.2f, "FireSkill", {}}, {0.4f, "SkillEnd", {}}});
    // The slot is named after the base clip, "player_skill", not after the state "Skill" that
    // plays it.
    ASSERT_TRUE(layer->Set("player_skill", fireball));
    a.Play("Skill");
    // Play takes effect at once, before any frame, and already picks the replacement clip.
    EXPECT_EQ(a.currentClip(), fireball.get());
    eng().RunSeconds(0.5f);
    EXPECT_EQ(fired, (std::vector<std::string>{"FireSkill", "SkillEnd"}));
    EXPECT_FLOAT_EQ(a.transform().localPosition().x, 1.f) << "posed at the clip's end";

    layer->Set("player_skill", nullptr);  // back to the state's own clip
    fired.clear();
    // The explicit 0 is needed: Skill has no way out and is still current, so a plain Play would
    // leave it at its end and BaseFire would never fire.
    a.Play("Skill", 0.f);
    eng().RunSeconds(0.5f);
    EXPECT_EQ(fired, std::vector<std::string>{"BaseFire"});

    // Started only here, so the count covers just the unknown slot and the foreign layer; after
    // both refusals the first layer must still be in place.
    testsupport::LogCapture log;
    EXPECT_FALSE(layer->Set("no_such_slot", fireball));
    auto foreign = std::make_shared<engine::AnimatorOverride>(FighterController());
    EXPECT_FALSE(a.SetOverride(foreign));
    EXPECT_EQ(a.overrides(), layer.get());
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(AnimatorTest, PlayRestartsOnlyWhenAskedAndUnknownStatesAreRefused) {
    Animator& a = MakeAnimator(FighterController());
    eng().RunFrames(30);
    const float before = a.normalizedTime();
    EXPECT_GT(before, 0.f);
    a.Play("Idle");
    // Compared exactly: a Play without a time on the current state must not touch the clock at
    // all.
    EXPECT_EQ(a.normalizedTime(), before) << "already current: keeps playing";
    a.Play("Idle", 0.f);
    EXPECT_EQ(a.normalizedTime(), 0.f);
    a.Play("Idle", 0.25f);
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.25f);

    // An unknown state is refused by name and by hash alike, one warning each. State and time must
    // stay as they were, even though the second call asks for time 0. The warnings name both the
    // state and the object, so a bad call can be traced.
    testsupport::LogCapture log;
    a.Play("Fly");
    a.Play(Animator::StringToHash("Fly"), 0.f);
    EXPECT_EQ(a.GetCurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.25f);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.Contains("\"Fly\""));
    EXPECT_TRUE(log.Contains("model"));
}

TEST_F(AnimatorTest, ParameterMisuseWarnsAndChangesNothing) {
    Animator& a = MakeAnimator(FighterController());
    EXPECT_FLOAT_EQ(a.GetFloat("Power"), 0.5f);
    EXPECT_EQ(a.GetInteger("Combo"), 2);
    EXPECT_TRUE(a.GetBool("CanAttack"));
    // Begins after the three correct reads. The five calls below each log one warning: one unknown
    // name, three setters of the wrong type and one getter of the wrong type.
    testsupport::LogCapture log;
    a.SetBool("Missing", true);
    a.SetFloat("IsRunning", 1.f);  // a bool
    a.SetInteger("Power", 3);      // a float
    a.SetTrigger("IsRunning");
    EXPECT_FALSE(a.GetBool("Attack"));  // a trigger
    EXPECT_EQ(log.lines().size(), 5u);
    EXPECT_FALSE(a.GetBool("IsRunning"));
    EXPECT_FLOAT_EQ(a.GetFloat("Power"), 0.5f);
    // A frame runs to prove that nothing slipped through: had IsRunning become true, the animator
    // would now be in Run.
    eng().Step();
    EXPECT_EQ(a.GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, NumericConditionsCompareAgainstTheirThreshold) {
    auto ctl = std::make_shared<AnimatorController>();
    ctl->AddState("Low", Clip("low", 1.f, true));
    ctl->AddState("High", Clip("high", 1.f, true));
    ctl->AddParameter("Speed", AnimatorParameterType::Float);
    ctl->AddParameter("Level", AnimatorParameterType::Int);
    // Conditions inside one transition must all hold, while separate transitions between the same
    // two states are alternatives: going up takes speed and level, but either one alone brings it
    // down.
    ctl->AddTransition({"Low",
                        "High",
                        {{AnimatorConditionMode::Greater, "Speed", 0.5f},
                         {AnimatorConditionMode::NotEqual, "Level", 0.f}}});
    ctl->AddTransition({"High", "Low", {{AnimatorConditionMode::Less, "Speed", 0.5f}}});
    ctl->AddTransition({"High", "Low", {{AnimatorConditionMode::Equals, "Level", 0.f}}});
    Animator& a = MakeAnimator(ctl);
    const struct {
        float speed;
        int level;
        const char* state;
    } steps[] = {{0.6f, 0, "Low"}, {0.6f, 1, "High"}, {0.5f, 1, "High"},
                 {0.4f, 1, "Low"}, {0.9f, 2, "High"}, {0.9f, 0, "Low"}};
    for (const auto& s : steps) {
        a.SetFloat("Speed", s.speed);
        a.SetInteger("Level", s.level);
        eng().Step();
        EXPECT_EQ(a.GetCurrentStateName(), s.state) << s.speed << " / " << s.level;
    }
}

TEST_F(AnimatorTest, EventHandlerThatSwitchesStateStopsTheOldClipsEvents) {
    Animator* seen = nullptr;
    auto ctl = std::make_shared<AnimatorController>();
    // The first event carries its own handler, which receives the animator; it must still reach
    // onAnimationEvent too, as the recorded list shows.
    ctl->AddState("Combo", Clip("combo", 1.f, false,
                                {{0.1f, "first", [&](Animator& an) { seen = &an; }},
                                 {0.2f, "second", {}},
                                 {0.3f, "third", {}}}));
    ctl->AddState("Idle", Clip("idle", 1.f, true));
    Restart(0.5f);  // one step passes all three events
    Animator& a = MakeAnimator(ctl);
    // Subscribed after the recorder, and switches state while the step is still handing out
    // events. "second" is recorded, but "third" belongs to the clip just left and must be dropped,
    // although the same step passed its time.
    a.onAnimationEvent.Subscribe([&](const std::string& e) {
        if (e == "second") a.Play("Idle");
    });
    eng().Step();
    EXPECT_EQ(seen, &a);
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(a.GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, FrozenAnimatorLeavesThePoseToOthers) {
    int samples = 0;
    auto ctl = std::make_shared<AnimatorController>();
    // Counts its calls as well as posing, so the test can tell "not sampled" from "sampled with
    // the same value".
    ctl->AddState("Bob", AnimationClip::Make("bob", 1.f, true, [&](float t, engine::Transform& r) {
                      ++samples;
                      r.SetLocalPosition({0.f, t, 0.f});
                  }));
    Animator& a = MakeAnimator(ctl);
    eng().RunFrames(3);
    EXPECT_EQ(samples, 3);
    EXPECT_NEAR(a.transform().localPosition().y, 3.f / 60.f, 1e-5f);
    a.SetSpeed(0.f);
    a.transform().SetLocalPosition({0.f, 0.f, 0.f});  // a hit stop resets the model
    eng().RunFrames(3);
    // At speed 0 the pose function must not run at all. Sampling the frozen time again would put y
    // back to 3/60 = 0.05 and overwrite the reset.
    EXPECT_EQ(samples, 3);
    EXPECT_EQ(a.transform().localPosition().y, 0.f);
}

TEST(AnimatorSetupTest, BadDefinitionsAreRefusedWithAWarning) {
    testsupport::LogCapture log;
    // A negative length becomes 0 and the loop is dropped with it; event times are held within the
    // clip, so 5 and -1 both end up at 0.
    auto clip = AnimationClip::Make("x", -1.f, true, {}, {{5.f, "late", {}}, {-1.f, "early", {}}});
    EXPECT_EQ(clip->duration, 0.f);
    EXPECT_FALSE(clip->loop);
    ASSERT_EQ(clip->events.size(), 2u);
    for (const auto& e : clip->events) EXPECT_EQ(e.time, 0.f);
    // Here the late event is pulled back from 5 to the clip's end at 1, and the list is sorted, so
    // "mid" comes first although it was given second.
    auto clamped = AnimationClip::Make("y", 1.f, false, {}, {{5.f, "late", {}}, {0.5f, "mid", {}}});
    EXPECT_EQ(clamped->events.front().name, "mid");
    EXPECT_EQ(clamped->events.back().time, 1.f);

    AnimatorController c;
    EXPECT_TRUE(c.AddState("A", Clip("a", 1.f, true)));
    // A state without a clip is allowed; its override slot then takes the state's name, as checked
    // at the end.
    EXPECT_TRUE(c.AddState("B", nullptr));
    EXPECT_TRUE(c.AddParameter("Flag", AnimatorParameterType::Bool));
    EXPECT_TRUE(c.AddParameter("Level", AnimatorParameterType::Int));
    // The broken clips above may have logged already, so later warnings are counted from here.
    const size_t before = log.lines().size();
    const struct {
        const char* what;
        AnimatorTransition t;
    } bad[] = {
        {"unknown target", {"A", "Nowhere", {{AnimatorConditionMode::If, "Flag"}}}},
        {"unknown source", {"Nowhere", "B", {{AnimatorConditionMode::If, "Flag"}}}},
        {"unknown parameter", {"A", "B", {{AnimatorConditionMode::If, "Nope"}}}},
        {"bool tested as number", {"A", "B", {{AnimatorConditionMode::Greater, "Flag", 1.f}}}},
        {"int tested as bool", {"A", "B", {{AnimatorConditionMode::If, "Level"}}}},
        {"always true", {"A", "B", {}}},
    };
    for (const auto& b : bad) EXPECT_FALSE(c.AddTransition(b.t)) << b.what;
    EXPECT_FALSE(c.AddState("A", nullptr));
    // A name already in use is refused even with another type, so the first definition stands.
    EXPECT_FALSE(c.AddParameter("Flag", AnimatorParameterType::Float));
    EXPECT_FALSE(c.SetDefaultState("Nowhere"));
    // One warning for each refusal: 6 transitions plus the repeated state, the repeated parameter
    // and the unknown default state make 9.
    EXPECT_EQ(log.lines().size() - before, std::size(bad) + 3);
    EXPECT_TRUE(c.transitions().empty());
    EXPECT_TRUE(c.HasSlot("a")) << "the slot is the clip's name";
    EXPECT_TRUE(c.HasSlot("B")) << "or the state's without a clip";
}

}  // namespace
