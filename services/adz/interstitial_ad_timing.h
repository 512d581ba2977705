// InterstitialAdTiming: an older interstitial timing component kept for its time check.
// It never shows an advert: ShowAd always answers false and never runs its callback.
#pragma once
#include <functional>

#include "engine/core/component.h"

namespace vantro::adz {

class InterstitialAdTiming final : public engine::Component {
  public:
    struct AdConfig {
        int start_stage = 0;
        int clear_count = 0;
        int time = 0;  // seconds
    };

    AdConfig _config;
    float _lastShowTime = 0;  // scaled engine seconds of the last show

    // Runs CheckShow() when Adz is ready; always false, `onCompleted` never runs.
    bool ShowAd(std::function<void()> onCompleted);
    // Logs "get ad timing config data" while no configuration was received; false.
    bool CheckShow();
    bool CheckStage(int fromStage) const;
    bool CheckClearCount(int clearCount) const;
    // Logs the seconds since the last show; true when at least `time` seconds passed.
    bool CheckTime(int time) const;

    void Awake() override { _config.start_stage = -1; }
};

}  // namespace vantro::adz
