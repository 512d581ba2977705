// What the simulated advert services put on screen: the full-screen house advert with its
// countdown and close button, the banner, and the touch blocker. The mediation SDK and the
// ads facade draw only through this seam; the screen-space UI implements it, and a
// recording twin lets headless tests see what would be shown.
#pragma once
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace sdk {

enum class AdFormat { Banner, Interstitial, Rewarded };
// The format text of an advert information record: "banner", "interstitial", "rewarded".
std::string_view FormatName(AdFormat format);

enum class BannerPosition { BottomCenter, TopCenter };

struct HouseAdView {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    float countdownSeconds = 0;  // until the close button shows
};

class AdPresentation {
  public:
    virtual ~AdPresentation() = default;
    // Covers the screen with the advert; the countdown runs and the close button is hidden.
    virtual void ShowHouseAd(const HouseAdView& ad) = 0;
    // Whole seconds left on the countdown; 0 shows the close button.
    virtual void SetHouseAdCountdown(int secondsLeft) = 0;
    virtual void HideHouseAd() = 0;
    // Shows (or replaces) the banner at `position` on a background of `background` (rgba).
    virtual void ShowBanner(std::string_view adUnitId, BannerPosition position,
                            glm::vec4 background) = 0;
    virtual void HideBanner() = 0;
    // Called once with the blocker's object (kept across loads); fills it with whatever
    // swallows touches. Switching that object on and off is the blocker's state.
    virtual void BuildTouchBlocker(engine::GameObject& blocker) = 0;
};

// Keeps what would be on screen, and every call in order ("ShowHouseAd rewarded", ...).
class RecordingAdPresentation final : public AdPresentation {
  public:
    void ShowHouseAd(const HouseAdView& ad) override;
    void SetHouseAdCountdown(int secondsLeft) override;
    void HideHouseAd() override;
    void ShowBanner(std::string_view adUnitId, BannerPosition position,
                    glm::vec4 background) override;
    void HideBanner() override;
    void BuildTouchBlocker(engine::GameObject& blocker) override;

    bool houseAdVisible() const { return houseAdVisible_; }
    const HouseAdView& houseAd() const { return houseAd_; }  // the last one shown
    int countdown() const { return countdown_; }
    bool closeButtonVisible() const { return houseAdVisible_ && countdown_ == 0; }
    bool bannerVisible() const { return bannerVisible_; }
    const std::string& bannerUnit() const { return bannerUnit_; }
    BannerPosition bannerPosition() const { return bannerPosition_; }
    glm::vec4 bannerBackground() const { return bannerBackground_; }
    int touchBlockersBuilt() const { return touchBlockersBuilt_; }
    const std::vector<std::string>& calls() const { return calls_; }

  private:
    bool houseAdVisible_ = false;
    HouseAdView houseAd_;
    int countdown_ = 0;
    bool bannerVisible_ = false;
    std::string bannerUnit_;
    BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
    glm::vec4 bannerBackground_{0.f};
    int touchBlockersBuilt_ = 0;
    std::vector<std::string> calls_;
};

}  // namespace sdk
