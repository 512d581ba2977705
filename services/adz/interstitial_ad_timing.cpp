/*
 * Compares the time since the last recorded show with a limit; the other checks answer false
 * whatever they are given.
 */
#include "services/adz/interstitial_ad_timing.h"

#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "services/adz/adz.h"

namespace vantro::adz {

bool InterstitialAdTiming::ShowAd(std::function<void()>) {
    if (Adz::ready()) CheckShow();
    return false;
}

bool InterstitialAdTiming::CheckShow() {
    // Awake sets -1 as the mark for no configuration, so this logs until a stage of 0 or more is
    // stored.
    if (_config.start_stage < 0) engine::log::Info("get ad timing config data");
    return false;
}

bool InterstitialAdTiming::CheckStage(int) const {
    return false;
}

bool InterstitialAdTiming::CheckClearCount(int) const {
    return false;
}

bool InterstitialAdTiming::CheckTime(int time) const {
    const float since = engine::Time::time() - _lastShowTime;
    char text[32];
    std::snprintf(text, sizeof text, "%g", since);
    engine::log::Info(std::string("ad show dtime ") + text);
    // The limit itself passes: 30 s since the last show satisfies a `time` of 30.
    return since >= static_cast<float>(time);
}

}  // namespace vantro::adz
