// Daily rewards on an injected clock: the 24-hour timer and its notification, the seven-
// day login cycle, free spins, and odd stored values.
#include <gtest/gtest.h>

#include "engine/storage/preference_store.h"
#include "tests/game/progression_support.h"

namespace {

using engine::DateTime;
using engine::PlayerPrefs;
using gameplay::CoinManager;
using gameplay::DailyRewardManager;
using gameplay::RewardedAds;
using gameplay::SkillManager;
using progression_test::LogCapture;

// Fixture that runs the daily rewards without waiting or real adverts. Its clock starts at a fixed
// date and moves only when a test calls SetNow, both advert hooks start out answering yes, and
// what the manager schedules or cancels lands in two vectors that the tests read back.
class DailyTest : public progression_test::ProgressionTest {
  protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        // The fixed start lets tests write expected times as plain dates: a claim at 10:00 on 10
        // March opens again at 10:00 on 11 March.
        SetNow(DateTime::FromCivil(2026, 3, 10, 10, 0, 0));
        BindAds(true, true);
        DailyRewardManager::onScheduleNotification.Subscribe(
            [this](const std::string& id, const std::string& text, DateTime at) {
                scheduled.push_back({id, text, at});
            });
        DailyRewardManager::onCancelNotification.Subscribe(
            [this](const std::string& id) { cancelled.push_back(id); });
    }
    // Each call replaces both hooks with lambdas holding copies of the arguments, so a test can
    // change the answers midway, and can bind again after Unbind or a relaunch.
    static void BindAds(bool ready, bool loaded) {
        RewardedAds::ready = [ready] { return ready; };
        RewardedAds::isRewaredAdAvailable = [loaded] { return loaded; };
    }
    // The members stand in the order of the callback's arguments, which lets the subscriber build
    // an entry as {id, text, at}.
    struct Scheduled {
        std::string id, text;
        DateTime at;
    };
    // Entries pile up over the whole test, so tests that check an exact count after earlier claims
    // clear the list first.
    std::vector<Scheduled> scheduled;
    std::vector<std::string> cancelled;
};

TEST_F(DailyTest, FirstVisitHasTheRewardReady) {
    EXPECT_EQ(DailyRewardManager::rewardDays(), 1);
    EXPECT_TRUE(DailyRewardManager::LoginRewardsAvailabe());
    // With no claim stored there is no waiting time to announce, so the check schedules nothing.
    EXPECT_TRUE(scheduled.empty());
}

// No claim has been made, so the timer is already open and the advert hooks alone decide. Either
// hook answering no, or no hook at all, is enough to refuse the reward.
TEST_F(DailyTest, RewardNeedsTheAdvertService) {
    BindAds(false, true);
    EXPECT_FALSE(DailyRewardManager::LoginRewardsAvailabe());
    BindAds(true, false);
    EXPECT_FALSE(DailyRewardManager::LoginRewardsAvailabe());
    RewardedAds::Unbind();
    EXPECT_FALSE(DailyRewardManager::LoginRewardsAvailabe());
}

TEST_F(DailyTest, TwentyFourHourTimerAndItsNotification) {
    DailyRewardManager::GetCoinRewards();  // claimed at 10:00
    // Drops whatever the claim itself scheduled, so that the count of one below belongs to the
    // check at 09:00.
    scheduled.clear();
    LogCapture log;
    SetNow(DateTime::FromCivil(2026, 3, 11, 9, 0, 0));
    EXPECT_FALSE(DailyRewardManager::LoginRewardsAvailabe());
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].id, "daily_reward_ready");
    EXPECT_EQ(scheduled[0].text, "Your Daily Reward is ready! Launch the game to collect it!");
    // The claim at 10:00 plus 24 hours gives 10:00 the next day; at 09:00 that is 23 hours passed
    // and one to go, the same figures as in the log lines below.
    EXPECT_EQ(scheduled[0].at, DateTime::FromCivil(2026, 3, 11, 10, 0, 0)) << "one hour ahead";
    // This list is not cleared after the claim, so it proves a single cancellation since SetUp:
    // the pending notification is replaced, not doubled.
    EXPECT_EQ(cancelled, std::vector<std::string>{"daily_reward_ready"});
    EXPECT_TRUE(log.HasInfo("now 03/11/2026 09:00:00 lastClaimed 03/10/2026 10:00:00"));
    EXPECT_TRUE(log.HasInfo("[login rewards] timeSpan 23h"));
    EXPECT_TRUE(log.HasInfo("[login rewards] next in 1h"));

    SetNow(DateTime::FromCivil(2026, 3, 11, 10, 0, 0));
    // The limit is inclusive: 23 hours refuse, 24 hours to the second allow.
    EXPECT_TRUE(DailyRewardManager::LoginRewardsAvailabe()) << "exactly 24 hours later";
    // The one entry is still that of the 09:00 check.
    EXPECT_EQ(scheduled.size(), 1u) << "no notification when ready";
}

