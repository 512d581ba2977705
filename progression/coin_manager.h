// The coin balance (the only currency): paid by battles, rewards and offers, spent on
// spins and upgrades. Static facade over the run's state (engine::PerRun), loaded first of
// the progression loads and saved under "totalCoins" after every change; every change is
// announced.
#pragma once
#include <functional>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/per_run.h"

namespace gameplay {

class CoinManager {
  public:
    static constexpr std::string_view key_totalCoins = "totalCoins";
    static constexpr int startCoins = 500;  // a new player's balance

    // One run's state, in the live engine.
    struct RunData {
        engine::Event<int> onCoinUpdated;
        engine::Event<> onNotEnoughCoins;
        int totalCoins = 0;
        int lastCoinChangedAmount = 0;
        bool loaded = false;
    };

    // Raised with the new balance after every successful change.
    static constexpr engine::RunEvent<RunData, &RunData::onCoinUpdated> onCoinUpdated{};
    // Raised when a payment is refused for lack of coins.
    static constexpr engine::RunEvent<RunData, &RunData::onNotEnoughCoins> onNotEnoughCoins{};

    static int totalCoins() { return _totalCoins; }
    // +amount after a gain, -amount after a payment.
    static int lastCoinChangedAmount() { return _lastCoinChangedAmount; }

    // Reads the balance (500 for a new player; a negative stored value counts as 0).
    static void Load();
    static void Save();
    // Pays `amount` (0 allowed). False for a negative amount, or when the balance is short
    // (then onNotEnoughCoins). On success saves and raises onCoinUpdated.
    static bool UseCoins(int amount);
    // Adds `amount` (> 0; anything else is ignored), saves and raises onCoinUpdated
    // whatever `notify` says. The balance saturates at the int maximum.
    static void GetCoins(int amount, bool notify);
    // Shows a rewarded advert that pays `amount` and then calls `callBack`. False when the
    // advert service is not ready; true otherwise, even if no advert is then shown.
    static bool GetRewardCoins(int amount, std::function<void()> callBack);

  private:
    static void EnsureLoaded(std::string_view operation);

    static constexpr engine::RunField<RunData, &RunData::totalCoins> _totalCoins{};
    static constexpr engine::RunField<RunData, &RunData::lastCoinChangedAmount>
        _lastCoinChangedAmount{};
    static constexpr engine::RunField<RunData, &RunData::loaded> _loaded{};
};

}  // namespace gameplay
