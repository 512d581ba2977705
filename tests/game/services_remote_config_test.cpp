// Remote configuration: defaults, fetch from the published file, activation, readiness.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/storage/files.h"
#include "services/analytics/analytics_utils.h"
#include "services/platform/remote_config_sdk.h"
#include "services/remote_config/remote_config_value.h"
#include "tests/game/services_test_support.h"

namespace {

using servicestest::ServicesTest;
using vantro::analytics::AnalyticsUtils;
using vantro::analytics::RemoteConfigValue;

// Drives the remote configuration component through its start: defaults set, a fetch of the
// published JSON, activation, and static values that become ready. Publish writes the JSON that
// the fetch reads, StartUp installs settings and starts analytics, and the tests then compare the
// static members with the captured log. Publish has to come before the fetch, and Install after a
// Relaunch, since it steers the current run only. The log capture outlives a relaunch, so tests
// that loop over cases compare counts taken before and after.
class RemoteConfigTest : public ServicesTest {
  protected:
    void Publish(const std::string& text) {
        ASSERT_TRUE(engine::files::WriteTextAtomic(
            engine::files::DataPath(sdk::RemoteConfig::kPublishedFile), text));
    }
    // Starts analytics, which makes the component; runs long enough for any outcome.
    void StartUp(const sdk::ServiceSettings& settings = QuickSettings()) {
        Install(settings);
        AnalyticsUtils::Init();
        // The quick delays are 0.2 s for the analytics check and 0.3 s for the fetch, about 0.5 s
        // together, so four seconds leaves ample room.
        eng().RunSeconds(4.f);
    }
};

// Nothing is published here, which is how this test stands for a missing network.
TEST_F(RemoteConfigTest, WithoutNetworkItStaysNotReadyAndTheDefaultStands) {
    StartUp();
    ASSERT_NE(RemoteConfigValue::instance(), nullptr);
    EXPECT_TRUE(Logged("[remote config] set defaults"));
    EXPECT_TRUE(Logged("[remote config] Fetching data..."));
    EXPECT_FALSE(RemoteConfigValue::ready);
    EXPECT_FALSE(Logged("[remote config] Remote data loaded"));
    EXPECT_FALSE(Logged("[remote config] Ready"));
    EXPECT_EQ(RemoteConfigValue::default_interstitial_ad_timing, 4);
    EXPECT_EQ(RemoteConfigValue::instance()->defaults.at("interstitial_ad_timing"), 4);
    EXPECT_EQ(RemoteConfigValue::instance()->defaults.at("test_param"), 0);
}

TEST_F(RemoteConfigTest, PublishedValuesBecomeReadyAfterActivation) {
    Publish(R"({"interstitial_ad_timing": 2, "test_param": 7})");
    // Install and Init are called directly because StartUp's four seconds would run past the
    // moment between fetch and activation.
    Install();
    AnalyticsUtils::Init();
    ASSERT_TRUE(RunUntil([] { return RemoteConfigValue::instance() != nullptr; }));
    // Stops soon after the fetch is logged, while its 0.3 s delay still has to pass, so the next
    // check can see ready still false.
    ASSERT_TRUE(RunUntil([&] { return Logged("[remote config] Fetching data..."); }));
    EXPECT_FALSE(RemoteConfigValue::ready) << "not before the fetch is activated";
    ASSERT_TRUE(RunUntil([] { return RemoteConfigValue::ready; }, 3.f));
    EXPECT_EQ(RemoteConfigValue::interstitial_ad_timing, 2);
    EXPECT_EQ(RemoteConfigValue::test_param, 7);
    EXPECT_TRUE(LoggedLine("[remote config] interstitial_ad_timing ==========> 2"));
    EXPECT_TRUE(LoggedLine("[remote config] test_param ==========> 7"));
    EXPECT_TRUE(Logged("[remote config] Remote data loaded and ready (last fetch time "));
    EXPECT_TRUE(LoggedLine("[remote config] Ready"));
}

TEST_F(RemoteConfigTest, PublishedValueShapes) {
    struct Case {
        const char* published;
        int timing;
        bool warns;
    };
    // 4294967298 is 2^32 + 2, so its low 32 bits give 2. Text holding a whole number is accepted,
    // while other text and fractions warn and leave the default 4.
    const Case cases[] = {
        {R"({"interstitial_ad_timing": 4294967298})", 2, false},  // low 32 bits
        {R"({"interstitial_ad_timing": -1})", -1, false},
        {R"({"interstitial_ad_timing": "3"})", 3, false},
        {R"({"interstitial_ad_timing": "often"})", 4, true},
        {R"({"interstitial_ad_timing": 2.5})", 4, true},
        {R"({"test_param": 1})", 4, false},  // unpublished key: the default
    };
    for (const Case& c : cases) {
        Relaunch();
        Publish(c.published);
        // Earlier cases' warnings are still in the capture, so only a rise in the count belongs to
        // this case.
        const int warnings = CountLogged("is not a whole number");
        StartUp();
        EXPECT_TRUE(RemoteConfigValue::ready) << c.published;
        EXPECT_EQ(RemoteConfigValue::interstitial_ad_timing, c.timing) << c.published;
        EXPECT_EQ(CountLogged("is not a whole number") > warnings, c.warns) << c.published;
    }
}

TEST_F(RemoteConfigTest, FailedFetchesLeaveItNotReady) {
    struct Case {
        sdk::FetchOutcome outcome;
        const char* published;
        const char* error;  // logged at error level, or null
    };
    const Case cases[] = {
        {sdk::FetchOutcome::Fail, R"({"interstitial_ad_timing": 2})", nullptr},
        {sdk::FetchOutcome::Incomplete, R"({"interstitial_ad_timing": 2})",
         "FetchAsync incomplete: Status 'Running'"},
        {sdk::FetchOutcome::Normal, "{ not json", nullptr},
    };
    for (const Case& c : cases) {
        Relaunch();
        Publish(c.published);
        const int loaded = CountLogged("[remote config] Remote data loaded");
        const int fetches = CountLogged("[remote config] Fetching data...");
        sdk::ServiceSettings s = QuickSettings();
        s.remoteConfig.fetch = c.outcome;
        StartUp(s);
        // Exactly one more fetch: a failed one is not tried again within the four seconds.
        EXPECT_EQ(CountLogged("[remote config] Fetching data..."), fetches + 1) << c.published;
        EXPECT_FALSE(RemoteConfigValue::ready) << c.published;
        EXPECT_EQ(CountLogged("[remote config] Remote data loaded"), loaded);
        // Null means no error text is checked for, not that none was logged.
        if (c.error) {
            EXPECT_TRUE(LoggedAt(engine::log::Level::Error, c.error));
        }
    }
}

TEST_F(RemoteConfigTest, WaitsForAnalyticsThatNeverStarts) {
    Publish(R"({"interstitial_ad_timing": 2})");
    sdk::ServiceSettings s = QuickSettings();
    s.analytics.available = false;
    Install(s);
    // Placed by hand, since analytics would otherwise make it and is unavailable in this run.
    world().CreateObject("remote_config").AddComponent<RemoteConfigValue>();
    AnalyticsUtils::Init();
    eng().RunSeconds(10.f);
    EXPECT_TRUE(Logged("[remote config] waiting for analytics"));
    EXPECT_FALSE(Logged("[remote config] set defaults"));
    EXPECT_FALSE(RemoteConfigValue::ready);
}

TEST_F(RemoteConfigTest, ASecondComponentDestroysItself) {
    Publish(R"({"interstitial_ad_timing": 2})");
    Install();
    auto& placed = world().CreateObject("placed").AddComponent<RemoteConfigValue>();
    engine::GameObject& extra = world().CreateObject("extra");
    extra.AddComponent<RemoteConfigValue>();
    // The handle turns false once the object is destroyed, when the reference may no longer be
    // used.
    engine::Handle<engine::GameObject> extraHandle(&extra);
    AnalyticsUtils::Init();
    eng().RunSeconds(4.f);
    EXPECT_FALSE(extraHandle);
    EXPECT_EQ(RemoteConfigValue::instance(), &placed) << "analytics made none: one lives";
    EXPECT_EQ(world().FindObjectsOfType<RemoteConfigValue>().size(), 1u);
    EXPECT_TRUE(RemoteConfigValue::ready);
}

TEST_F(RemoteConfigTest, ReadinessBelongsToOneRun) {
    Publish(R"({"interstitial_ad_timing": 2})");
    StartUp();
    ASSERT_TRUE(RemoteConfigValue::ready);
    Relaunch();
    // Init is not called after the relaunch, so the published 2 is not fetched again and the
    // static value is back at 4.
    EXPECT_FALSE(RemoteConfigValue::ready);
    EXPECT_EQ(RemoteConfigValue::interstitial_ad_timing, 4);
    EXPECT_EQ(RemoteConfigValue::instance(), nullptr);
}

}  // namespace
