// AdzPrebid: the header-bidding step before the first load of each advert format. Added to
// the facade's object during its start-up; asks the pre-bid SDK for a bid and hands the
// answer (or the error) to the mediation SDK's unit as a local extra parameter, then runs
// the caller's completion. Video pre-bids are made only for the first request of each
// format; later requests complete at once.
#pragma once
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/per_run.h"
#include "services/adz/adz_id.h"
#include "services/platform/prebid_service.h"

namespace vantro::adz::prebid {

class AdzPrebid final : public engine::Component {
  public:
    // Tunables -------------------------------------------------------------------
    static constexpr const char* kIdResource = "Adz/adz_prebid_id";
    static constexpr int kBannerWidth = 320, kBannerHeight = 50;  // pixels
    static constexpr int kVideoWidth = 320, kVideoHeight = 480;   // pixels

    // The pre-bid SDK's application id and slot ids, read by Init().
    struct RunData {
        AdzID id_prebid;
    };
    static constexpr engine::RunField<RunData, &RunData::id_prebid> id_prebid{};

    // Mediation unit ids, copied from Adz when the component is added.
    std::string maxBannerAdId;
    std::string maxInterstitialAdId;
    std::string maxVideoAdId;
    bool isFirstVideoInterstitialRequest = true;
    bool isFirstRewardedVideoRequest = true;
    // Requests in flight (0: none).
    sdk::PrebidRequestId bannerAdRequest = 0;
    sdk::PrebidRequestId interstitialVideoAdRequest = 0;
    sdk::PrebidRequestId rewardedVideoAdRequest = 0;

    // Reads id_prebid, initialises the pre-bid SDK with its application id, names the
    // mediation SDK as its ad network, switches test mode and logging on, logs the ids
    // (application key masked).
    void Init();
    bool isInitialized() const;
    // Each runs `callBack` exactly once: after the bid answered (either way), or at once
    // for a video request that is not the first of its format.
    void RequestBanner(std::function<void()> callBack);
    void RequestInterstitialVideo(std::function<void()> callBack);
    void RequestRewardedVideo(std::function<void()> callBack);

    void Awake() override;

  private:
    // Starts `request` for `mediationUnit`; clears `slot` when it answers.
    void Run(sdk::PrebidRequestId request, sdk::PrebidRequestId AdzPrebid::*slot,
             const std::string& mediationUnit, std::function<void()> callBack);
};

}  // namespace vantro::adz::prebid
