// The simulated services' settings file: defaults, values, and bad input.
#include <gtest/gtest.h>

#include "engine/storage/files.h"
#include "services/platform/platform.h"
#include "services/platform/service_settings.h"
#include "tests/game/services_test_support.h"

namespace {

using servicestest::ServicesTest;

// Checks how services.json becomes the settings the platform hands out. Write puts the text into
// the run's data folder, Relaunch begins a new run on that folder, and Platform::Get().settings()
// gives the outcome, with complaints showing up as warnings in the captured log. Tests that write
// a file keep to the order Write, Relaunch, Get, so that the new run is the one that reads it. Bad
// input is expected to leave the defaults standing and, where one value is wrong, to cost only
// that value.
class SettingsTest : public ServicesTest {
  protected:
    void Write(const std::string& text) {
        ASSERT_TRUE(engine::files::WriteTextAtomic(dataDir_ / "services.json", text));
    }
    // Counts over the whole capture, relaunches included; each comparison adds 0 or 1.
    int Warnings() const {
        int n = 0;
        for (const auto& l : logLines()) n += l.level == engine::log::Level::Warning;
        return n;
    }
};

TEST_F(SettingsTest, MissingFileGivesWorkingOfflineDefaults) {
    const sdk::ServiceSettings s = sdk::Platform::Get().settings();
    EXPECT_EQ(s.ads.fillRate, 1.f) << "adverts always fill";
    EXPECT_EQ(s.ads.displayFailureRate, 0.f);
    EXPECT_GT(s.ads.initDelaySeconds, 0.f);
    // A negative pre-bid delay is accepted (FileValuesAreRead reads back -1 without a warning), so
    // zero or more is what marks pre-bid as initialising.
    EXPECT_GE(s.prebid.initDelaySeconds, 0.f) << "pre-bid initialises";
    EXPECT_FALSE(s.prebid.fail);
    EXPECT_TRUE(s.analytics.available);
    EXPECT_EQ(s.remoteConfig.fetch, sdk::FetchOutcome::Normal);
    EXPECT_TRUE(s.attribution.appKey.empty());
    EXPECT_TRUE(s.notifications.grantPermission);
    EXPECT_EQ(Warnings(), 0);
    EXPECT_TRUE(Logged("[services] no services.json; using the defaults"));
}

TEST_F(SettingsTest, FileValuesAreRead) {
    Write(R"({
        "seed": 99,
        "ads": {"init_delay_seconds": 2, "load_delay_seconds": 0.25, "fill_rate": 0.5,
                "display_failure_rate": 0.1, "interstitial_seconds": 4, "rewarded_seconds": 12,
                "auto_close_seconds": 1, "banner_refresh_seconds": 0, "network_name": "Test",
                "interstitial_revenue_usd": 0.3},
        "prebid": {"init_delay_seconds": -1, "fail": true},
        "analytics": {"available": false, "check_delay_seconds": 1.5},
        "remote_config": {"fetch": "incomplete", "fetch_delay_seconds": 2},
        "attribution": {"app_key": "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"},
        "notifications": {"grant_permission": false}
    })");
    Relaunch();
    const sdk::ServiceSettings& s = sdk::Platform::Get().settings();
    EXPECT_EQ(s.seed, 99u);
    EXPECT_EQ(s.ads.initDelaySeconds, 2.f);
    EXPECT_EQ(s.ads.loadDelaySeconds, 0.25f);
    EXPECT_EQ(s.ads.fillRate, 0.5f);
    // 0.1 has no exact binary form, so this allows for rounding; 0.25, 0.5 and 1.5 are exact and
    // can be compared with EXPECT_EQ.
    EXPECT_FLOAT_EQ(s.ads.displayFailureRate, 0.1f);
    EXPECT_EQ(s.ads.interstitialSeconds, 4.f);
    EXPECT_EQ(s.ads.rewardedSeconds, 12.f);
    EXPECT_EQ(s.ads.autoCloseSeconds, 1.f);
    EXPECT_EQ(s.ads.bannerRefreshSeconds, 0.f);
    EXPECT_EQ(s.ads.networkName, "Test");
    EXPECT_DOUBLE_EQ(s.ads.interstitialRevenueUsd, 0.3);
    EXPECT_EQ(s.prebid.initDelaySeconds, -1.f);
    EXPECT_TRUE(s.prebid.fail);
    EXPECT_FALSE(s.analytics.available);
    EXPECT_EQ(s.analytics.checkDelaySeconds, 1.5f);
    EXPECT_EQ(s.remoteConfig.fetch, sdk::FetchOutcome::Incomplete);
    EXPECT_EQ(s.remoteConfig.fetchDelaySeconds, 2.f);
    EXPECT_EQ(s.attribution.appKey, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    EXPECT_FALSE(s.notifications.grantPermission);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(SettingsTest, BadValuesWarnAndKeepTheirDefaults) {
    struct Case {
        const char* text;
        const char* warning;  // part of the warning
    };
    // The cases go from one bad value (out of range, wrong type, unknown word) to a section that
    // is no object, misspelt keys at both levels, a root that is no object, and text cut off in
    // the middle.
    const Case cases[] = {
        {R"({"ads": {"fill_rate": 1.5}})", "\"ads.fill_rate\" must be a number in [0, 1]"},
        {R"({"ads": {"fill_rate": "all"}})", "\"ads.fill_rate\" must be a number"},
        {R"({"ads": {"init_delay_seconds": -3}})", "\"ads.init_delay_seconds\""},
        {R"({"ads": {"auto_close_seconds": -2}})", "\"ads.auto_close_seconds\""},
        {R"({"analytics": {"available": "yes"}})", "\"analytics.available\" must be true or false"},
        {R"({"remote_config": {"fetch": "sometimes"}})", "\"remote_config.fetch\" must be"},
        {R"({"attribution": {"app_key": 12}})", "\"attribution.app_key\" must be a string"},
        {R"({"ads": [1, 2]})", "\"ads\" must be an object"},
        {R"({"ads": {"fill_rte": 0.2}})", "\"ads.fill_rte\" is not a known setting"},
        {R"({"adds": {}})", "\"adds\" is not a known setting"},
        {R"([1, 2, 3])", "must be a JSON object"},
        {R"({"ads": {"fill_rate": )", "is not valid JSON"},
    };
    const sdk::ServiceSettings defaults;
    for (const Case& c : cases) {
        Write(c.text);
        Relaunch();
        // Taken after Relaunch and before the settings are asked for: the warning has to come from
        // this case's read, which therefore happens on that first use and not during the launch.
        const size_t mark = logLines().size();
        const sdk::ServiceSettings& s = sdk::Platform::Get().settings();
        EXPECT_TRUE(LoggedSince(mark, engine::log::Level::Warning, c.warning)) << c.text;
        // All six fields are compared in every case, so a bad value that spills into another of
        // them is caught too.
        EXPECT_EQ(s.ads.fillRate, defaults.ads.fillRate) << c.text;
        EXPECT_EQ(s.ads.initDelaySeconds, defaults.ads.initDelaySeconds) << c.text;
        EXPECT_EQ(s.ads.autoCloseSeconds, defaults.ads.autoCloseSeconds) << c.text;
        EXPECT_EQ(s.analytics.available, defaults.analytics.available) << c.text;
        EXPECT_EQ(s.remoteConfig.fetch, defaults.remoteConfig.fetch) << c.text;
        EXPECT_EQ(s.attribution.appKey, defaults.attribution.appKey) << c.text;
    }
}

TEST_F(SettingsTest, OneBadValueLeavesTheOthersRead) {
    // 7 lies outside [0, 1], so fill_rate stays at 1, while load_delay_seconds in the same section
    // still becomes 2.
    Write(R"({"ads": {"fill_rate": 7, "load_delay_seconds": 2}})");
    Relaunch();
    const sdk::ServiceSettings& s = sdk::Platform::Get().settings();
    EXPECT_EQ(s.ads.fillRate, 1.f);
    EXPECT_EQ(s.ads.loadDelaySeconds, 2.f);
}

}  // namespace
