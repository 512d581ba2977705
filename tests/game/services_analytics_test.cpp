// Analytics start-up, the local sink, and the event catalogue's names and counters.
#include <gtest/gtest.h>

#include "engine/core/date_time.h"
#include "engine/storage/preference_store.h"
#include "services/analytics/analytics_event_manager.h"
#include "services/analytics/analytics_utils.h"
#include "services/platform/analytics_sdk.h"
#include "services/remote_config/remote_config_value.h"
#include "tests/game/services_test_support.h"

namespace {

using engine::PlayerPrefs;
using servicestest::ServicesTest;
using vantro::analytics::AnalyticsEventManager;
using vantro::analytics::AnalyticsUtils;
using vantro::analytics::RemoteConfigValue;

// Brings analytics up and then calls AnalyticsEventManager and AnalyticsUtils directly, reading
// the results back from the local sink, the log and PlayerPrefs. The order matters: settings are
// installed first, then Init starts the dependency check, and events reach the sink only once that
// check has made analytics ready. Values a test wants to find as stored counters are written to
// PlayerPrefs before start-up. Both PlayerPrefs and the sink outlive Relaunch, so counts taken
// after a second launch include the first. Start-up can send events of its own, such as
// first_open, so many tests note the sink's size and compare only what was added after it.
class AnalyticsTest : public ServicesTest {
  protected:
    // Install comes before Init so that the dependency check runs against these settings. A failed
    // ASSERT in here returns only from this helper; the calling test carries on, so its later
    // failures may just follow from this one.
    void StartAnalytics(const sdk::ServiceSettings& settings = QuickSettings()) {
        Install(settings);
        AnalyticsUtils::Init();
        ASSERT_TRUE(RunUntil([] { return AnalyticsUtils::isAnalyticsReady(); }));
    }
    // Names sent since the sink held `from` events.
    std::vector<std::string> NamesFrom(size_t from) const {
        // The names are fetched once into a local so that both iterators belong to the same
        // vector. The min keeps the start inside it: with 3 names and from = 5 the result is empty
        // instead of a range that begins past the end.
        auto names = SinkNames();
        return {names.begin() + static_cast<long>(std::min(from, names.size())), names.end()};
    }
};

TEST_F(AnalyticsTest, EventsBeforeTheServiceIsReadyAreDropped) {
    Install();
    AnalyticsUtils::LogEvent("too_early");
    AnalyticsUtils::Init();
    // Init has only begun the dependency check here and no frame has run since, so this event
    // falls in the gap between starting and ready. It is lost for good, not queued: neither early
    // name turns up after analytics becomes ready.
    AnalyticsUtils::LogEvent("still_checking", "count", 1);
    EXPECT_FALSE(AnalyticsUtils::isAnalyticsReady());
    ASSERT_TRUE(RunUntil([] { return AnalyticsUtils::isAnalyticsReady(); }));
    AnalyticsUtils::LogEvent("ready_now");
    AnalyticsUtils::LogEvent("with_param", "count", 3);
    const auto sink = Sink();
    std::vector<std::string> names;
    for (const auto& e : sink) names.push_back(e.name);
    EXPECT_EQ(std::count(names.begin(), names.end(), "too_early"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "still_checking"), 0);
    // The two late events are looked up from the end because start-up events may stand before
    // them. The ASSERT protects the subtraction: size() is unsigned, so with one entry size() - 2
    // would wrap to a huge index.
    ASSERT_GE(sink.size(), 2u);
    EXPECT_EQ(sink[sink.size() - 2].name, "ready_now");
    EXPECT_TRUE(sink[sink.size() - 2].params.empty());
    EXPECT_EQ(sink.back().name, "with_param");
    EXPECT_DOUBLE_EQ(sink.back().params["count"].get<double>(), 3.0);
    EXPECT_TRUE(Logged("[analytics] event with_param count = 3"));
}

TEST_F(AnalyticsTest, StartUpSwitchesCollectionOnAndMakesTheRemoteConfig) {
    StartAnalytics();
    sdk::Analytics& service = sdk::Platform::Get().analytics();
    EXPECT_TRUE(service.collectionEnabled());
    EXPECT_EQ(service.sessionTimeoutMinutes(), 30);
    EXPECT_NE(AnalyticsUtils::app(), nullptr);
    ASSERT_NE(RemoteConfigValue::instance(), nullptr);
    EXPECT_TRUE(RemoteConfigValue::instance()->gameObject().keptAcrossLoads());
    EXPECT_TRUE(AnalyticsEventManager::ready());
    EXPECT_TRUE(Logged("[analytics] dependency status: Available"));

    AnalyticsUtils::Init();  // ready: does nothing
    // Gives a second dependency check, had the repeated Init started one, time to log its line and
    // make another RemoteConfigValue. Without this wait the two counts below could pass too early.
    eng().RunSeconds(1.f);
    EXPECT_EQ(CountLogged("[analytics] checking dependencies"), 1);
    EXPECT_EQ(world().FindObjectsOfType<RemoteConfigValue>().size(), 1u);
}

TEST_F(AnalyticsTest, UnavailableDependenciesLogAnErrorAndNothingIsSent) {
    sdk::ServiceSettings s = QuickSettings();
    s.analytics.available = false;
    Install(s);
    AnalyticsUtils::Init();
    // Runs for a fixed time because there is no ready state to wait for. The error must be logged
    // by then and no remote configuration object made.
    eng().RunSeconds(5.f);
    EXPECT_FALSE(AnalyticsUtils::isAnalyticsReady());
    EXPECT_TRUE(LoggedAt(engine::log::Level::Error, "UnavailableMissing"));
    EXPECT_EQ(RemoteConfigValue::instance(), nullptr);
    AnalyticsUtils::LogEvent("anything");
    // With analytics ready this call would send league01_win, so the empty sink shows that the
    // catalogue's events are held back as well as direct LogEvent calls.
    AnalyticsEventManager::BattleResult(1, 1);
    EXPECT_TRUE(Sink().empty());
}

TEST_F(AnalyticsTest, FirstOpenIsSentOnceOverLaunches) {
    StartAnalytics();
    EXPECT_EQ(SinkCount("first_open"), 1);
    const std::string stored = PlayerPrefs::GetString("first_play_date");
    // The stored text has to parse, since the next launch reads the date back from it instead of
    // setting a new one.
    ASSERT_TRUE(engine::DateTime::Parse(stored).has_value()) << stored;

    Relaunch();
    StartAnalytics();
    // The sink still holds the first launch's event, so 1 means the second launch added none; 2
    // would mean it was sent again.
    EXPECT_EQ(SinkCount("first_open"), 1) << "not a first launch any more";
    EXPECT_EQ(PlayerPrefs::GetString("first_play_date"), stored);
    EXPECT_EQ(AnalyticsEventManager::first_play_date(), engine::DateTime::Parse(stored));
}

// A stored value that cannot be parsed still marks the game as played before, so first_open is not
// sent and the text is not overwritten. The manager nevertheless has a date in memory, so callers
// of first_play_date() find a value; which date it is stays unchecked here.
TEST_F(AnalyticsTest, UnreadableFirstPlayDateWarnsAndIsKept) {
    PlayerPrefs::SetString("first_play_date", "the day I started");
    StartAnalytics();
    EXPECT_TRUE(LoggedAt(engine::log::Level::Warning, "unreadable first_play_date"));
    EXPECT_EQ(SinkCount("first_open"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("first_play_date"), "the day I started");
    EXPECT_TRUE(AnalyticsEventManager::first_play_date().has_value());
}

TEST_F(AnalyticsTest, GameEventNames) {
    StartAnalytics();
    struct Case {
        std::function<void()> call;
        std::vector<std::string> sent;
    };
    // BattleResult takes the league and then the outcome: 0 gives lose, 1 win and 2 revive, while
    // 3 and -1 send nothing. The league is padded to two digits, so 3 becomes league03 and 10
    // stays league10. Skill numbers are used as they are. An empty list means the call must send
    // nothing at all.
    const Case cases[] = {
        {[] { AnalyticsEventManager::BattleResult(10, 1); }, {"league10_win"}},
        {[] { AnalyticsEventManager::BattleResult(3, 0); }, {"league03_lose"}},
        {[] { AnalyticsEventManager::BattleResult(1, 2); }, {"league01_revive"}},
        {[] { AnalyticsEventManager::BattleResult(1, 3); }, {}},
        {[] { AnalyticsEventManager::BattleResult(2, -1); }, {}},
        {[] { AnalyticsEventManager::LeagueTopRank(4); }, {"league04_rank1"}},
        {[] { AnalyticsEventManager::ClaimDailyRewards(); }, {"ad_reward_daily"}},
        {[] { AnalyticsEventManager::ClaimBattleEndMultiplyReward(); }, {"ad_reward_battleend"}},
        {[] { AnalyticsEventManager::UseSkillFreeSpin(); }, {"ad_reward_skillfreespin"}},
        {[] { AnalyticsEventManager::ClaimGetMoreCoins(); }, {"ad_reward_getmorecoins"}},
        {[] { AnalyticsEventManager::UseIngameRewards(0); }, {"ad_reward_ingame_godmode"}},
        {[] { AnalyticsEventManager::UseIngameRewards(1); }, {"ad_reward_ingame_recovery"}},
        {[] { AnalyticsEventManager::UseIngameRewards(2); }, {"ad_reward_ingame_bomb"}},
        {[] { AnalyticsEventManager::UseIngameRewards(-1); }, {}},
        {[] { AnalyticsEventManager::EquipSkill(1005); }, {"skill_1005"}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Measured anew for each case, so a case is compared only with what its own call added and
        // a failure does not spill into the next one.
        const size_t before = SinkNames().size();
        cases[i].call();
        EXPECT_EQ(NamesFrom(before), cases[i].sent) << "case " << i;
    }
    // This warning comes from the UseIngameRewards(-1) case, the one reward number in the table
    // that has no name.
    EXPECT_TRUE(LoggedAt(engine::log::Level::Warning, "[UseIngameRewards] wrong rewards id"));
}

TEST_F(AnalyticsTest, InterstitialMilestonesOfARun) {
    StartAnalytics();
    size_t mark = SinkNames().size();
    AnalyticsEventManager::AdInterstitialDisplay();
    // The first display hits both kinds of milestone: the run's counter, padded to three digits,
    // and the all-time counter, padded to four. Both start at 0 here because nothing was stored
    // beforehand.
    EXPECT_EQ(NamesFrom(mark),
              (std::vector<std::string>{"ad_interstitial_count", "interstitial_impression_001",
                                        "interstitial_impression_alltime_0001"}));
    AnalyticsEventManager::AdInterstitialDisplay();
    // The mark is set after the second display, so only the third is compared. At 3 the run
    // counter has a milestone and the all-time counter has none, which is why one name fewer is
    // expected.
    mark = SinkNames().size();
    AnalyticsEventManager::AdInterstitialDisplay();
    EXPECT_EQ(NamesFrom(mark),
              (std::vector<std::string>{"ad_interstitial_count", "interstitial_impression_003"}));
    // The mark doubles as an index into the sink: the entry there is the first one the third
    // display added, ad_interstitial_count, and it carries the run's count.
    EXPECT_DOUBLE_EQ(Sink()[mark].params["count"].get<double>(), 3.0);
    EXPECT_EQ(SinkCount("ad_impression_5_times"), 0) << "only three displays so far";
    EXPECT_EQ(PlayerPrefs::GetInt("interstitial_impression_alltime_count"), 3);
}

TEST_F(AnalyticsTest, FifthFullScreenDisplaySendsFiveTimes) {
    StartAnalytics();
    AnalyticsEventManager::AdRewardDisplay();
    AnalyticsEventManager::AdRewardDisplay();
    AnalyticsEventManager::AdInterstitialDisplay();
    AnalyticsEventManager::AdInterstitialDisplay();
    EXPECT_EQ(SinkCount("ad_impression_5_times"), 0);
    const size_t mark = SinkNames().size();
    // Rewarded and interstitial displays share one impression count, so 2 + 2 leaves it at 4 and
    // this display makes it 5. It is also the run's third interstitial, so the 003 milestone
    // follows in the same call.
    AnalyticsEventManager::AdInterstitialDisplay();
    EXPECT_EQ(NamesFrom(mark),
              (std::vector<std::string>{"ad_interstitial_count", "ad_impression_5_times",
                                        "interstitial_impression_003"}));
    EXPECT_EQ(AnalyticsEventManager::ad_impression_count(), 5);
    EXPECT_EQ(SinkCount("reward_alltime_0001"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("reward_alltime_count"), 2);
    EXPECT_EQ(SinkCount("ad_reward_count"), 2);
}

TEST_F(AnalyticsTest, IntervalEventsMeasureFromThePreviousClose) {
    StartAnalytics();
    AnalyticsEventManager::AdInterstitialDisplay();
    EXPECT_EQ(SinkCount("interval_from_last_interstitial"), 0) << "first of the run";
    eng().RunSeconds(5.f);
    AnalyticsEventManager::AdInterstitialEnd();
    EXPECT_EQ(SinkCount("interval_between_end_of_interstitial"), 0);
    eng().RunSeconds(12.f);
    AnalyticsEventManager::AdInterstitialDisplay();
    eng().RunSeconds(4.f);
    AnalyticsEventManager::AdInterstitialEnd();
    // Starting at -1 makes a missing event fail the checks below, since no expected interval is
    // near it. Counting from the first display, the closes fall at 5 s and 21 s and the second
    // display at 17 s. That gives 17 - 5 = 12 from the last close to the display and 21 - 5 = 16
    // between the closes.
    double fromLast = -1, betweenEnds = -1;
    for (const auto& e : Sink()) {
        if (e.name == "interval_from_last_interstitial")
            fromLast = e.params["elpased_time_sec"].get<double>();
        if (e.name == "interval_between_end_of_interstitial")
            betweenEnds = e.params["elpased_time_sec"].get<double>();
    }
    EXPECT_NEAR(fromLast, 12.0, 0.05);
    EXPECT_NEAR(betweenEnds, 16.0, 0.05);
}

TEST_F(AnalyticsTest, AllTimeCountersCarryOverLaunches) {
    // Each stored count is one short of a milestone: 9 + 1 sends 0010 and 49 + 1 sends 0050. They
    // are written before start-up so that the manager picks them up as its starting values.
    PlayerPrefs::SetInt("interstitial_impression_alltime_count", 9);
    PlayerPrefs::SetInt("reward_alltime_count", 49);
    StartAnalytics();
    AnalyticsEventManager::AdInterstitialDisplay();
    AnalyticsEventManager::AdRewardDisplay();
    EXPECT_EQ(SinkCount("interstitial_impression_alltime_0010"), 1);
    EXPECT_EQ(SinkCount("reward_alltime_0050"), 1);
    EXPECT_EQ(SinkCount("interstitial_impression_001"), 1) << "run counters start at 0";
    EXPECT_EQ(PlayerPrefs::GetInt("interstitial_impression_alltime_count"), 10);
}

// Counting goes on while nothing can be sent. The stored totals must still be the starting point:
// counting from 0 would write 1 over the 57 and lose the player's history.
TEST_F(AnalyticsTest, AllTimeCountersSurviveARunWithoutAnalytics) {
    PlayerPrefs::SetInt("interstitial_impression_alltime_count", 57);
    PlayerPrefs::SetInt("reward_alltime_count", 12);
    sdk::ServiceSettings s = QuickSettings();
    s.analytics.available = false;
    Install(s);
    AnalyticsUtils::Init();
    eng().RunSeconds(1.f);
    AnalyticsEventManager::AdInterstitialDisplay();
    AnalyticsEventManager::AdRewardDisplay();
    EXPECT_EQ(PlayerPrefs::GetInt("interstitial_impression_alltime_count"), 58);
    EXPECT_EQ(PlayerPrefs::GetInt("reward_alltime_count"), 13);
}

TEST_F(AnalyticsTest, StageAndPlayCountersUseTheirKeys) {
    // Both counts sit one below a milestone. GameStart raises 9 to 10 and sends play_10_times; the
    // first LevelClear raises 4 to 5 and adds stage_clear_005, while the second, at 6, sends only
    // stage_end.
    PlayerPrefs::SetInt("player_playcount", 9);
    PlayerPrefs::SetInt("total_level_clear_count", 4);
    StartAnalytics();
    size_t mark = SinkNames().size();
    AnalyticsEventManager::GameStart();
    EXPECT_EQ(NamesFrom(mark), (std::vector<std::string>{"play_10_times"}));
    EXPECT_EQ(PlayerPrefs::GetInt("player_playcount"), 10);

    mark = SinkNames().size();
    AnalyticsEventManager::LevelStart();
    AnalyticsEventManager::LevelStart();
    // With no stored start count, the first LevelStart sends stage_first_start in place of
    // stage_start, not in addition to it.
    EXPECT_EQ(NamesFrom(mark), (std::vector<std::string>{"stage_first_start", "stage_start"}));
    EXPECT_EQ(PlayerPrefs::GetInt("total_level_start_count"), 2);

    mark = SinkNames().size();
    AnalyticsEventManager::LevelClear();
    AnalyticsEventManager::LevelClear();
    EXPECT_EQ(NamesFrom(mark),
              (std::vector<std::string>{"stage_end", "stage_clear_005", "stage_end"}));
    EXPECT_EQ(PlayerPrefs::GetInt("total_level_clear_count"), 6);
}

TEST_F(AnalyticsTest, FirstPlayMinutesSendEachMilestoneOnce) {
    StartAnalytics();
    std::vector<double> minutes;
    int counted = 0;
    // UpdateFirstPlayTime1Min returns whether the minute was counted, so the sum is the number of
    // counted minutes. Two calls more than the limit show that calls 31 and 32 return false and
    // send no further D0 event.
    for (int i = 0; i < 32; ++i) counted += AnalyticsEventManager::UpdateFirstPlayTime1Min();
    EXPECT_EQ(counted, 30) << "stops after 30 minutes";
    for (const auto& e : Sink())
        if (e.name == "D0") minutes.push_back(e.params["total_usage_min"].get<double>());
    EXPECT_EQ(minutes, (std::vector<double>{1, 3, 5, 7, 10, 30}));
}

TEST_F(AnalyticsTest, FirstPlayMinutesAreNotCountedAfterTheFirstSession) {
    // A play count of 2 stands for a player past the first session, so even the first minute,
    // otherwise a milestone, is refused.
    PlayerPrefs::SetInt("player_playcount", 2);
    StartAnalytics();
    EXPECT_FALSE(AnalyticsEventManager::UpdateFirstPlayTime1Min());
    EXPECT_EQ(SinkCount("D0"), 0);
}

}  // namespace