// Claims all seven days in turn, first with multiplier 1 and then with 5. The multiplier applies
// to coins and cards alike: day 7 gives 5000 coins and one of each of three cards, or 25000 coins
// and five of each.
TEST_F(DailyTest, LoginCycleOfSevenDays) {
    struct Day {
        int coins;  // x mult
        std::vector<int> cards;
        const char* result;
    };
    // Row d - 1 holds day d. Day 7 pays coins as well as cards, yet its result is "skill", so the
    // result string does not tell whether coins were paid.
    const Day days[] = {{1000, {}, "coin"},
                        {2000, {}, "coin"},
                        {0, {1009}, "skill"},
                        {3000, {}, "coin"},
                        {4000, {}, "coin"},
                        {0, {1010}, "skill"},
                        {5000, {1006, 1007, 1008}, "skill"}};
    for (int mult : {1, 5}) {
        // A missing key reads as day 1, so each pass starts at the head of the cycle whatever the
        // pass before left behind.
        PlayerPrefs::DeleteKey(DailyRewardManager::key_rewardDays);
        for (int d = 1; d <= 7; ++d) {
            const Day& day = days[d - 1];
            ASSERT_EQ(DailyRewardManager::rewardDays(), d);
            // Balance and card counts carry over between days and passes, so the checks compare
            // differences, not totals.
            const int coinsBefore = CoinManager::totalCoins();
            std::map<int, int> cardsBefore;
            for (int id : day.cards) cardsBefore[id] = SkillManager::GetSkillInfo(id)->count;

            EXPECT_EQ(DailyRewardManager::GotDayRewards(mult), day.result) << "day " << d;
            EXPECT_EQ(CoinManager::totalCoins() - coinsBefore, day.coins * mult) << "day " << d;
            for (int id : day.cards)
                EXPECT_EQ(SkillManager::GetSkillInfo(id)->count - cardsBefore[id], mult)
                    << "day " << d << " skill " << id;
            // The list must describe the latest claim alone. Day 4 expects it empty although day 3
            // has just added card 1009, so a claim that left the old list standing would fail
            // here.
            EXPECT_EQ(SkillManager::last_GotSkill_list().size(), day.cards.size()) << "day " << d;
            EXPECT_EQ(PlayerPrefs::GetString(DailyRewardManager::key_lastGetCoinReward),
                      now_.ToString());
            // Claiming stops the timer and schedules the next notification 24 hours on.
            EXPECT_FALSE(DailyRewardManager::LoginRewardsAvailabe());
            ASSERT_FALSE(scheduled.empty());
            // One full period passes between claims, which also gives each claim its own time
            // stamp: a claim that kept the old stamp would fail the comparison with now_ on the
            // next day.
            SetNow(now_.AddHours(24));
        }
        EXPECT_EQ(DailyRewardManager::rewardDays(), 1) << "the cycle starts again";
    }
}

