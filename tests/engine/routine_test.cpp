// Routine timing in scaled and real time, under time scales 1, 0 and 0.015.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "tests/support/headless.h"

namespace {

using engine::Routine;
using engine::Time;
using testsupport::HeadlessTest;

// Each routine here writes the frame number, or a label, into a vector as it passes a point, and
// the tests compare those records with the frames they ran. A routine is started on a host
// component, runs at once up to its first wait, and goes on only while the engine steps. The
// expected numbers rest on a simulated rate of 60 frames per second, so no test waits for real
// time to pass. The vectors are handed over by pointer and must outlive the routines that write to
// them.
struct Host : engine::Component {};

class RoutineTest : public HeadlessTest {
  protected:
    // The host is created on first use, and later calls in the same test return the same
    // component, so routines started through it share one owner.
    Host& host() {
        if (!host_) host_ = &world().CreateObject("host").AddComponent<Host>();
        return *host_;
    }
    Host* host_ = nullptr;
    std::vector<int64_t> frames;  // frame numbers at which a routine step ran
    std::vector<float> times;
};

// Leaves one entry before the wait and one after it, so their difference is the length of the wait
// in frames.
Routine WaitScaled(float seconds, std::vector<int64_t>* frames) {
    frames->push_back(Time::frameCount());
    co_await engine::WaitForSeconds(seconds);
    frames->push_back(Time::frameCount());
}

// Records like WaitScaled, but waits on the clock that ignores the time scale.
Routine WaitReal(float seconds, std::vector<int64_t>* frames) {
    frames->push_back(Time::frameCount());
    co_await engine::WaitForSecondsRealtime(seconds);
    frames->push_back(Time::frameCount());
}

struct TimingCase {
    float timeScale;
    bool realTime;
    float seconds;
    int framesToRun;
    int expectedFrameDelta;  // -1: must not resume
};

class RoutineTimingTest : public RoutineTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(RoutineTimingTest, ResumesAfterTheExpectedNumberOfFrames) {
    const TimingCase c = GetParam();
    eng().Step();  // frame 1
    Time::SetTimeScale(c.timeScale);
    // The start is recorded in the current frame, which is why the delta is taken from frames[0]
    // and not from a fixed number.
    host().StartRoutine(c.realTime ? WaitReal(c.seconds, &frames) : WaitScaled(c.seconds, &frames));
    ASSERT_EQ(frames.size(), 1u) << "runs at once up to its first wait";
    eng().RunFrames(c.framesToRun);
    if (c.expectedFrameDelta < 0) {
        // The routine is still waiting after all the frames, so only the entry from its start
        // exists.
        EXPECT_EQ(frames.size(), 1u);
    } else {
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[1] - frames[0], c.expectedFrameDelta);
    }
}

// Each case that should resume runs more frames than it needs, such as 30 for an expected 15, so a
// late resume shows up as a wrong delta and not just as a missing entry.
INSTANTIATE_TEST_SUITE_P(
    Scales, RoutineTimingTest,
    ::testing::Values(
        // 0.25 s at 60 fps: 15 frames of scaled time.
        TimingCase{1.f, false, 0.25f, 30, 15},
        // Time scale 0: scaled waits never end, real-time waits do.
        TimingCase{0.f, false, 0.25f, 120, -1}, TimingCase{0.f, true, 0.25f, 30, 15},
        // Slow motion 0.015: 0.6 s real time is 36 frames; 0.009 s scaled is the same span.
        TimingCase{0.015f, true, 0.6f, 60, 36}, TimingCase{0.015f, false, 0.009f, 60, 36},
        // Zero seconds still waits one frame.
        TimingCase{1.f, false, 0.f, 5, 1}),
    [](const ::testing::TestParamInfo<TimingCase>& info) {
        const TimingCase& c = info.param;
        // Test names may hold only letters, digits and underscores here, so fractions are written
        // in thousandths: scale 0 with 0.25 s in real time becomes Real_scale0_ms250. Names must
        // also be unique within the suite.
        return std::string(c.realTime ? "Real" : "Scaled") + "_scale" +
               std::to_string(static_cast<int>(c.timeScale * 1000)) + "_ms" +
               std::to_string(static_cast<int>(c.seconds * 1000));
    });

// Never returns by itself, so it ends only when its host or the test stops it.
Routine Counter(std::vector<int64_t>* frames) {
    for (;;) {
        frames->push_back(Time::frameCount());
        co_await engine::NextFrame();
    }
}

