// Coins: the starting balance, payments and their refusals, gains, the change events,
// the advert-paid coins, and the stored balance.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/storage/preference_store.h"
#include "tests/game/progression_support.h"

namespace {

using engine::PlayerPrefs;
using gameplay::CoinManager;
using gameplay::RewardedAds;
using progression_test::LogCapture;

// The tests drive the static CoinManager and compare the balance in memory, the value stored under
// key_totalCoins and the events raised. The fixture listens to both events, collecting announced
// balances in updates and counting refusals. A test starts from the new player's 500 or from a
// balance set through the store, then makes payments or gains, and uses Relaunch to see what
// survives.
class CoinTest : public progression_test::ProgressionTest {
  protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        // The listeners write into this fixture through this, so they must not be called once the
        // test object is gone.
        CoinManager::onCoinUpdated.Subscribe([this](int balance) { updates.push_back(balance); });
        CoinManager::onNotEnoughCoins.Subscribe([this] { ++refusals; });
    }
    // Sets the stored balance and reloads it.
    static void SetBalance(int coins) {
        // Writing the store does not touch the balance in memory, so Load has to follow.
        PlayerPrefs::SetInt(CoinManager::key_totalCoins, coins);
        CoinManager::Load();
    }
    std::vector<int> updates;
    int refusals = 0;
};

TEST_F(CoinTest, NewPlayerHasFiveHundred) {
    EXPECT_EQ(CoinManager::totalCoins(), 500);
    EXPECT_EQ(CoinManager::lastCoinChangedAmount(), 0);
}

TEST_F(CoinTest, Payments) {
    struct Case {
        const char* what;
        int balance, amount;
        bool ok;
        int after, refusalsRaised, updatesRaised;
    };
    // Only a short balance raises the refusal event; a negative amount is refused silently. Paying
    // exactly what is held is allowed, 450 - 450 = 0, and a payment of 0 still announces the
    // balance.
    const Case cases[] = {
        {"short balance", 300, 450, false, 300, 1, 0},
        {"negative amount", 300, -5, false, 300, 0, 0},
        {"exact balance", 450, 450, true, 0, 0, 1},
        {"free spin", 0, 0, true, 0, 0, 1},
        {"ordinary", 1000, 225, true, 775, 0, 1},
    };
    for (const auto& c : cases) {
        SetBalance(c.balance);
        // Cleared after SetBalance, so only events from the payment itself are counted for this
        // row.
        updates.clear();
        refusals = 0;
        EXPECT_EQ(CoinManager::UseCoins(c.amount), c.ok) << c.what;
        EXPECT_EQ(CoinManager::totalCoins(), c.after) << c.what;
        EXPECT_EQ(PlayerPrefs::GetInt(CoinManager::key_totalCoins), c.after) << c.what;
        EXPECT_EQ(refusals, c.refusalsRaised) << c.what;
        // Must stop the test on a mismatch, because updates[0] is read next.
        ASSERT_EQ(static_cast<int>(updates.size()), c.updatesRaised) << c.what;
        if (c.ok) {
            EXPECT_EQ(updates[0], c.after) << c.what;
            // The last change is signed: paying 225 is recorded as -225.
            EXPECT_EQ(CoinManager::lastCoinChangedAmount(), -c.amount) << c.what;
        }
    }
}

TEST_F(CoinTest, Gains) {
    LogCapture log;
    CoinManager::GetCoins(0, true);
    // Zero and negative gains leave the balance alone, even with notify set; a negative gain is no
    // way to take coins.
    CoinManager::GetCoins(-20, true);
    EXPECT_EQ(CoinManager::totalCoins(), 500);
    EXPECT_TRUE(updates.empty()) << "nothing to announce";
    EXPECT_TRUE(log.HasInfo("GetCoins 0"));

    CoinManager::GetCoins(250, false);
    EXPECT_EQ(CoinManager::totalCoins(), 750);
    EXPECT_EQ(CoinManager::lastCoinChangedAmount(), 250);
    EXPECT_EQ(updates, std::vector<int>{750}) << "raised whatever notify says";
    EXPECT_EQ(PlayerPrefs::GetInt(CoinManager::key_totalCoins), 750);
}

