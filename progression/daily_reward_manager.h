// Rewards on a wall-clock timer: the once-a-day reward (a 7-day login cycle of coins and
// skill cards, or the coin gift; one 24-hour timer for both), five free gacha spins per
// 24 hours, and the "daily_reward_ready" notification for when the timer runs out.
// Times are stored as engine::DateTime text; an empty text means never.
//
// Notifications go out through onCancelNotification / onScheduleNotification; the game
// controller forwards them to the notification component when it exists (none bound:
// skipped silently).
#pragma once
#include <string>
#include <string_view>

#include "engine/core/date_time.h"
#include "engine/core/event.h"
#include "engine/core/per_run.h"

namespace gameplay {

class DailyRewardManager {
  public:
    static constexpr std::string_view key_lastGetCoinReward = "lastGetCoinReward";
    static constexpr std::string_view key_lastSkillFreeSpin = "lastSkillFreeSpin";
    static constexpr std::string_view key_skillFreeSpinRemain = "skillFreeSpinRemain";
    static constexpr std::string_view key_rewardDays = "rewardDays";
    static constexpr int maxSkillFreeSpins = 5;  // per 24-hour period
    static constexpr int loginCycleDays = 7;
    static constexpr double dailyPeriodHours = 24.0;
    static constexpr std::string_view notificationId = "daily_reward_ready";
    static constexpr std::string_view notificationText =
        "Your Daily Reward is ready! Launch the game to collect it!";

    // One run's state, in the live engine.
    struct RunData {
        int skillFreeSpinRemain = 0;
        engine::Event<const std::string&> onCancelNotification;
        engine::Event<const std::string&, const std::string&, engine::DateTime>
            onScheduleNotification;
    };

    // Free spins left, as last read or used.
    static constexpr engine::RunField<RunData, &RunData::skillFreeSpinRemain> skillFreeSpinRemain{};

    // (notification id): cancel the scheduled notification of that id.
    static constexpr engine::RunEvent<RunData, &RunData::onCancelNotification>
        onCancelNotification{};
    // (notification id, message, local fire time): schedule it.
    static constexpr engine::RunEvent<RunData, &RunData::onScheduleNotification>
        onScheduleNotification{};

    // Day of the login cycle (1..7) that the next claim pays; an odd stored value is
    // clamped with a warning.
    static int rewardDays();
    // True when the advert service is ready, a rewarded advert is loaded and 24 hours
    // have passed since the last daily claim (else re-schedules the notification).
    static bool LoginRewardsAvailabe();
    // Marks today's daily reward as taken (the coin gift).
    static void GetCoinRewards();
    // Pays the current login-cycle day x `mult`, marks today taken, advances the cycle
    // and schedules the next notification. Returns "skill" when cards were paid on a
    // card day, else "coin".
    static std::string GotDayRewards(int mult);
    // Refills the free spins to 5 once 24 hours have passed since the last free spin.
    static void UpdateSkillFreeSpinRemain();
    // One free spin granted: count it down and restart the 24-hour period.
    static void UseSkillFreeSpin();

  private:
    static bool CheckDailyDate(std::string_view lastClaimed);
    static void SaveNowDate(std::string_view key);
    static void AddNotificaion(double hour);
};

}  // namespace gameplay
