// AnalyticsEventManager: the catalogue of the game's analytics events. One operation per
// game event builds its name (and parameter) and keeps the counters behind the milestone
// events. Events go through AnalyticsUtils::LogEvent, so they are dropped until the
// service is ready; counters count either way. All-time counters and the first-play date
// are kept in the preference store, the others for one run.
#pragma once
#include <optional>
#include <string>

#include "engine/core/date_time.h"

namespace vantro::analytics {

class AnalyticsEventManager {
  public:
    // Preference keys ------------------------------------------------------------------
    static constexpr const char* key_totalPlaycount = "player_playcount";
    static constexpr const char* key_totalLevelStartCount = "total_level_start_count";
    static constexpr const char* key_totalLevelClearCount = "total_level_clear_count";
    static constexpr const char* key_interstitialImpressionAlltimeCount =
        "interstitial_impression_alltime_count";
    static constexpr const char* key_rewardAlltimeCount = "reward_alltime_count";
    static constexpr const char* key_firstPlayDate = "first_play_date";

    // Start-up (AnalyticsUtils) ----------------------------------------------------------
    // Loads the counters; on a first launch (no stored first-play date) sends "first_open"
    // and stores the date. Then ready().
    static void init();
    static bool ready();

    // Game events ----------------------------------------------------------------------
    // "leagueNN_win" (1), "_lose" (0), "_revive" (2); any other result sends nothing.
    static void BattleResult(int league, int result);
    static void LeagueTopRank(int league);       // "leagueNN_rank1"
    static void ClaimDailyRewards();             // "ad_reward_daily"
    static void ClaimBattleEndMultiplyReward();  // "ad_reward_battleend"
    static void UseSkillFreeSpin();              // "ad_reward_skillfreespin"
    static void ClaimGetMoreCoins();             // "ad_reward_getmorecoins"
    // "ad_reward_ingame_godmode" (0), "_recovery" (1), "_bomb" (2); others warn, send nothing.
    static void UseIngameRewards(int id);
    static void EquipSkill(int skill_id);  // "skill_" + id

    // Advert events (the ads facade) --------------------------------------------------------
    static void AdInterstitialDisplay();
    static void AdInterstitialEnd();
    static void AdRewardDisplay();

    // Operations the game does not call ------------------------------------------------------
    static void GameStart();
    // Once per minute of a first session's play; false when not counting (any more).
    static bool UpdateFirstPlayTime1Min();
    static void LevelStart();
    static void LevelClear();
    static void OnAppFocus(bool focus);
    static void OnAppQuit();

    // Counters -------------------------------------------------------------------------
    static int total_play_count();
    static int total_level_start_count();
    static int total_level_clear_count();
    static int interstitial_impression_alltime_count();
    static int reward_alltime_count();
    static int ad_impression_count();
    static int interstitial_impression_count();
    static int ad_reward_count();
    static int firstplay_time_min();
    static std::optional<engine::DateTime> first_play_date();
    static double _adInterstitialEndTime();  // scaled engine seconds; 0 before the first close

  private:
    static std::string LeagueToString(int num);
    static void UpdateAdImpressionCount();
};

}  // namespace vantro::analytics
