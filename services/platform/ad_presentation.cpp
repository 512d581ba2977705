/*
 * Gives advert formats their text names and implements the recording presentation, which draws
 * nothing. Each call updates the fields that describe the screen and appends a line to the call
 * list, so both the final state and the order can be checked.
 */
#include "services/platform/ad_presentation.h"

namespace sdk {

std::string_view FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    // Reached only by a value outside the enumerators.
    return "unknown";
}

void RecordingAdPresentation::ShowHouseAd(const HouseAdView& ad) {
    houseAd_ = ad;
    houseAdVisible_ = true;
    // Rounds up to whole seconds: 4.2 becomes 5, 5.0 stays 5, and 0 stays 0, which makes the close
    // button visible at once.
    countdown_ = static_cast<int>(ad.countdownSeconds + 0.999f);
    calls_.push_back("ShowHouseAd " + std::string(FormatName(ad.format)));
}

void RecordingAdPresentation::SetHouseAdCountdown(int secondsLeft) {
    countdown_ = secondsLeft;
    calls_.push_back("SetHouseAdCountdown " + std::to_string(secondsLeft));
}

void RecordingAdPresentation::HideHouseAd() {
    // The advert and countdown keep their last values; closeButtonVisible also tests this flag.
    houseAdVisible_ = false;
    calls_.push_back("HideHouseAd");
}

void RecordingAdPresentation::ShowBanner(std::string_view adUnitId, BannerPosition position,
                                         glm::vec4 background) {
    bannerVisible_ = true;
    bannerUnit_ = adUnitId;
    bannerPosition_ = position;
    bannerBackground_ = background;
    calls_.push_back("ShowBanner " + bannerUnit_);
}

void RecordingAdPresentation::HideBanner() {
    bannerVisible_ = false;
    calls_.push_back("HideBanner");
}

void RecordingAdPresentation::BuildTouchBlocker(engine::GameObject&) {
    ++touchBlockersBuilt_;
    calls_.push_back("BuildTouchBlocker");
}

}  // namespace sdk