TEST_F(DailyTest, DaySevenWithTheAdvertMultiplier) {
    // Jumps straight to the last day by writing the stored value, without playing the six days
    // before it.
    PlayerPrefs::SetInt(DailyRewardManager::key_rewardDays, 7);
    LogCapture log;
    const int coins = CoinManager::totalCoins();
    EXPECT_EQ(DailyRewardManager::GotDayRewards(5), "skill");
    // 5000 coins times the multiplier 5.
    EXPECT_EQ(CoinManager::totalCoins(), coins + 25000);
    for (int id : {1006, 1007, 1008}) EXPECT_EQ(SkillManager::GetSkillInfo(id)->count, 5) << id;
    EXPECT_EQ(DailyRewardManager::rewardDays(), 1);
    EXPECT_TRUE(log.HasInfo("got day 7"));
    EXPECT_TRUE(log.HasInfo("next rewards day 1"));
    // The line shows count 0 although the claim leaves 5, so it describes the card as it was
    // before the new ones were added.
    EXPECT_TRUE(log.HasInfo("id 1006 lv 1/1 count 0/5 new True lvUp False"));
    ASSERT_FALSE(scheduled.empty());
    EXPECT_EQ(scheduled.back().at, now_.AddHours(24));

    // Everything of the claim is stored: a relaunch sees coins, cards, day and date.
    Relaunch();
    EXPECT_EQ(CoinManager::totalCoins(), coins + 25000);
    for (int id : {1006, 1007, 1008}) EXPECT_EQ(SkillManager::GetSkillInfo(id)->count, 5) << id;
    EXPECT_EQ(DailyRewardManager::rewardDays(), 1);
    // Missing adverts would also make the check answer false. With the hooks set again, the stored
    // claim time is the reason left for the refusal.
    BindAds(true, true);
    EXPECT_FALSE(DailyRewardManager::LoginRewardsAvailabe());
}

// Both rewards go by the same stored claim time, so taking the gift closes the login bonus for 24
// hours too, but the day number stays where it was.
TEST_F(DailyTest, TheCoinGiftAndTheLoginBonusShareOneTimer) {
    DailyRewardManager::GetCoinRewards();
    EXPECT_FALSE(DailyRewardManager::LoginRewardsAvailabe());
    EXPECT_EQ(DailyRewardManager::rewardDays(), 1) << "the gift does not advance the cycle";
    SetNow(now_.AddHours(30));
    EXPECT_TRUE(DailyRewardManager::LoginRewardsAvailabe());
}

// The cycle counts claims, not calendar days: after day 1 and a gap of nine days the next reward
// is day 2, neither back at 1 nor further on.
TEST_F(DailyTest, SkippedDaysContinueWhereThePlayerStopped) {
    DailyRewardManager::GotDayRewards(1);
    SetNow(now_.AddDays(9));
    EXPECT_TRUE(DailyRewardManager::LoginRewardsAvailabe());
    EXPECT_EQ(DailyRewardManager::rewardDays(), 2);
}

TEST_F(DailyTest, FreeSpins) {
    // No spin is stored yet, so the update fills the count to its full five.
    DailyRewardManager::UpdateSkillFreeSpinRemain();
    EXPECT_EQ(DailyRewardManager::skillFreeSpinRemain, 5);
    // Five free spins within an hour.
    for (int i = 0; i < 5; ++i) {
        DailyRewardManager::UseSkillFreeSpin();
        SetNow(now_.AddSeconds(600));
    }
    // The spins fall at 10:00, 10:10, 10:20, 10:30 and 10:40, and the loop leaves the clock at
    // 10:50; taking off ten minutes gives the time of the last spin.
    const DateTime fifth = now_.AddSeconds(-600);
    EXPECT_EQ(PlayerPrefs::GetInt(DailyRewardManager::key_skillFreeSpinRemain), 0);
    EXPECT_EQ(PlayerPrefs::GetString(DailyRewardManager::key_lastSkillFreeSpin), fifth.ToString());

    scheduled.clear();
    // An hour short of the period, counted from the fifth spin: the count stays 0 and the
    // notification is set for the hour at which it refills.
    SetNow(fifth.AddHours(23));
    DailyRewardManager::UpdateSkillFreeSpinRemain();
    EXPECT_EQ(DailyRewardManager::skillFreeSpinRemain, 0);
    ASSERT_EQ(scheduled.size(), 1u) << "the free-spin check schedules too";
    EXPECT_EQ(scheduled[0].at, fifth.AddHours(24));

    SetNow(fifth.AddHours(24));
    DailyRewardManager::UpdateSkillFreeSpinRemain();
    // The refill gives back all five at once and is stored as well as kept in memory.
    EXPECT_EQ(DailyRewardManager::skillFreeSpinRemain, 5);
    EXPECT_EQ(PlayerPrefs::GetInt(DailyRewardManager::key_skillFreeSpinRemain), 5);
}

