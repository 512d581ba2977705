// Seam to the ads facade for the progression managers: is the advert service ready, is a
// rewarded advert loaded, and show one. The game controller binds these to the ads facade
// at start-up; unbound, the service counts as not ready and nothing is shown. The binding
// is the run's (engine::PerRun): a new engine starts unbound.
#pragma once
#include <functional>
#include <utility>

#include "engine/core/per_run.h"

namespace gameplay {

class RewardedAds {
  public:
    using Completion = std::function<void()>;

    struct RunData {
        std::function<bool()> ready;
        std::function<bool()> isRewaredAdAvailable;
        std::function<void(Completion)> showRewaredAd;
    };

    static constexpr engine::RunField<RunData, &RunData::ready> ready{};
    static constexpr engine::RunField<RunData, &RunData::isRewaredAdAvailable>
        isRewaredAdAvailable{};
    // Shows a rewarded advert; calls the completion only when the player earned it.
    static constexpr engine::RunField<RunData, &RunData::showRewaredAd> showRewaredAd{};

    static bool Ready() { return ready.get() && ready.get()(); }
    static bool IsRewaredAdAvailable() {
        return isRewaredAdAvailable.get() && isRewaredAdAvailable.get()();
    }
    static void ShowRewaredAd(Completion onRewarded) {
        if (showRewaredAd.get()) showRewaredAd.get()(std::move(onRewarded));
    }
    // Unbinds all three (tests, shutdown).
    static void Unbind() {
        ready = nullptr;
        isRewaredAdAvailable = nullptr;
        showRewaredAd = nullptr;
    }
};

}  // namespace gameplay
