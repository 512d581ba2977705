/*
 * Gets a bid for each advert format and attaches the outcome to the matching mediation unit before
 * that format loads. Init has to run before the requests, because they use the slot ids it reads.
 * A request parks its id in a member and goes through Run, whose completion attaches the answer,
 * disposes of the request and calls the caller back.
 */
#include "services/adz/adz_prebid.h"

#include "engine/core/log.h"
#include "services/adz/adz.h"
#include "services/platform/mediation_service.h"
#include "services/platform/prebid_service.h"

namespace vantro::adz::prebid {

void AdzPrebid::Awake() {
    // Adz must have loaded its ids by now; the copies are not refreshed later.
    maxBannerAdId = Adz::id_maxBanner();
    maxInterstitialAdId = Adz::id_maxInterstitial();
    maxVideoAdId = Adz::id_maxRewarded();
}

void AdzPrebid::Init() {
    id_prebid = AdzID::Load(kIdResource);
    sdk::PrebidService& sdk = sdk::PrebidService::Get();
    sdk.Initialize(id_prebid->appID());
    sdk.SetAdNetwork(sdk::MediationService::kProviderName);
    sdk.SetTestMode(true);
    sdk.SetLogging(true);
    engine::log::Info("[adz] prebid app " + MaskKey(id_prebid->appID()) + ", banner '" +
                      id_prebid->banner() + "', interstitial '" + id_prebid->interstitial() +
                      "', rewarded '" + id_prebid->rewarded() + "'");
}

bool AdzPrebid::isInitialized() const {
    // A service that does not exist yet counts as not initialised, so the start-up loop can simply
    // keep polling.
    sdk::PrebidService* prebid = sdk::PrebidService::Find();
    return prebid && prebid->IsInitialized();
}

void AdzPrebid::RequestBanner(std::function<void()> callBack) {
    // There is no first-request flag here: each call asks for a fresh bid, unlike the video
    // formats.
    bannerAdRequest = sdk::PrebidService::Get().MakeBannerRequest(id_prebid->banner(), kBannerWidth,
                                                                  kBannerHeight);
    Run(bannerAdRequest, &AdzPrebid::bannerAdRequest, maxBannerAdId, std::move(callBack));
}

void AdzPrebid::RequestInterstitialVideo(std::function<void()> callBack) {
    if (!isFirstVideoInterstitialRequest) {
        if (callBack) callBack();
        return;
    }
    // Cleared before the bid answers, so a second call made meanwhile completes at once instead of
    // starting another request.
    isFirstVideoInterstitialRequest = false;
    interstitialVideoAdRequest = sdk::PrebidService::Get().MakeVideoRequest(
        id_prebid->interstitial(), kVideoWidth, kVideoHeight);
    Run(interstitialVideoAdRequest, &AdzPrebid::interstitialVideoAdRequest, maxInterstitialAdId,
        std::move(callBack));
}

void AdzPrebid::RequestRewardedVideo(std::function<void()> callBack) {
    if (!isFirstRewardedVideoRequest) {
        if (callBack) callBack();
        return;
    }
    isFirstRewardedVideoRequest = false;
    rewardedVideoAdRequest = sdk::PrebidService::Get().MakeVideoRequest(id_prebid->rewarded(),
                                                                        kVideoWidth, kVideoHeight);
    Run(rewardedVideoAdRequest, &AdzPrebid::rewardedVideoAdRequest, maxVideoAdId,
        std::move(callBack));
}

void AdzPrebid::Run(sdk::PrebidRequestId request, sdk::PrebidRequestId AdzPrebid::*slot,
                    const std::string& mediationUnit, std::function<void()> callBack) {
    // Both answers share the completion; it runs once, whichever comes.
    auto finish = [self = engine::Handle<AdzPrebid>(this), request, slot, mediationUnit,
                   callBack = std::move(callBack)](const std::string& key, std::any value) {
        // Attached before callBack runs, since the callback starts the load that should carry the
        // bid.
        sdk::MediationService::Get().SetLocalExtraParameter(mediationUnit, key, std::move(value));
        sdk::PrebidService::Get().Dispose(request);
        // The member may hold a newer request by now: if 7 answers while it holds 8, the 8 stays.
        // When the component is gone only this step is skipped.
        if (AdzPrebid* p = self.Get(); p && p->*slot == request) p->*slot = 0;
        if (callBack) callBack();
    };
    sdk::PrebidService::Get().Start(
        request,
        [finish](const sdk::PrebidResponse& r) { finish(std::string(sdk::kPrebidResponseKey), r); },
        [finish](const sdk::PrebidError& e) { finish(std::string(sdk::kPrebidErrorKey), e); });
}

}  // namespace vantro::adz::prebid