TEST_F(CoinTest, BalanceSaturatesInsteadOfOverflowing) {
    // Leaves room for 10 more coins. Adding 1000 directly would overflow a signed int, which is
    // undefined behaviour.
    SetBalance(INT_MAX - 10);
    LogCapture log;
    CoinManager::GetCoins(1000, true);
    EXPECT_EQ(CoinManager::totalCoins(), INT_MAX);
    EXPECT_TRUE(log.HasWarning("capped"));
}

TEST_F(CoinTest, OddStoredBalanceIsClampedWithAWarning) {
    // Stored without SetBalance so that the log capture is in place before Load. A stored -300
    // becomes 0, not the starting 500.
    PlayerPrefs::SetInt(CoinManager::key_totalCoins, -300);
    LogCapture log;
    CoinManager::Load();
    EXPECT_EQ(CoinManager::totalCoins(), 0);
    EXPECT_TRUE(log.HasWarning("totalCoins"));
}

TEST_F(CoinTest, EveryChangeIsStoredAtOnce) {
    ASSERT_TRUE(CoinManager::UseCoins(120));
    // No save call comes before this, so the 500 - 120 = 380 must already be in the store.
    Relaunch();
    EXPECT_EQ(CoinManager::totalCoins(), 380);
    CoinManager::GetCoins(1000, true);
    Relaunch();
    EXPECT_EQ(CoinManager::totalCoins(), 1380);
    EXPECT_EQ(CoinManager::lastCoinChangedAmount(), 0) << "memory only";
}

TEST_F(CoinTest, AdvertPaidCoins) {
    int callbacks = 0;
    EXPECT_FALSE(CoinManager::GetRewardCoins(300, [&] { ++callbacks; })) << "no ad service";

    std::vector<RewardedAds::Completion> shown;
    RewardedAds::ready = [] { return true; };
    // Keeps the completion instead of running it, so the test can look at the balance between the
    // request and the end of the advert.
    RewardedAds::showRewaredAd = [&](RewardedAds::Completion done) { shown.push_back(done); };
    EXPECT_TRUE(CoinManager::GetRewardCoins(300, [&] { ++callbacks; }));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(CoinManager::totalCoins(), 500) << "nothing before the advert completes";
    shown[0]();
    EXPECT_EQ(CoinManager::totalCoins(), 800);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(updates, std::vector<int>{800});

    // The service declines to show: still true, nothing paid.
    RewardedAds::showRewaredAd = [](RewardedAds::Completion) {};
    // True means only that the request was passed on, not that coins were paid. A null callback is
    // accepted.
    EXPECT_TRUE(CoinManager::GetRewardCoins(300, nullptr));
    EXPECT_EQ(CoinManager::totalCoins(), 800);
}

// A coin display that subscribes with itself as the owner and never unsubscribes.
struct ForgetfulCoinDisplay : engine::Component {
    // Owned by the test and set before the first Step, because the listener writes through it.
    std::vector<int>* shown = nullptr;
    void Start() override {
        // The second argument ties the subscription to this component, which lets the event drop
        // it when the component is destroyed.
        CoinManager::onCoinUpdated.Subscribe([this](int coins) { shown->push_back(coins); }, this);
    }
};

TEST_F(CoinTest, ADisplayDestroyedWithoutUnsubscribingIsNeverCalled) {
    std::vector<int> shown;
    auto& display = world().CreateObject("coins").AddComponent<ForgetfulCoinDisplay>();
    display.shown = &shown;
    eng().Step();  // Start subscribes
    CoinManager::GetCoins(5, false);
    ASSERT_EQ(shown, (std::vector<int>{505}));
    // display refers to the destroyed component, so it must not be used from here on.
    world().Destroy(display.gameObject());
    eng().Step();
    CoinManager::GetCoins(5, false);  // the sanitizer build fails here on a dangling call
    EXPECT_EQ(shown, (std::vector<int>{505}));
    EXPECT_EQ(CoinManager::onCoinUpdated.ListenerCount(), 1u) << "only the fixture's listener";
    // The 510 shows that the second gain did raise the event, so the display's silence comes from
    // its removal.
    EXPECT_EQ(updates, (std::vector<int>{505, 510}));
}

}  // namespace
