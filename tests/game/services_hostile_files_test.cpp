// The services' files and counters against hostile data: deep, special and wrongly typed
// files, numbers at the top of the int range.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "engine/storage/files.h"
#include "engine/storage/preference_store.h"
#include "services/analytics/analytics_event_manager.h"
#include "services/analytics/analytics_utils.h"
#include "services/notifications/game_notification.h"
#include "services/platform/notification_center.h"
#include "services/platform/remote_config_sdk.h"
#include "services/platform/service_settings.h"
#include "services/remote_config/remote_config_value.h"
#include "tests/game/services_test_support.h"
#include "tests/support/hostile_files.h"

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;
using servicestest::ServicesTest;
using vantro::analytics::AnalyticsEventManager;
using vantro::analytics::AnalyticsUtils;
using vantro::analytics::RemoteConfigValue;
using Level = engine::log::Level;

using testsupport::DeepJson;
using testsupport::HostileFile;
using testsupport::PlantHostileFile;

// Feeds unreadable files and extreme numbers to the services and checks that they fall back, warn
// and keep what can be kept. The parameterized fixture plants one kind of bad file per run, while
// the other two write well-formed state or preferences holding values that are out of range or of
// the wrong type. In every case the bad data is put in place before the service reads it. The
// results are then read from the phone's records, the counters and the log.
class HostileServiceFilesTest : public ServicesTest,
                                public ::testing::WithParamInterface<HostileFile> {
  protected:
    sdk::Notifications& Phone() { return sdk::Platform::Get().notifications(); }
};

TEST_P(HostileServiceFilesTest, ServiceSettingsFallBackToTheDefaults) {
    const auto path = engine::files::DataPath(sdk::kServiceSettingsFile);
    PlantHostileFile(path, GetParam(), DeepJson("seed", "\"ads\": {}"));
    // The loader is called directly on the path, without Install, so the values checked are what
    // the loader itself returns for a file it cannot use.
    const sdk::ServiceSettings s = sdk::LoadServiceSettings(path);
    EXPECT_EQ(s.seed, 1u);
    EXPECT_FLOAT_EQ(s.ads.fillRate, 1.f);
    EXPECT_TRUE(LoggedAt(Level::Warning, "services.json: the file"));
}

TEST_P(HostileServiceFilesTest, ThePhoneSetsItsDamagedRecordsAsideAndStartsAfresh) {
    const auto path = engine::files::DataPath(sdk::Notifications::kStateFile);
    // Planted before Install, because the phone's records are read when the services come up. The
    // damaged file must be kept aside and not simply overwritten, so its contents are not lost.
    PlantHostileFile(path, GetParam(), DeepJson("granted", "\"channels\": []"));
    Install();
    EXPECT_TRUE(Phone().scheduled().empty());
    EXPECT_TRUE(LoggedAt(Level::Warning, "notifications.json is damaged"));
    EXPECT_TRUE(testsupport::KeptAside(path));
}

TEST_P(HostileServiceFilesTest, ARemoteConfigurationThatCannotBeReadFailsTheFetch) {
    PlantHostileFile(engine::files::DataPath(sdk::RemoteConfig::kPublishedFile), GetParam(),
                     DeepJson("interstitial_ad_timing", "\"test_param\": 1"));
    Install();
    AnalyticsUtils::Init();
    // A failed fetch never sets ready, so the test runs for a fixed time and then looks at the
    // flag and the warning.
    eng().RunSeconds(4.f);
    EXPECT_FALSE(RemoteConfigValue::ready);
    EXPECT_TRUE(LoggedAt(Level::Warning, "the fetch fails"));
}

// Four kinds of file for three tests give twelve runs. The lambda puts the kind's name into the
// test name; GoogleTest needs these names to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, HostileServiceFilesTest,
                         ::testing::Values(HostileFile::Deep, HostileFile::Pipe, HostileFile::Zeros,
                                           HostileFile::Huge),
                         [](const auto& info) { return testsupport::HostileFileName(info.param); });

class NotificationNumbersTest : public ServicesTest {
  protected:
    sdk::Notifications& Phone() { return sdk::Platform::Get().notifications(); }
    void WriteState(const std::string& text) {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file. Install can therefore read the whole text straight afterwards.
        std::ofstream(engine::files::DataPath(sdk::Notifications::kStateFile)) << text;
    }
    // Returns the number the phone gave the notification. Text, time and channel are the same on
    // each call, so the tests look at numbering alone.
    int Send() {
        sdk::Notification n;
        n.text = "x";
        n.fireTime = engine::DateTime::FromCivil(2026, 12, 24, 9, 30, 0);
        return Phone().SendNotification(n, "channel_id");
    }
    // Has the same id as the channel Send uses, so the restored state already contains the channel
    // it sends to.
    static constexpr const char* kChannel = R"([{"id": "channel_id", "name": "Default Channel"}])";
};

TEST_F(NotificationNumbersTest, TheHighestNumberIsFollowedByTheLowestFreeOne) {
    WriteState(std::string(R"({"next_id": 5, "channels": )") + kChannel +
               R"(, "scheduled": [{"id": 2147483647, "channel": "channel_id", "text": "old",
                   "fire_time": "12/24/2026 09:30:00"}, {"id": 1, "channel": "channel_id",
                   "text": "first", "fire_time": "12/24/2026 09:30:00"}]})");
    Install();
    ASSERT_EQ(Phone().scheduled().size(), 2u);
    // The stored next_id of 5 does not decide this. The highest number in use is 2147483647, so
    // the next would lie past the int range and the search starts again at 1; 1 is taken, which
    // gives 2 and then 3.
    EXPECT_EQ(Send(), 2) << "past the top, numbering starts again at the first free one";
    EXPECT_EQ(Send(), 3);
}

