/*
 * Turns game, advert and session events into analytics event names and keeps the counters that
 * decide which milestone events go out. The counters sit in one per-run state, filled from the
 * preference store at the first access; each change to an all-time count is written back at once.
 * Names leave through AnalyticsUtils, which drops them until its start-up is done while the
 * counters still move, so a milestone reached before then is not sent later. AnalyticsUtils calls
 * init when its service is up, and init settles the first-play date.
 */
#include "services/analytics/analytics_event_manager.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "engine/core/log.h"
#include "engine/core/per_run.h"
#include "engine/core/time.h"
#include "engine/storage/preference_store.h"
#include "services/analytics/analytics_utils.h"

namespace vantro::analytics {
namespace {

using engine::PlayerPrefs;

// Prefix for log lines only; it is not part of an event name.
constexpr const char* kEvent = "[analytics] ";

// State of one run. LoadCounters restores the all-time counts and init the first-play date; the
// other fields begin each run at these defaults.
struct CatalogState {
    bool loaded = false;  // counters read from the preference store in this run
    // Set at the end of init. Separate from `loaded`, because a counter can be read or changed
    // before analytics starts.
    bool ready = false;
    int total_play_count = 0;
    int total_level_start_count = 0;
    int total_level_clear_count = 0;
    int interstitial_impression_alltime_count = 0;
    int reward_alltime_count = 0;
    int ad_impression_count = 0;
    int interstitial_impression_count = 0;
    int ad_reward_count = 0;
    int firstplay_time_min = 0;
    std::optional<engine::DateTime> first_play_date;
    // Engine time at which the last interstitial closed. 0 means none has closed in this run,
    // hence the > 0 tests before an interval is computed.
    double adInterstitialEndTime = 0;
};

// A key that was never stored reads as 0, so a new player starts from zero. Counts that belong to
// one run are not touched.
void LoadCounters(CatalogState& s) {
    s.total_play_count = PlayerPrefs::GetInt(AnalyticsEventManager::key_totalPlaycount, 0);
    s.total_level_start_count =
        PlayerPrefs::GetInt(AnalyticsEventManager::key_totalLevelStartCount, 0);
    s.total_level_clear_count =
        PlayerPrefs::GetInt(AnalyticsEventManager::key_totalLevelClearCount, 0);
    s.interstitial_impression_alltime_count =
        PlayerPrefs::GetInt(AnalyticsEventManager::key_interstitialImpressionAlltimeCount, 0);
    s.reward_alltime_count = PlayerPrefs::GetInt(AnalyticsEventManager::key_rewardAlltimeCount, 0);
    s.loaded = true;
}

// The counters, loaded before their first change in a run even when analytics never
// started: an all-time count is never overwritten from zero.
CatalogState& Counters() {
    CatalogState& s = engine::PerRun<CatalogState>::Get();
    // The store is read once per run. From then on the state in memory is what counts, and a write
    // to these keys from elsewhere would not be noticed.
    if (!s.loaded) LoadCounters(s);
    return s;
}

// Matches exact values, not thresholds. Callers must therefore raise their counter by one at a
// time and test after each step, or a milestone could be jumped over.
bool IsOneOf(int value, std::initializer_list<int> milestones) {
    return std::find(milestones.begin(), milestones.end(), value) != milestones.end();
}

// Fills with zeros up to a minimum width and never cuts: 7 with 3 digits gives "007", 1234 with 3
// digits gives "1234". The buffer has ample room for a 32-bit int at the widths used here, 2 to 4.
std::string Padded(int value, int digits) {
    char text[24];
    std::snprintf(text, sizeof text, "%0*d", digits, value);
    return text;
}

void Send(const std::string& name) {
    AnalyticsUtils::LogEvent(name);
}

}  // namespace

// Start-up --------------------------------------------------------------------------------

void AnalyticsEventManager::init() {
    engine::log::Info(std::string(kEvent) + "event catalogue init");
    // Counters already read this run are current: every change is written through.
    CatalogState& s = Counters();
    const std::string stored = PlayerPrefs::GetString(key_firstPlayDate, "");
    const engine::DateTime now = engine::DateTime::Now();
    if (stored.empty()) {
        Send("first_open");
        s.first_play_date = now;
        // Storing the date is what ends the first launch; without it the next start would send
        // "first_open" again.
        PlayerPrefs::SetString(key_firstPlayDate, now.ToString());
    } else if (auto parsed = engine::DateTime::Parse(stored)) {
        s.first_play_date = *parsed;
    } else {
        // Not a first launch; keep the player's record as it is and count from now.
        engine::log::Warning(std::string(kEvent) + "unreadable first_play_date '" + stored +
                             "'; using now");
        s.first_play_date = now;
    }
    // Each of the three branches above has set first_play_date, so the optional holds a value
    // here.
    engine::log::Info(std::string(kEvent) + "first play date " + s.first_play_date->ToString() +
                      ", interstitials all-time " +
                      std::to_string(s.interstitial_impression_alltime_count) +
                      ", rewarded all-time " + std::to_string(s.reward_alltime_count));
    s.ready = true;
}

// No state for this run counts as not ready.
bool AnalyticsEventManager::ready() {
    const CatalogState* s = engine::PerRun<CatalogState>::Find();
    return s && s->ready;
}

// League 3 gives "league03", 12 gives "league12" and 100 gives "league100".
std::string AnalyticsEventManager::LeagueToString(int num) {
    return "league" + Padded(num, 2);
}

// Game events -------------------------------------------------------------------------------

void AnalyticsEventManager::BattleResult(int league, int result) {
    // Indexed by `result`, so the order fixes the meaning of the codes: result 1 in league 3 sends
    // "league03_win". The range check below must follow the table's size.
    static constexpr const char* kResults[] = {"lose", "win", "revive"};
    if (result < 0 || result > 2) return;
    Send(LeagueToString(league) + "_" + kResults[result]);
}

void AnalyticsEventManager::LeagueTopRank(int league) {
    Send(LeagueToString(league) + "_rank1");
}
void AnalyticsEventManager::ClaimDailyRewards() {
    Send("ad_reward_daily");
}
void AnalyticsEventManager::ClaimBattleEndMultiplyReward() {
    Send("ad_reward_battleend");
}
void AnalyticsEventManager::UseSkillFreeSpin() {
    Send("ad_reward_skillfreespin");
}
void AnalyticsEventManager::ClaimGetMoreCoins() {
    Send("ad_reward_getmorecoins");
}

void AnalyticsEventManager::UseIngameRewards(int id) {
    static constexpr const char* kRewards[] = {"godmode", "recovery", "bomb"};
    // Keeps the id inside kRewards; a new entry there needs a higher upper bound here.
    if (id < 0 || id > 2) {
        engine::log::Warning("[UseIngameRewards] wrong rewards id");
        return;
    }
    Send(std::string("ad_reward_ingame_") + kRewards[id]);
}

void AnalyticsEventManager::EquipSkill(int skill_id) {
    Send("skill_" + std::to_string(skill_id));
}

// Advert events -----------------------------------------------------------------------------

void AnalyticsEventManager::UpdateAdImpressionCount() {
    // Interstitial and rewarded displays share this count, so three of one and two of the other
    // reach 5. The equality test sends the event on the fifth advert of a run and not on later
    // ones.
    CatalogState& s = Counters();
    s.ad_impression_count += 1;
    if (s.ad_impression_count == 5) Send("ad_impression_5_times");
}

void AnalyticsEventManager::AdInterstitialDisplay() {
    // A single display can send several events, as the run count and the all-time count have
    // separate milestones. The 10th of this run that is also the 50th overall sends
    // "interstitial_impression_010" and "interstitial_impression_alltime_0050".
    CatalogState& s = Counters();
    s.interstitial_impression_count += 1;
    AnalyticsUtils::LogEvent("ad_interstitial_count", "count", s.interstitial_impression_count);
    UpdateAdImpressionCount();
    if (IsOneOf(s.interstitial_impression_count, {1, 3, 5, 7, 10, 30, 50, 70, 100}))
        Send("interstitial_impression_" + Padded(s.interstitial_impression_count, 3));
    s.interstitial_impression_alltime_count += 1;
    PlayerPrefs::SetInt(key_interstitialImpressionAlltimeCount,
                        s.interstitial_impression_alltime_count);
    if (IsOneOf(s.interstitial_impression_alltime_count, {1, 10, 50, 100, 250, 500}))
        Send("interstitial_impression_alltime_" +
             Padded(s.interstitial_impression_alltime_count, 4));
    // Time from the close of the previous interstitial to this display: closed at 100 s and shown
    // at 160 s gives 60. The first one in a run has no predecessor and sends no interval.
    if (s.adInterstitialEndTime > 0)
        AnalyticsUtils::LogEvent("interval_from_last_interstitial", "elpased_time_sec",
                                 engine::Time::timeAsDouble() - s.adInterstitialEndTime);
}

void AnalyticsEventManager::AdInterstitialEnd() {
    CatalogState& s = Counters();
    // One clock reading serves as the end of this interval and the start of the next. Closes at
    // 100 s and 160 s send 60 and leave 160 stored.
    const double now = engine::Time::timeAsDouble();
    if (s.adInterstitialEndTime > 0)
        AnalyticsUtils::LogEvent("interval_between_end_of_interstitial", "elpased_time_sec",
                                 now - s.adInterstitialEndTime);
    s.adInterstitialEndTime = now;
}

void AnalyticsEventManager::AdRewardDisplay() {
    // Rewarded adverts have milestones for the all-time count only; the run count goes out as a
    // parameter on every display.
    CatalogState& s = Counters();
    s.ad_reward_count += 1;
    AnalyticsUtils::LogEvent("ad_reward_count", "count", s.ad_reward_count);
    UpdateAdImpressionCount();
    s.reward_alltime_count += 1;
    PlayerPrefs::SetInt(key_rewardAlltimeCount, s.reward_alltime_count);
    if (IsOneOf(s.reward_alltime_count, {1, 10, 50, 100, 250, 500}))
        Send("reward_alltime_" + Padded(s.reward_alltime_count, 4));
}

// Operations the game does not call --------------------------------------------------------------

void AnalyticsEventManager::GameStart() {
    // The count spans runs, and UpdateFirstPlayTime1Min relies on it to recognise a first session,
    // so call this before the minutes are counted.
    CatalogState& s = Counters();
    s.total_play_count += 1;
    PlayerPrefs::SetInt(key_totalPlaycount, s.total_play_count);
    engine::log::Info(" total_play_count " + std::to_string(s.total_play_count));
    if (s.total_play_count == 10) Send("play_10_times");
}

bool AnalyticsEventManager::UpdateFirstPlayTime1Min() {
    CatalogState& s = Counters();
    // A count of 0 passes as well, so minutes are counted even if GameStart has not been called.
    if (s.total_play_count > 1) return false;
    s.firstplay_time_min += 1;
    // Minute 30 is the last one reported; from the 31st call on the result is false, which tells
    // the caller it can stop.
    if (s.firstplay_time_min > 30) return false;
    engine::log::Info("UpdateFirstPlayTime (m)" + std::to_string(s.firstplay_time_min));
    // Sent once per milestone: a second copy would count every minute twice.
    if (IsOneOf(s.firstplay_time_min, {1, 3, 5, 7, 10, 30}))
        AnalyticsUtils::LogEvent("D0", "total_usage_min", s.firstplay_time_min);
    return true;
}

void AnalyticsEventManager::LevelStart() {
    CatalogState& s = Counters();
    s.total_level_start_count += 1;
    PlayerPrefs::SetInt(key_totalLevelStartCount, s.total_level_start_count);
    // The count is already raised and spans runs, so 1 means the player's first start ever, not
    // the first in this run.
    Send(s.total_level_start_count == 1 ? "stage_first_start" : "stage_start");
}

void AnalyticsEventManager::LevelClear() {
    CatalogState& s = Counters();
    s.total_level_clear_count += 1;
    PlayerPrefs::SetInt(key_totalLevelClearCount, s.total_level_clear_count);
    Send(s.total_level_clear_count == 1 ? "stage_first_end" : "stage_end");
    // Comes on top of the event above: the first clear sends "stage_first_end" and
    // "stage_clear_001", the fifth "stage_end" and "stage_clear_005".
    if (IsOneOf(s.total_level_clear_count, {1, 5, 10, 20, 50, 100}))
        Send("stage_clear_" + Padded(s.total_level_clear_count, 3));
}

void AnalyticsEventManager::OnAppFocus(bool) {}

void AnalyticsEventManager::OnAppQuit() {
    // Nothing is saved here, since the all-time counts were handed to the preference store as they
    // changed.
    engine::log::Info("play count " + std::to_string(Counters().total_play_count));
}

// Counters ---------------------------------------------------------------------------------------

int AnalyticsEventManager::total_play_count() {
    // The readers go through Counters() too, so a call before init returns the stored value and
    // not 0.
    return Counters().total_play_count;
}
int AnalyticsEventManager::total_level_start_count() {
    return Counters().total_level_start_count;
}
int AnalyticsEventManager::total_level_clear_count() {
    return Counters().total_level_clear_count;
}
int AnalyticsEventManager::interstitial_impression_alltime_count() {
    return Counters().interstitial_impression_alltime_count;
}
int AnalyticsEventManager::reward_alltime_count() {
    return Counters().reward_alltime_count;
}
int AnalyticsEventManager::ad_impression_count() {
    return Counters().ad_impression_count;
}
int AnalyticsEventManager::interstitial_impression_count() {
    return Counters().interstitial_impression_count;
}
int AnalyticsEventManager::ad_reward_count() {
    return Counters().ad_reward_count;
}
int AnalyticsEventManager::firstplay_time_min() {
    return Counters().firstplay_time_min;
}
std::optional<engine::DateTime> AnalyticsEventManager::first_play_date() {
    // Empty until init has run, because LoadCounters does not read the date.
    return Counters().first_play_date;
}
double AnalyticsEventManager::_adInterstitialEndTime() {
    return Counters().adInterstitialEndTime;
}

}  // namespace vantro::analytics
