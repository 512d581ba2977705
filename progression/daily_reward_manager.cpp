/*
 * Decides when daily rewards and free spins are due by comparing stored claim times with the
 * clock, and pays the login-cycle day. A claim stores the current time under its key;
 * CheckDailyDate later reads that text back and either reports the period as over or schedules a
 * notification for the hours left. Coins and cards are paid through CoinManager and SkillManager,
 * while the cycle day and the spin count are kept in the preference store.
 */
#include "progression/daily_reward_manager.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/storage/preference_store.h"
#include "progression/coin_manager.h"
#include "progression/rewarded_ads.h"
#include "progression/skill_manager.h"
#include "progression/stored_values.h"

namespace gameplay {
namespace {

// Shortest text that reads back as the same number ("23", "1.5").
std::string HoursText(double hours) {
    // The shortest form of a double needs at most 24 characters, so 32 always suffice and res.ec
    // is not checked.
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, hours);
    return std::string(buf, res.ptr);
}

int TimesMult(int base, int mult) {
    // Widened before multiplying so the product cannot wrap: 5000 x 1000000 is clamped to
    // 2147483647.
    return static_cast<int>(
        std::clamp<int64_t>(static_cast<int64_t>(base) * mult, INT_MIN, INT_MAX));
}

void PayCards(std::initializer_list<int> ids, int mult) {
    for (int id : ids) SkillManager::GotSkill(id, mult);
    SkillManager::Save();
}

}  // namespace

int DailyRewardManager::rewardDays() {
    // A missing value gives day 1 and a stored 9 gives day 7, so the switch in GotDayRewards
    // always finds a case.
    return stored_values::GetClampedInt(key_rewardDays, 1, 1, loginCycleDays);
}

bool DailyRewardManager::LoginRewardsAvailabe() {
    // CheckDailyDate comes last because && stops early: without a ready advert no notification is
    // rescheduled.
    return RewardedAds::Ready() && RewardedAds::IsRewaredAdAvailable() &&
           CheckDailyDate(engine::PlayerPrefs::GetString(key_lastGetCoinReward));
}

bool DailyRewardManager::CheckDailyDate(std::string_view lastClaimed) {
    if (lastClaimed.empty()) return true;
    const auto last = engine::DateTime::Parse(lastClaimed);
    if (!last) {
        // Counting it as never pays once and then stores a readable time again.
        engine::log::Warning("[login rewards] stored time \"" + std::string(lastClaimed) +
                             "\" is unreadable; treating it as never");
        return true;
    }
    const engine::DateTime now = engine::DateTime::Now();
    const double hours = (now - *last).TotalHours();
    engine::log::Info("now " + now.ToString() + " lastClaimed " + last->ToString());
    engine::log::Info("[login rewards] timeSpan " + HoursText(hours) + "h");
    // Exactly 24 hours counts as due. A claim 22.5 hours ago leaves 1.5, so the notification is
    // set 1.5 hours ahead.
    if (hours >= dailyPeriodHours) return true;
    const double next = dailyPeriodHours - hours;
    engine::log::Info("[login rewards] next in " + HoursText(next) + "h");
    AddNotificaion(next);
    return false;
}

void DailyRewardManager::SaveNowDate(std::string_view key) {
    engine::PlayerPrefs::SetString(key, engine::DateTime::Now().ToString());
}

void DailyRewardManager::GetCoinRewards() {
    SaveNowDate(key_lastGetCoinReward);
}

std::string DailyRewardManager::GotDayRewards(int mult) {
    // Coins, the claim time and the next day commit together: a crash cannot pay a day
    // twice or skip one.
    engine::PlayerPrefs::Transaction transaction;
    SkillManager::ClearLastGotSkillList();
    const int day = rewardDays();
    std::string result = "coin";
    switch (day) {
        case 1:
            CoinManager::GetCoins(TimesMult(1000, mult), false);
            break;
        case 2:
            CoinManager::GetCoins(TimesMult(2000, mult), false);
            break;
        case 3:
            PayCards({1009}, mult);
            result = "skill";
            break;
        case 4:
            CoinManager::GetCoins(TimesMult(3000, mult), false);
            break;
        case 5:
            CoinManager::GetCoins(TimesMult(4000, mult), false);
            break;
        case 6:
            PayCards({1010}, mult);
            result = "skill";
            break;
        case 7:
            CoinManager::GetCoins(TimesMult(5000, mult), false);
            PayCards({1006, 1007, 1008}, mult);
            // Day 7 pays coins as well, but the cards decide the returned text.
            result = "skill";
            break;
        default:
            break;
    }
    SkillManager::LogGotSkillInfo();
    SaveNowDate(key_lastGetCoinReward);
    engine::log::Info("got day " + std::to_string(day));
    const int next = day == loginCycleDays ? 1 : day + 1;
    engine::PlayerPrefs::SetInt(key_rewardDays, next);
    engine::log::Info("next rewards day " + std::to_string(next));
    AddNotificaion(dailyPeriodHours);
    return result;
}

void DailyRewardManager::UpdateSkillFreeSpinRemain() {
    skillFreeSpinRemain = stored_values::GetClampedInt(key_skillFreeSpinRemain, maxSkillFreeSpins,
                                                       0, maxSkillFreeSpins);
    // The stored time is left alone here, so once the period is over each call refills the count
    // until UseSkillFreeSpin stores a new time.
    if (CheckDailyDate(engine::PlayerPrefs::GetString(key_lastSkillFreeSpin))) {
        skillFreeSpinRemain = maxSkillFreeSpins;
        engine::PlayerPrefs::SetInt(key_skillFreeSpinRemain, maxSkillFreeSpins);
    }
}

void DailyRewardManager::UseSkillFreeSpin() {
    engine::PlayerPrefs::Transaction transaction;  // the count and its period together
    skillFreeSpinRemain -= 1;
    engine::PlayerPrefs::SetInt(key_skillFreeSpinRemain, skillFreeSpinRemain);
    SaveNowDate(key_lastSkillFreeSpin);
}

void DailyRewardManager::AddNotificaion(double hour) {
    const std::string id(notificationId);
    // Cancelled first because both events carry the same id; in the reverse order the cancel would
    // hit the new notification.
    onCancelNotification.Raise(id);
    onScheduleNotification.Raise(id, std::string(notificationText),
                                 engine::DateTime::Now().AddHours(hour));
}

}  // namespace gameplay