// The 24 hours run from the latest spin, not the first. Spins at hours 0 and 20 followed by a
// check at hour 30 leave 5 - 2 = 3; counting from the first spin would have refilled to 5.
TEST_F(DailyTest, EachFreeSpinRestartsThePeriod) {
    DailyRewardManager::UpdateSkillFreeSpinRemain();
    DailyRewardManager::UseSkillFreeSpin();
    SetNow(now_.AddHours(20));
    DailyRewardManager::UseSkillFreeSpin();
    SetNow(now_.AddHours(10));  // 30 h after the first, 10 h after the second
    DailyRewardManager::UpdateSkillFreeSpinRemain();
    EXPECT_EQ(DailyRewardManager::skillFreeSpinRemain, 3);
}

TEST_F(DailyTest, OddStoredValuesFallBackWithAWarning) {
    {
        PlayerPrefs::SetString(DailyRewardManager::key_lastGetCoinReward, "yesterday-ish");
        LogCapture log;
        // A time that cannot be parsed counts as no claim at all, so a damaged value opens the
        // reward instead of locking it for good.
        EXPECT_TRUE(DailyRewardManager::LoginRewardsAvailabe()) << "unreadable time: never";
        EXPECT_TRUE(log.HasWarning("yesterday-ish"));
        DailyRewardManager::GetCoinRewards();
        EXPECT_TRUE(
            DateTime::Parse(PlayerPrefs::GetString(DailyRewardManager::key_lastGetCoinReward))
                .has_value())
            << "the next claim stores a readable time";
    }
    struct OddDay {
        int stored, day;
        const char* result;
    };
    // Days are held to 1 to 7: 0 and -3 become day 1, and 9 becomes day 7.
    const OddDay days[] = {{0, 1, "coin"}, {-3, 1, "coin"}, {9, 7, "skill"}};
    for (const auto& c : days) {
        PlayerPrefs::SetInt(DailyRewardManager::key_rewardDays, c.stored);
        LogCapture log;
        EXPECT_EQ(DailyRewardManager::rewardDays(), c.day) << c.stored;
        EXPECT_TRUE(log.HasWarning("rewardDays")) << c.stored;
        // The cycle keeps paying instead of sticking on an unknown day.
        EXPECT_EQ(DailyRewardManager::GotDayRewards(1), c.result) << c.stored;
        EXPECT_TRUE(log.HasInfo("got day " + std::to_string(c.day))) << c.stored;
        // The next day follows from the corrected day, not the stored one: 1 % 7 + 1 = 2, and 7 %
        // 7 + 1 = 1 wraps around. The stored value is therefore back in range after one claim.
        EXPECT_EQ(PlayerPrefs::GetInt(DailyRewardManager::key_rewardDays), c.day % 7 + 1);
    }
    // The count is held to 0 to 5.
    const std::pair<int, int> spins[] = {{-1, 0}, {40, 5}};
    for (auto [stored, expected] : spins) {
        PlayerPrefs::SetInt(DailyRewardManager::key_skillFreeSpinRemain, stored);
        DailyRewardManager::UseSkillFreeSpin();  // stamps now: no refill on this check
        // Using a spin rewrites the count, so the odd value is put back. The fresh stamp stays,
        // and without it a refill to 5 would hide whether -1 is really read as 0.
        PlayerPrefs::SetInt(DailyRewardManager::key_skillFreeSpinRemain, stored);
        LogCapture log;
        DailyRewardManager::UpdateSkillFreeSpinRemain();
        EXPECT_EQ(DailyRewardManager::skillFreeSpinRemain, expected) << stored;
        EXPECT_TRUE(log.HasWarning("skillFreeSpinRemain")) << stored;
    }
}

}  // namespace
