// The advert services drawn with the engine's screen-space UI. Each piece is its own root
// canvas, kept across scene loads and made on first use:
//
//   canvas            sort order  contents
//   "sdk_banner"      40          a 720 x 112 strip at the bottom (or top) centre on the
//                                 requested background; tapping the advert clicks it
//   "adz_touch_block" 50          full screen, black at alpha 0.2, swallows every touch
//   "sdk_house_ad"    60          full screen house advert: title, format, the countdown
//                                 in the top-right corner, replaced by a close button
//                                 when it reaches 0; tapping elsewhere clicks the advert
//
// Sizes are canvas units of the 1920 x 1080 reference screen.
#pragma once
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "services/platform/ad_presentation.h"

namespace sdk {

class Mediation;

class UiAdPresentation final : public AdPresentation {
  public:
    static constexpr int kBannerSortOrder = 40;
    static constexpr int kTouchBlockerSortOrder = 50;
    static constexpr int kHouseAdSortOrder = 60;

    // `mediation` receives the close and click taps; it must outlive the presentation.
    explicit UiAdPresentation(Mediation& mediation) : mediation_(mediation) {}
    ~UiAdPresentation() override;

    void ShowHouseAd(const HouseAdView& ad) override;
    void SetHouseAdCountdown(int secondsLeft) override;
    void HideHouseAd() override;
    void ShowBanner(std::string_view adUnitId, BannerPosition position,
                    glm::vec4 background) override;
    void HideBanner() override;
    void BuildTouchBlocker(engine::GameObject& blocker) override;

    // The pieces, for tests and tools (null until first shown). Transient: do not store.
    engine::GameObject* houseAd() const { return houseAd_.Get(); }
    engine::UiButton* closeButton() const { return close_.Get(); }
    engine::UiText* countdownText() const { return countdown_.Get(); }
    engine::GameObject* banner() const { return banner_.Get(); }
    engine::UiButton* bannerButton() const { return bannerButton_.Get(); }

  private:
    void BuildHouseAd();
    void BuildBanner();

    Mediation& mediation_;
    engine::Handle<engine::GameObject> houseAd_;
    engine::Handle<engine::UiText> title_;
    engine::Handle<engine::UiText> format_;
    engine::Handle<engine::UiText> countdown_;
    engine::Handle<engine::UiButton> close_;
    engine::Handle<engine::GameObject> banner_;
    engine::Handle<engine::UiImage> bannerBackground_;
    engine::Handle<engine::UiButton> bannerButton_;
};

}  // namespace sdk
