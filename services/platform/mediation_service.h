// The ad mediation service as the game sees it: start-up, one banner, interstitial and
// rewarded adverts per ad unit, and their events (unit id first, then the record), all
// delivered on the main thread. The simulator behind it is sdk::Mediation
// (mediation_sdk.h), reached by the game only through Get().
#pragma once
#include <any>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "services/platform/ad_presentation.h"

namespace sdk {

struct AdInfo {
    std::string adUnitId;
    std::string format;       // FormatName of the advert's format
    std::string networkName;  // the network that filled
    double revenue = 0;       // US dollars
};

struct AdError {
    int code = 0;
    std::string message;
};

inline constexpr int kErrorNoFill = 204;
inline constexpr int kErrorNotInitialised = -1;
inline constexpr int kErrorNotReady = -24;
inline constexpr int kErrorAlreadyShowing = -23;
inline constexpr int kErrorDisplayFailed = -5001;

// The events of one advert format. Unit id first, then the record.
struct AdEvents {
    engine::Event<const std::string&, const AdInfo&> loaded;
    engine::Event<const std::string&, const AdError&> loadFailed;
    engine::Event<const std::string&, const AdInfo&> displayed;
    engine::Event<const std::string&, const AdError&, const AdInfo&> displayFailed;
    engine::Event<const std::string&, const AdInfo&> clicked;
    engine::Event<const std::string&, const AdInfo&> hidden;
    engine::Event<const std::string&, const AdInfo&> revenuePaid;
    engine::Event<const std::string&, const AdInfo&> expanded;   // banners only
    engine::Event<const std::string&, const AdInfo&> collapsed;  // banners only
};

class MediationService {
  public:
    // The provider's name, as revenue reports carry it.
    static constexpr std::string_view kProviderName = "DashfallSimMediation";

    // The live run's service (made on first use; needs a live engine).
    static MediationService& Get();
    // Null when the run has not used the services yet.
    static MediationService* Find();

    // Starts initialising; `initialized` is raised when done. Later calls do nothing.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    engine::Event<> initialized;

    AdEvents banner;
    AdEvents interstitial;
    AdEvents rewarded;
    // Every revenue report of every format (attribution listens here).
    engine::Event<const AdInfo&> impressionRevenue;

    // The one banner for `adUnitId`, loaded and refreshed; ignored before initialisation.
    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, glm::vec4 colour) = 0;
    virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                         const std::string& value) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    // An object handed to the unit's adapters (a pre-bid answer, say).
    virtual void SetLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                        std::any value) = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

  protected:
    ~MediationService() = default;
};

}  // namespace sdk