TEST_F(NotificationNumbersTest, NextIdAtTheTopWrapsInsteadOfOverflowing) {
    WriteState(std::string(R"({"next_id": 2147483647, "channels": )") + kChannel + "}");
    Install();
    // The top number itself is still handed out; only the step after it wraps, and it wraps to 1
    // because 0 and negative numbers are not valid ids.
    EXPECT_EQ(Send(), INT_MAX);
    EXPECT_EQ(Send(), 1);
    Relaunch();
    Install();
    EXPECT_EQ(Send(), 2) << "the wrapped counter was saved";
}

TEST_F(NotificationNumbersTest, InvalidNumbersAreDroppedWithAWarningAndTheRestKept) {
    // Each of the first six entries breaks one rule: zero, negative, beyond int, text, a fraction,
    // an unreadable date. 4294967296 is 2^32, which would turn into 0 if it were cut down to 32
    // bits. Of the two entries with number 9 one is kept, so the next number is 9 + 1 = 10 and the
    // bad next_id of -3 plays no part.
    WriteState(std::string(R"({"next_id": -3, "channels": )") + kChannel + R"(, "scheduled": [
        {"id": 0, "fire_time": "12/24/2026 09:30:00"},
        {"id": -5, "fire_time": "12/24/2026 09:30:00"},
        {"id": 4294967296, "fire_time": "12/24/2026 09:30:00"},
        {"id": "3", "fire_time": "12/24/2026 09:30:00"},
        {"id": 2.5, "fire_time": "12/24/2026 09:30:00"},
        {"id": 8, "fire_time": "not a date"},
        {"id": 9, "channel": "channel_id", "fire_time": "12/24/2026 09:30:00"},
        {"id": 9, "channel": "channel_id", "fire_time": "12/25/2026 09:30:00"}]})");
    Install();
    ASSERT_EQ(Phone().scheduled().size(), 1u);
    EXPECT_EQ(Phone().scheduled()[0].id, 9);
    EXPECT_TRUE(LoggedAt(Level::Warning, "\"next_id\" is not a whole number"));
    EXPECT_TRUE(LoggedAt(Level::Warning, "appears twice"));
    EXPECT_EQ(Send(), 10);
}

TEST_F(NotificationNumbersTest, FieldsOfTheWrongTypeTakeTheirDefaults) {
    // Every bad value sits beside a good one. The 5 among the permissions and the 7 among the
    // channels are skipped, and in the channel itself 1e300, [1.5] and "yes" give way to 3, an
    // empty pattern and false. The permission and the channel survive.
    WriteState(R"({"granted": ["android.permission.POST_NOTIFICATIONS", 5],
        "channels": [{"id": "channel_id", "importance": 1e300, "vibration_pattern": [1.5],
                      "enable_lights": "yes"}, 7]})");
    Install();
    const sdk::NotificationChannel* c = Phone().FindChannel("channel_id");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->importance, 3);
    EXPECT_TRUE(c->vibrationPattern.empty());
    EXPECT_FALSE(c->enableLights);
    EXPECT_TRUE(Phone().HasPermission("android.permission.POST_NOTIFICATIONS"));
    EXPECT_FALSE(LoggedAt(Level::Warning, "is damaged")) << "one bad field loses nothing else";
}

class CounterLimitsTest : public ServicesTest {};

TEST_F(CounterLimitsTest, AllTimeAdvertCountersStopAtTheTopInsteadOfWrapping) {
    // One more than INT_MAX does not fit in an int, and signed overflow is undefined in C++. Both
    // the count in memory and the stored one must stay at the top, as a wrapped negative value
    // would be rejected on a later read.
    PlayerPrefs::SetInt(AnalyticsEventManager::key_interstitialImpressionAlltimeCount, INT_MAX);
    PlayerPrefs::SetInt(AnalyticsEventManager::key_rewardAlltimeCount, INT_MAX);
    Install();
    AnalyticsUtils::Init();
    ASSERT_TRUE(RunUntil([] { return AnalyticsUtils::isAnalyticsReady(); }));
    AnalyticsEventManager::AdInterstitialDisplay();
    AnalyticsEventManager::AdRewardDisplay();
    EXPECT_EQ(AnalyticsEventManager::interstitial_impression_alltime_count(), INT_MAX);
    EXPECT_EQ(AnalyticsEventManager::reward_alltime_count(), INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetInt(AnalyticsEventManager::key_interstitialImpressionAlltimeCount),
              INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetInt(AnalyticsEventManager::key_rewardAlltimeCount), INT_MAX);
}

TEST_F(CounterLimitsTest, CountersStoredAsBadTextOrBelowZeroWarnAndCountFromZero) {
    // "12x" must not be read as 12: a value that is only partly a number counts as unreadable.
    // Init is not called here, so the counters have to be checked and usable without analytics
    // running.
    PlayerPrefs::SetString(AnalyticsEventManager::key_rewardAlltimeCount, "12x");
    PlayerPrefs::SetInt(AnalyticsEventManager::key_totalPlaycount, -4);
    Install();
    EXPECT_EQ(AnalyticsEventManager::reward_alltime_count(), 0);
    EXPECT_EQ(AnalyticsEventManager::total_play_count(), 0);
    EXPECT_TRUE(LoggedAt(Level::Warning, "\"reward_alltime_count\" = \"12x\""));
    EXPECT_TRUE(LoggedAt(Level::Warning, "\"player_playcount\" = -4 is negative"));
}

}  // namespace
