// The daily rewards through clicks: the login bonus's day cycle with the normal and the
// x5-by-advert claims and the stamp card, and the coin gift's two answers; a failed advert
// pays nothing and leaves the choice open.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/ui_text.h"
#include "game/game_manager.h"
#include "progression/coin_manager.h"
#include "progression/daily_reward_manager.h"
#include "progression/skill_manager.h"
#include "screens/game_lobby.h"
#include "screens/lobby_skill.h"
#include "screens/login_bonus.h"
#include "tests/screens/lobby_support.h"
#include "tests/support/headless.h"

namespace {

using gameplay::CoinManager;
using gameplay::DailyRewardManager;
using gameplay::SkillManager;

// The lobby is looked up afresh on each call, because a test that comes back from a battle or
// relaunches must not hold on to the lobby of an earlier visit.
gameplay::GameLobby* GameLobby() {
    return gameplay::GameLobby::Instance();
}

class LoginBonusTest : public lobbytest::LobbyTest {
  protected:
    LoginBonusTest() : LobbyTest("lobby_daily") {}
    // The lobby of a player due a reward on `day`; the popup is up once an advert loads.
    void LaunchOnDay(int day, lobbytest::LaunchOptions o = {}) {
        // This first launch exists only so that preferences can be written while an engine is
        // running; the second one boots with them. The default options also take today's reward
        // during it, so the keys are changed after the launch, and the deleted key makes a reward
        // due again.
        game_->Launch({});
        engine::PlayerPrefs::SetInt("rewardDays", day);
        engine::PlayerPrefs::DeleteKey("lastGetCoinReward");
        game_->Shutdown();
        // Forced whatever the caller passed, since a taken reward would keep the popup away. The
        // other options, such as the advert failure rate, reach the second launch unchanged.
        o.dailyTaken = false;
        ASSERT_NO_FATAL_FAILURE(game_->Launch(o));
        ASSERT_TRUE(game_->RunUntilLobby());
    }
    // The search includes inactive objects, so a hidden popup can be inspected too. The result is
    // dereferenced without a check: call this only with the lobby loaded, and call it again after
    // a relaunch instead of keeping the reference.
    gameplay::UI_LogingBonus& Bonus() {
        return *game_->world().FindObjectOfType<gameplay::UI_LogingBonus>(true);
    }
    // Waits at most 300 frames, which is five seconds at 60 frames a second, and returns false if
    // the popup is still hidden then.
    bool RunUntilShown() {
        return game_->eng().RunUntil([&] { return Bonus().gameObject().activeSelf(); }, 60 * 5);
    }
    int Cards(int id) { return SkillManager::GetSkillInfo(id)->count; }
    // Taken for today: a relaunch with the reward not marked taken offers no login bonus.
    void RelaunchOffersNoBonus() {
        // The relaunch reads the same data folder, so what is tested is the stored claim. With the
        // default options Launch would take the reward itself and the check would prove nothing.
        game_->Shutdown();
        lobbytest::LaunchOptions o;
        o.dailyTaken = false;
        ASSERT_NO_FATAL_FAILURE(game_->Launch(o));
        ASSERT_TRUE(game_->RunUntilLobby());
        // The popup opens some time after the lobby does, so looking at once would pass even if a
        // bonus were on its way.
        game_->Seconds(3.0);
        EXPECT_FALSE(Bonus().gameObject().activeSelf());
    }
    // Unlike the login bonus, the gift may not exist: it is created when offered and gone once
    // closed, so callers must expect null.
    gameplay::UI_DailyRewardsPopup* Gift() {
        return game_->world().FindObjectOfType<gameplay::UI_DailyRewardsPopup>(true);
    }
    // The panel is checked as well as the object, because the object can be active while its panel
    // is still closed, and its buttons cannot be pressed until then.
    bool GiftShown() {
        gameplay::UI_DailyRewardsPopup* g = Gift();
        return g && g->gameObject().activeInHierarchy() && g->_panel->activeSelf();
    }
    // Leaves the lobby and comes back (as after a battle): a later visit of the launch.
    void VisitAgain() {
        gameplay::GameManager::Instance()->GoToLobby();
        ASSERT_TRUE(game_->RunUntilLobby());
    }
};

TEST_F(LoginBonusTest, DayThreeNormalPaysACardAndStampsTheWeek) {
    LaunchOnDay(3);
    ASSERT_TRUE(RunUntilShown()) << "offered a second after the lobby opens";
    EXPECT_EQ(Bonus().rewardDays, 3);
    // Counted before the claim, so the test holds whatever number of cards the player starts with.
    const int before = Cards(1009);
    // Click returns true when the button was active and the press was sent, not when something was
    // paid. Two successful clicks are therefore expected here, and the card count below shows that
    // only one of them paid.
    ASSERT_TRUE(game_->Click("btn_normal"));
    ASSERT_TRUE(game_->Click("btn_normal")) << "a second press pays nothing more";
    EXPECT_EQ(Cards(1009), before + 1);
    auto* summary = Bonus()._skillUpSummaryScreen.Get();
    ASSERT_TRUE(summary->gameObject().activeSelf()) << "the card's summary first";
    // Find skips inactive objects by default, so this proves the stamp card is still hidden behind
    // the card's summary. It appears only after the tap on the hint.
    EXPECT_FALSE(game_->Find("summary"));
    game_->Seconds(1.2);
    ASSERT_TRUE(game_->Click("hint"));
    ASSERT_TRUE(game_->Find("summary"));
    game_->Seconds(1.5);
    // Stamps add up over the cycle: claiming day 3 shows 1, 2 and 3, while 4 stays blank.
    EXPECT_TRUE(Bonus().stampShown(1));
    EXPECT_TRUE(Bonus().stampShown(2));
    EXPECT_TRUE(Bonus().stampShown(3));
    EXPECT_FALSE(Bonus().stampShown(4));
    ASSERT_TRUE(game_->Click("btn_close"));
    EXPECT_FALSE(Bonus().gameObject().activeSelf());
    // The manager holds the day of the next claim, so claiming day 3 moves it from 3 to 4.
    EXPECT_EQ(DailyRewardManager::rewardDays(), 4);
    // Taken for today: a relaunch offers nothing.
    ASSERT_NO_FATAL_FAILURE(RelaunchOffersNoBonus());
}

TEST_F(LoginBonusTest, DaySevenTimesFiveByAdvertThenTheCycleStartsAgain) {
    LaunchOnDay(7);
    ASSERT_TRUE(RunUntilShown());
    // The starting amounts are read after the popup is up, so that the differences below come from
    // this claim alone.
    const int coins = CoinManager::totalCoins();
    const int c6 = Cards(1006), c7 = Cards(1007), c8 = Cards(1008);
    ASSERT_TRUE(game_->Click("btn_x5"));
    // The claim is not made at the click but once the advert has played, so the flag is polled for
    // up to 600 frames. Checking the coins straight after the click would be too early.
    ASSERT_TRUE(game_->eng().RunUntil([&] { return Bonus()._claimed; }, 600))
        << "paid when the advert closes";
    // The advert multiplies the whole reward: 25,000 coins are 5 times 5,000, and each of the
    // three skills gains 5 cards.
    EXPECT_EQ(CoinManager::totalCoins(), coins + 25000);
    EXPECT_EQ(Cards(1006), c6 + 5);
    EXPECT_EQ(Cards(1007), c7 + 5);
    EXPECT_EQ(Cards(1008), c8 + 5);
    // Day 7 is the last of the cycle, so the next day is 1 and not 8.
    EXPECT_EQ(DailyRewardManager::rewardDays(), 1);
}

TEST_F(LoginBonusTest, AFailedAdvertPaysNothingAndTheChoiceStaysOpen) {
    lobbytest::LaunchOptions o;
    // A rate of 1 makes every advert fail when it is shown. The fill rate stays at its default of
    // 1, so adverts still load and the popup still opens.
    o.displayFailureRate = 1.f;
    LaunchOnDay(2, o);
    ASSERT_TRUE(RunUntilShown());
    const int coins = CoinManager::totalCoins();
    ASSERT_TRUE(game_->Click("btn_x5"));
    // Gives the failure time to come back from the advert service before the unchanged coins are
    // checked.
    game_->Seconds(1.0);
    EXPECT_EQ(CoinManager::totalCoins(), coins);
    EXPECT_FALSE(Bonus()._claimed);
    EXPECT_EQ(Bonus()._txtNote->text, "The video could not play: nothing was used");
    ASSERT_TRUE(game_->Click("btn_normal")) << "the normal claim still works";
    // The 2,000 coins are the normal day 2 reward, paid from the same popup, so the failed advert
    // did not use up the claim.
    EXPECT_EQ(CoinManager::totalCoins(), coins + 2000);
}

TEST_F(LoginBonusTest, CoinGiftPaysBaseWithoutAnAdvertOrFiveTimesWithOne) {
    LaunchOnDay(1);
    ASSERT_TRUE(RunUntilShown());
    // Closed without claiming, which leaves today's reward due for the coin gift below.
    Bonus().OnClose();
    for (bool advert : {false, true}) {
        SCOPED_TRACE(advert ? "x5" : "no thanks");
        if (advert) {
            // The first pass took the reward, so the second needs the stored time removed. That is
            // done before the shutdown, while the preferences are still open, and the relaunch
            // then finds a reward due.
            engine::PlayerPrefs::DeleteKey("lastGetCoinReward");
            game_->Shutdown();
            lobbytest::LaunchOptions o;
            o.dailyTaken = false;
            ASSERT_NO_FATAL_FAILURE(game_->Launch(o));
            ASSERT_TRUE(game_->RunUntilLobby());
            ASSERT_TRUE(RunUntilShown());
            Bonus().OnClose();
        }
        // The gift is created by hand, since on the first visit of a launch the lobby offers the
        // login bonus instead.
        auto& gift = gameplay::UI_DailyRewardsPopup::Create(game_->world());
        gift.gameObject().SetActive(true);
        ASSERT_TRUE(gift.gameObject().activeSelf()) << "offered";
        ASSERT_TRUE(game_->eng().RunUntil([&] { return gift._panel->activeSelf(); }, 600));
        EXPECT_EQ(gift._txtCoinsMul->text, "x5  2,500");
        const int coins = CoinManager::totalCoins();
        ASSERT_TRUE(game_->Click(advert ? "btn_get_rewards" : "btn_no_thanks"));
        // The popup is destroyed when it closes, so the end is detected by searching the world
        // again. The reference taken above must not be used from here on.
        ASSERT_TRUE(game_->eng().RunUntil(
            [&] {
                return game_->world().FindObjectOfType<gameplay::UI_DailyRewardsPopup>(true) ==
                       nullptr;
            },
            600));
        // The base gift is 500 coins and the advert makes it 5 x 500 = 2,500, the figure shown on
        // the popup.
        EXPECT_EQ(CoinManager::totalCoins(), coins + (advert ? 2500 : 500));
        EXPECT_FALSE(DailyRewardManager::LoginRewardsAvailabe()) << "the 24-hour wait starts";
    }
}

TEST_F(LoginBonusTest, LaterVisitsOfferTheCoinGiftAndEitherClaimStopsBoth) {
    LaunchOnDay(1);
    ASSERT_TRUE(RunUntilShown()) << "the launch's first visit: the login bonus";
    EXPECT_FALSE(GameLobby()->offersCoinGift());
    Bonus().OnClose();  // left unclaimed
    // The engine keeps running across this visit, so it counts as a later visit of the same
    // launch, and that is what turns the offer from login bonus to coin gift.
    ASSERT_NO_FATAL_FAILURE(VisitAgain());
    EXPECT_TRUE(GameLobby()->offersCoinGift());
    ASSERT_TRUE(game_->WaitFor([&] { return GiftShown(); }, 3.0)) << "the coin gift instead";
    EXPECT_FALSE(Bonus().gameObject().activeSelf());
    const int coins = CoinManager::totalCoins();
    ASSERT_TRUE(game_->Click("btn_no_thanks"));
    game_->Frames(2);
    EXPECT_EQ(CoinManager::totalCoins(), coins + 500);
    EXPECT_EQ(DailyRewardManager::rewardDays(), 1) << "the login cycle waits for its own claim";
    ASSERT_NO_FATAL_FAILURE(VisitAgain());
    game_->Seconds(3.0);
    EXPECT_FALSE(GiftShown()) << "taken for today";
    // A relaunch's login bonus waits 24 hours too.
    ASSERT_NO_FATAL_FAILURE(RelaunchOffersNoBonus());
}

TEST_F(LoginBonusTest, AClaimedLoginBonusStopsTheLaterCoinGift) {
    LaunchOnDay(2);
    ASSERT_TRUE(RunUntilShown());
    ASSERT_TRUE(game_->Click("btn_normal"));
    ASSERT_NO_FATAL_FAILURE(VisitAgain());
    // The same three seconds in which the other tests see the gift appear, so its absence here
    // means it was not offered.
    game_->Seconds(3.0);
    EXPECT_FALSE(GiftShown());
}

TEST_F(LoginBonusTest, ACoinGiftWhoseAdvertFailsPaysNothingAndCanBeClosed) {
    lobbytest::LaunchOptions o;
    o.displayFailureRate = 1.f;
    LaunchOnDay(1, o);
    ASSERT_TRUE(RunUntilShown());
    Bonus().OnClose();
    ASSERT_NO_FATAL_FAILURE(VisitAgain());
    ASSERT_TRUE(game_->WaitFor([&] { return GiftShown(); }, 3.0));
    const int coins = CoinManager::totalCoins();
    ASSERT_TRUE(game_->Click("btn_get_rewards"));
    game_->Seconds(1.0);
    EXPECT_EQ(CoinManager::totalCoins(), coins);
    // Click returns false when no active object has the name, so after the failed advert the base
    // payment can no longer be chosen.
    EXPECT_FALSE(game_->Click("btn_no_thanks")) << "no second way to be paid";
    ASSERT_TRUE(game_->Click("btn_close")) << "the way out";
    // Closing destroys the popup, and the frames let that finish before the search expects null.
    game_->Frames(2);
    EXPECT_EQ(Gift(), nullptr);
    EXPECT_EQ(CoinManager::totalCoins(), coins);
    EXPECT_TRUE(DailyRewardManager::LoginRewardsAvailabe()) << "today's reward is still there";
}

}  // namespace
