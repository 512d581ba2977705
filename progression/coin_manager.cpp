/*
 * Keeps the coin balance in the run's state and copies it to the preference store. UseCoins and
 * GetCoins load the balance on demand, apply the change, save, and only then raise onCoinUpdated,
 * so a listener is told of a balance already handed to the store.
 */
#include "progression/coin_manager.h"

#include <climits>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/preference_store.h"
#include "progression/rewarded_ads.h"
#include "progression/stored_values.h"

namespace gameplay {

void CoinManager::Load() {
    _totalCoins = stored_values::GetClampedInt(key_totalCoins, startCoins, 0, INT_MAX);
    _lastCoinChangedAmount = 0;
    _loaded = true;
}

void CoinManager::Save() {
    engine::PlayerPrefs::SetInt(key_totalCoins, _totalCoins);
}

void CoinManager::EnsureLoaded(std::string_view operation) {
    if (_loaded) return;
    // Changing the unloaded balance and saving it would overwrite the stored coins.
    engine::log::Warning("[coins] " + std::string(operation) + " before Load; loading now");
    Load();
}

bool CoinManager::UseCoins(int amount) {
    if (amount < 0) return false;
    EnsureLoaded("UseCoins");
    if (_totalCoins < amount) {
        onNotEnoughCoins.Raise();
        return false;
    }
    _lastCoinChangedAmount = -amount;
    _totalCoins -= amount;
    Save();
    onCoinUpdated.Raise(_totalCoins);
    return true;
}

void CoinManager::GetCoins(int amount, bool /*notify*/) {
    engine::log::Info("GetCoins " + std::to_string(amount));
    if (amount <= 0) return;
    EnsureLoaded("GetCoins");
    // Compared by subtraction because _totalCoins + amount could overflow int. At a balance of
    // INT_MAX - 10 a gain of 50 becomes 10, and _lastCoinChangedAmount reports that 10.
    if (_totalCoins > INT_MAX - amount) {
        engine::log::Warning("[coins] balance capped at " + std::to_string(INT_MAX));
        amount = INT_MAX - _totalCoins;
    }
    _lastCoinChangedAmount = amount;
    _totalCoins += amount;
    Save();
    onCoinUpdated.Raise(_totalCoins);
}

bool CoinManager::GetRewardCoins(int amount, std::function<void()> callBack) {
    if (!RewardedAds::Ready()) return false;
    // The coins are credited before callBack runs, so callBack can read the new balance.
    RewardedAds::ShowRewaredAd([amount, callBack = std::move(callBack)] {
        GetCoins(amount, false);
        if (callBack) callBack();
    });
    return true;
}

}  // namespace gameplay
