// Simulated ad mediation SDK: one banner, and interstitial and rewarded adverts loaded per
// ad unit and shown as a full-screen house advert. Every answer comes as an event with the
// ad unit id and an information record, on the main thread (see platform.h).
//
// Full-screen advert, frame by frame (times unscaled):
//   Load(unit)        answer after ads.load_delay_seconds: loaded, or load failed (no fill
//                     by ads.fill_rate)
//   Show(unit)        next frame: displayed + revenue paid, the house advert covers the
//                     screen; or display failed (nothing loaded, another advert is up,
//                     ads.display_failure_rate, an injected failure)
//   countdown         interstitial_seconds / rewarded_seconds, then the close button shows
//   CloseFullscreen() (the close button) hidden; ads.auto_close_seconds >= 0 presses it
// A shown advert is used up: the unit must be loaded again.
#pragma once
#include <any>
#include <glm/vec4.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "services/platform/ad_presentation.h"
#include "services/platform/mediation_service.h"

namespace sdk {

class Platform;

// The simulator behind MediationService; what is not in the interface is for its screen
// (the house advert's buttons) and for tests.
class Mediation final : public MediationService {
  public:
    explicit Mediation(Platform& platform);

    // Start-up -------------------------------------------------------------------
    // Starts initialising (no ad unit list); `initialized` is raised after
    // ads.init_delay_seconds. Works offline. Later calls do nothing.
    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }

    // Banner ---------------------------------------------------------------------
    // Makes the one banner for `adUnitId` and starts loading it (refreshing every
    // ads.banner_refresh_seconds). Ignored before initialisation.
    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, glm::vec4 colour) override;
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                 const std::string& value) override;
    void ShowBanner(const std::string& adUnitId) override;
    void ClickBanner();  // the player taps the banner

    // Any unit: an object handed to the unit's adapters (a pre-bid answer, say).
    void SetLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                std::any value) override;
    // Null when unset. Transient: do not store.
    const std::any* LocalExtraParameter(const std::string& adUnitId, const std::string& key) const;
    std::string ExtraParameter(const std::string& adUnitId, const std::string& key) const;

    // Full-screen adverts --------------------------------------------------------
    void LoadInterstitial(const std::string& adUnitId) override {
        Load(AdFormat::Interstitial, adUnitId);
    }
    bool IsInterstitialReady(const std::string& adUnitId) const override {
        return IsReady(AdFormat::Interstitial, adUnitId);
    }
    void ShowInterstitial(const std::string& adUnitId) override {
        Show(AdFormat::Interstitial, adUnitId);
    }
    void LoadRewardedAd(const std::string& adUnitId) override {
        Load(AdFormat::Rewarded, adUnitId);
    }
    bool IsRewardedAdReady(const std::string& adUnitId) const override {
        return IsReady(AdFormat::Rewarded, adUnitId);
    }
    void ShowRewardedAd(const std::string& adUnitId) override {
        Show(AdFormat::Rewarded, adUnitId);
    }

    // The house advert on screen (what its buttons call) ------------------------------
    bool fullscreenVisible() const { return showing_.has_value(); }
    // Seconds until the close button shows; 0 when it shows or nothing is up.
    float countdownLeft() const;
    // The close button: hides the advert. False while the countdown runs or none is up.
    bool CloseFullscreen();
    void ClickFullscreen();  // the player taps the advert

    // Failure injection (tests) --------------------------------------------------
    void FailNextDisplays(int count) { failDisplays_ += count; }
    // Load requests made for a format so far.
    int loadRequests(AdFormat format) const { return loadRequests_[static_cast<int>(format)]; }

  private:
    struct Slot {
        AdFormat format;
        std::string unit;
        bool loading = false;
        bool loaded = false;
        AdInfo info;
    };
    struct BannerState {
        std::string unit;
        BannerPosition position = BannerPosition::BottomCenter;
        glm::vec4 background{0.f, 0.f, 0.f, 1.f};
        bool visible = false;
        bool loaded = false;
        bool paid = false;  // revenue reported for the current load
        AdInfo info;
    };
    struct Showing {
        AdFormat format;
        std::string unit;
        AdInfo info;
        double closableAt = 0;  // unscaled time
        uint64_t serial = 0;
    };

    AdEvents& EventsFor(AdFormat format);
    Slot* FindSlot(AdFormat format, const std::string& unit);
    const Slot* FindSlot(AdFormat format, const std::string& unit) const;
    AdInfo MakeInfo(AdFormat format, const std::string& unit) const;
    void Load(AdFormat format, const std::string& unit);
    bool IsReady(AdFormat format, const std::string& unit) const;
    void Show(AdFormat format, const std::string& unit);
    void PayRevenue(AdEvents& events, const AdInfo& info);
    void PresentBanner();
    engine::Routine InitRoutine();
    engine::Routine LoadRoutine(AdFormat format, std::string unit);
    engine::Routine LoadFailedSoon(AdFormat format, std::string unit, AdError error);
    engine::Routine DisplayFailedSoon(AdFormat format, std::string unit, AdError error,
                                      AdInfo info);
    engine::Routine ShowRoutine(uint64_t serial);
    engine::Routine BannerRoutine(uint64_t serial);
    engine::Routine CollapseSoon(AdInfo info);

    Platform& platform_;
    bool initializing_ = false;
    bool initialized_ = false;
    std::vector<Slot> slots_;
    std::optional<BannerState> banner_;
    uint64_t bannerSerial_ = 0;
    std::optional<Showing> showing_;
    uint64_t showSerial_ = 0;
    int failDisplays_ = 0;
    int loadRequests_[3] = {0, 0, 0};
    std::map<std::string, std::map<std::string, std::string>> extras_;
    std::map<std::string, std::map<std::string, std::any>> localExtras_;
};

}  // namespace sdk