TEST_F(RoutineTest, NextFrameRunsOncePerFrameAndStopsOnDeactivate) {
    host().StartRoutine(Counter(&frames));
    eng().RunFrames(3);
    // One entry comes from the start and one from each of the three frames.
    EXPECT_EQ(frames.size(), 4u);
    host().gameObject().SetActive(false);
    eng().RunFrames(3);
    EXPECT_EQ(frames.size(), 4u);
    host().gameObject().SetActive(true);
    eng().RunFrames(3);
    EXPECT_EQ(frames.size(), 4u) << "a stopped routine does not come back on re-activation";
}

// Only deactivating the whole object stops routines; a disabled component still gets its entry at
// the start and in both frames.
TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutinesRunning) {
    host().StartRoutine(Counter(&frames));
    host().SetEnabled(false);
    eng().RunFrames(2);
    EXPECT_EQ(frames.size(), 3u);
}

TEST_F(RoutineTest, StopRoutineAndStopAll) {
    auto id = host().StartRoutine(Counter(&frames));
    std::vector<int64_t> other;
    host().StartRoutine(Counter(&other));
    eng().Step();
    host().StopRoutine(id);
    eng().RunFrames(2);
    // The stopped routine keeps its start and one step, while the other goes on to 1 + 1 + 2 = 4
    // entries.
    EXPECT_EQ(frames.size(), 2u);
    EXPECT_EQ(other.size(), 4u);
    host().StopAllRoutines();
    eng().RunFrames(2);
    EXPECT_EQ(other.size(), 4u);
}

TEST_F(RoutineTest, DestroyStopsRoutines) {
    host().StartRoutine(Counter(&frames));
    world().Destroy(host().gameObject());
    eng().RunFrames(3);
    // The bound allows one more step after the start, so the test does not fix whether destruction
    // takes effect at once or later in the frame.
    EXPECT_LE(frames.size(), 2u);
    const size_t n = frames.size();
    eng().RunFrames(3);
    EXPECT_EQ(frames.size(), n);
}

// The condition holds a copy of the pointer, so the flag itself must live until the wait ends.
Routine Until(bool* flag, std::vector<int64_t>* frames) {
    co_await engine::WaitUntil([flag] { return *flag; });
    frames->push_back(Time::frameCount());
}

TEST_F(RoutineTest, WaitUntilChecksEachFrame) {
    bool flag = false;
    host().StartRoutine(Until(&flag, &frames));
    eng().RunFrames(5);
    EXPECT_TRUE(frames.empty());
    // The flag changes between frames, so the routine can notice it only in the next step.
    flag = true;
    eng().Step();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], Time::frameCount());
}

struct Phase : engine::Component {
    std::vector<std::string>* out;
    explicit Phase(std::vector<std::string>* o) : out(o) {}
    void LateUpdate() override { out->push_back("LateUpdate"); }
};

Routine EndOfFrame(std::vector<std::string>* out) {
    co_await engine::WaitForEndOfFrame();
    out->push_back("EndOfFrame");
}

TEST_F(RoutineTest, EndOfFrameRunsAfterLateUpdateOfTheSameFrame) {
    std::vector<std::string> order;
    world().CreateObject("p").AddComponent<Phase>(&order);
    eng().Step();
    // Drops what the first frame recorded, so the list holds just the frame in which the routine
    // waits.
    order.clear();
    host().StartRoutine(EndOfFrame(&order));
    eng().Step();
    EXPECT_EQ(order, (std::vector<std::string>{"LateUpdate", "EndOfFrame"}));
}

Routine Child(std::vector<int64_t>* frames) {
    co_await engine::WaitForSeconds(0.1f);
    frames->push_back(Time::frameCount());
}

// Awaiting another routine suspends this one until the child has finished. The entries therefore
// alternate: parent, child, parent, child.
Routine Parent(std::vector<int64_t>* frames) {
    frames->push_back(Time::frameCount());
    co_await Child(frames);
    frames->push_back(Time::frameCount());
    co_await Child(frames);
}

TEST_F(RoutineTest, NestedRoutinesRunToCompletionInOrder) {
    host().StartRoutine(Parent(&frames));
    eng().RunFrames(20);
    ASSERT_EQ(frames.size(), 4u);
    // The child waits 0.1 s, which is 6 frames at 60 fps, so both children end well within the 20
    // frames run.
    EXPECT_EQ(frames[1] - frames[0], 6);
    EXPECT_EQ(frames[2], frames[1]) << "parent continues in the frame the child ends";
    EXPECT_EQ(frames[3] - frames[2], 6);
}

}  // namespace
