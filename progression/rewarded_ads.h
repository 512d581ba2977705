// Seam to the ads facade for the progression managers: is the advert service ready, is a
// rewarded advert loaded, and show one. The game controller binds these to the ads facade
// at start-up; unbound, the service counts as not ready and nothing is shown.
#pragma once
#include <functional>
#include <utility>

namespace gameplay {

class RewardedAds {
  public:
    using Completion = std::function<void()>;

    static inline std::function<bool()> ready;
    static inline std::function<bool()> isRewaredAdAvailable;
    // Shows a rewarded advert; calls the completion only when the player earned it.
    static inline std::function<void(Completion)> showRewaredAd;

    static bool Ready() { return ready && ready(); }
    static bool IsRewaredAdAvailable() { return isRewaredAdAvailable && isRewaredAdAvailable(); }
    static void ShowRewaredAd(Completion onRewarded) {
        if (showRewaredAd) showRewaredAd(std::move(onRewarded));
    }
    // Unbinds all three (tests, shutdown).
    static void Unbind() {
        ready = nullptr;
        isRewaredAdAvailable = nullptr;
        showRewaredAd = nullptr;
    }
};

}  // namespace gameplay
