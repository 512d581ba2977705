// The frame-time readout: each part of the loop is timed into its own slot, and the
// summary's percentiles are nearest-rank.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/frame_times.h"
#include "engine/core/game_object.h"
#include "tests/support/headless.h"

namespace {

using engine::FramePart;

// Update takes the values 1 to 100, so a nearest-rank percentile equals its own rank: the 50th is
// 50 and the 99th is 99, with no averaging between neighbours. The 0th has no rank of its own and
// gives the smallest value, 1.
TEST(FrameTimeRecorderTest, PercentilesAreNearestRank) {
    engine::FrameTimeRecorder r;
    EXPECT_EQ(r.TotalPercentile(50.f), 0.f) << "no frames";
    for (int i = 1; i <= 100; ++i) {
        engine::FrameTimes t;
        t[FramePart::Update] = static_cast<float>(i);
        // A constant part shifts each total by one. Totals run from 2 to 101, so their 99th
        // percentile is 100, not 99.
        t[FramePart::Render] = 1.f;
        r.Add(t);
    }
    EXPECT_EQ(r.frames(), 100u);
    EXPECT_FLOAT_EQ(r.Percentile(FramePart::Update, 50.f), 50.f);
    EXPECT_FLOAT_EQ(r.Percentile(FramePart::Update, 99.f), 99.f);
    EXPECT_FLOAT_EQ(r.Percentile(FramePart::Update, 100.f), 100.f);
    EXPECT_FLOAT_EQ(r.Percentile(FramePart::Update, 0.f), 1.f);
    EXPECT_FLOAT_EQ(r.Percentile(FramePart::Render, 99.f), 1.f);
    EXPECT_FLOAT_EQ(r.TotalPercentile(99.f), 100.f);
    const std::string text = engine::FormatFrameStats(r);
    EXPECT_NE(text.find("over 100 frames"), std::string::npos) << text;
    // Pins the column widths as well as the numbers: the median first, then the 99th percentile,
    // with two decimals.
    EXPECT_NE(text.find("update     50.00   99.00"), std::string::npos) << text;
}

// Sleeps in Update: its time must land in the update slot, not elsewhere.
struct Slow : engine::Component {
    // sleep_for may oversleep but does not return early, so 3 ms is a firm lower bound for the
    // update slot.
    void Update() override { std::this_thread::sleep_for(std::chrono::milliseconds(3)); }
};

class FrameTimesTest : public testsupport::HeadlessTest {};

// The first frame runs before recording is on and must read 0. The four after it are timed and
// kept, so the recorder holds 4 frames, not 5.
TEST_F(FrameTimesTest, GameCodeCountsAsUpdateAndRecordingKeepsEveryFrame) {
    world().CreateObject("slow").AddComponent<Slow>();
    eng().Step();
    EXPECT_EQ(eng().lastFrameTimes().total(), 0.f) << "not timed while no one reads it";
    eng().RecordFrameTimes(true);
    eng().RunFrames(4);
    const engine::FrameTimes& t = eng().lastFrameTimes();
    EXPECT_GE(t[FramePart::Update], 3.f);
    // Under 3 ms in the other slots means the sleep was not charged to them. The limits leave room
    // for the real work done there.
    EXPECT_LT(t[FramePart::Ui], 3.f);
    EXPECT_LT(t[FramePart::Physics], 3.f);
    EXPECT_GE(t.total(), t[FramePart::Update]);
    ASSERT_NE(eng().frameTimeRecorder(), nullptr);
    EXPECT_EQ(eng().frameTimeRecorder()->frames(), 4u);
    EXPECT_NE(engine::FormatFrameTimes(t).find("update"), std::string::npos);
    eng().RecordFrameTimes(false);
    // Switching off drops the recorder, so the statistics have to be read before this call.
    EXPECT_EQ(eng().frameTimeRecorder(), nullptr);
}

// Timing and keeping are separate switches. Here the last frame can be read but no recorder
// exists, and once the switch is off again the next frame reads 0.
TEST_F(FrameTimesTest, WantedTimesAreMeasuredWithoutKeepingThem) {
    world().CreateObject("slow").AddComponent<Slow>();
    eng().SetFrameTimesWanted(true);
    eng().Step();
    EXPECT_GE(eng().lastFrameTimes()[FramePart::Update], 3.f);
    EXPECT_EQ(eng().frameTimeRecorder(), nullptr);
    eng().SetFrameTimesWanted(false);
    eng().Step();
    EXPECT_EQ(eng().lastFrameTimes().total(), 0.f);
}

}  // namespace
