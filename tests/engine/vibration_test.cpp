// Vibration requests: recorded headless, handed to the device backend when there is one.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/time.h"
#include "engine/haptics/vibration.h"
#include "tests/support/headless.h"
#include "tests/support/log_capture.h"

namespace {

using engine::HapticsSystem;
using engine::Vibration;

// Makes requests through the static Vibration calls and reads them back from the record kept by
// the current HapticsSystem. The first three tests use the system that the headless engine starts
// with, whose backend is named "null". The last one restarts the engine without a system, then
// adds one around a fake backend to see what reaches a device.
class VibrationTest : public testsupport::HeadlessTest {};

TEST_F(VibrationTest, HeadlessRecordsRequestsWithoutReachingADevice) {
    ASSERT_NE(HapticsSystem::Current(), nullptr);
    EXPECT_STREQ(HapticsSystem::Current()->backendName(), "null");
    eng().RunFrames(3);
    EXPECT_TRUE(Vibration::Vibrate(250, 50));
    eng().Step();
    EXPECT_TRUE(Vibration::Vibrate(100, 30));
    ASSERT_EQ(Vibration::requests().size(), 2u);
    EXPECT_EQ(Vibration::requests()[0].milliseconds, 250);
    EXPECT_EQ(Vibration::requests()[0].amplitude, 50);
    // One Step separates the two calls, so the first stamp is one frame behind the current count.
    EXPECT_EQ(Vibration::requests()[0].frame, engine::Time::frameCount() - 1);
    EXPECT_EQ(Vibration::requests()[1].frame, engine::Time::frameCount());
    for (const auto& r : Vibration::requests()) EXPECT_FALSE(r.delivered);
}

TEST_F(VibrationTest, BadLengthIsRefusedAndAmplitudeClamped) {
    // Amplitude is forced into 1 to 255 with a warning: 300 is recorded as 255, -4 as 1. A length
    // of 0 or less is refused, so recordedAmplitude goes unread in those rows.
    const struct {
        int ms;
        int amplitude;
        bool accepted;
        int recordedAmplitude;
        bool warns;
    } cases[] = {
        {100, 1, true, 1, false}, {100, 255, true, 255, false}, {1, 128, true, 128, false},
        {100, 0, true, 1, true},  {100, 300, true, 255, true},  {100, -4, true, 1, true},
        {0, 50, false, 0, true},  {-20, 50, false, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ms << " ms at " << c.amplitude);
        testsupport::LogCapture log;
        // Without this, an earlier row's request would still sit at index 0.
        HapticsSystem::Current()->ClearRequests();
        EXPECT_EQ(Vibration::Vibrate(c.ms, c.amplitude), c.accepted);
        EXPECT_EQ(!log.lines().empty(), c.warns);
        ASSERT_EQ(Vibration::requests().size(), c.accepted ? 1u : 0u);
        if (c.accepted) {
            EXPECT_EQ(Vibration::requests()[0].milliseconds, c.ms);
            EXPECT_EQ(Vibration::requests()[0].amplitude, c.recordedAmplitude);
        }
    }
}

TEST_F(VibrationTest, OldRequestsAreForgottenPastTheCapacity) {
    for (size_t i = 0; i < HapticsSystem::kRequestCapacity + 5; ++i)
        Vibration::Vibrate(static_cast<int>(i) + 1, 50);
    ASSERT_EQ(Vibration::requests().size(), HapticsSystem::kRequestCapacity);
    // Lengths run from 1 to capacity + 5, so the five oldest, 1 to 5, are dropped.
    EXPECT_EQ(Vibration::requests().front().milliseconds, 6);
}

struct FakeRumble final : engine::HapticsBackend {
    // Shared because the backend is moved into the HapticsSystem, while the test must still read
    // the calls.
    std::shared_ptr<std::vector<std::pair<int, int>>> calls =
        std::make_shared<std::vector<std::pair<int, int>>>();
    bool connected = true;
    const char* name() const override { return "fake"; }
    bool Rumble(int ms, int amplitude) override {
        calls->emplace_back(ms, amplitude);
        return connected;
    }
};

TEST_F(VibrationTest, DeviceBackendGetsEachAcceptedRequest) {
    engine::EngineConfig config;
    config.installPlatform = false;
    StartEngine(config);
    EXPECT_TRUE(Vibration::requests().empty());
    {
        testsupport::LogCapture log;
        EXPECT_FALSE(Vibration::Vibrate(100, 50)) << "no haptics system installed";
        EXPECT_TRUE(log.Contains("haptics"));
    }

    auto backend = std::make_unique<FakeRumble>();
    // Take this copy before the move below leaves backend null.
    auto calls = backend->calls;
    eng().AddSubsystem(std::make_unique<HapticsSystem>(std::move(backend)));
    Vibration::Vibrate(350, 50);
    Vibration::Vibrate(0, 50);  // refused before the device
    ASSERT_EQ(calls->size(), 1u);
    EXPECT_EQ((*calls)[0], std::make_pair(350, 50));
    ASSERT_EQ(Vibration::requests().size(), 1u);
    EXPECT_TRUE(Vibration::requests()[0].delivered);
}

}  // namespace
