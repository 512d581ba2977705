// Adz: the game's single facade over the ad mediation SDK. It starts the SDK (and, through
// it, the pre-bid step and attribution), keeps one banner on screen and one interstitial
// and one rewarded advert loaded (retrying failed loads after 2, 4, 8, 16, 32, then 64 s
// of scaled time), shows them on request behind a touch blocker, runs the caller's
// callback when the advert closes (on the main thread), and reports advert activity to
// analytics. Kept across scene loads; a second Adz destroys its own object.
//
// Start-up (each poll 0.1 s scaled):
//   frame 1          AdzPrebid added and initialised; the mediation SDK starts
//   SDK initialised  ready() turns true; attribution starts; event handlers subscribed
//   pre-bid ready    banner made and shown; the first interstitial and rewarded loads,
//                    each after its own pre-bid answer
#pragma once
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/per_run.h"
#include "services/adz/adz_id.h"

namespace engine {
class GameObject;
}
namespace sdk {
class Mediation;
struct AdInfo;
struct AdError;
}  // namespace sdk

namespace vantro::adz {

namespace prebid {
class AdzPrebid;
}

class Adz final : public engine::Component {
  public:
    using AdzID = vantro::adz::AdzID;

    // Tunables -------------------------------------------------------------------
    static constexpr const char* kIdResource = "Adz/adz_max_id";
    static constexpr float kStartupPollSeconds = 0.1f;  // scaled seconds between SDK polls
    static constexpr int kMaxRetryExponent = 6;         // back-off stops growing at 2^6 = 64 s
    static constexpr const char* kTouchBlockerName = "adz_touch_block";

    // Shared state ---------------------------------------------------------------
    // The single live facade (null when none lives).
    static Adz* Instance() { return instance_.Get(); }
    // The facade exists and the mediation SDK reports itself initialised.
    static bool ready();
    // ready() and a rewarded advert is loaded for the rewarded unit.
    static bool IsRewaredAdAvailable();
    // When true no interstitial is shown. Written by the game controller on its first
    // frame; goes back to false with the facade at the end of a run.
    struct RunData {
        bool noInterstitialAd = false;
        AdzID id_max;
    };
    static constexpr engine::RunField<RunData, &RunData::noInterstitialAd> noInterstitialAd{};
    // The mediation ad unit ids, read from kIdResource when the facade is created.
    static constexpr engine::RunField<RunData, &RunData::id_max> id_max{};
    static const std::string& id_maxBanner() { return id_max->banner(); }
    static const std::string& id_maxInterstitial() { return id_max->interstitial(); }
    static const std::string& id_maxRewarded() { return id_max->rewarded(); }
    // Seconds before reloading after `attempt` consecutive failures: 2^min(6, attempt).
    static float RetryDelaySeconds(int attempt);

    // Showing --------------------------------------------------------------------
    // Asks the SDK to show a rewarded advert. True: `onAdCompleted` runs once when the
    // advert closes, however long it was watched. False (nothing loaded, not ready):
    // nothing runs. If the SDK then fails to display it, `onAdCompleted` does not run and
    // `onDisplayFailed` (optional) does, so a waiting screen can carry on.
    bool ShowRewaredAd(std::function<void()> onAdCompleted,
                       std::function<void()> onDisplayFailed = {});
    // Asks the SDK to show an interstitial. True: `onAdClosed` runs once when the advert
    // closes, or when it fails to display (the caller's flow goes on without it). False
    // (switched off, not ready, nothing loaded): nothing runs; the caller goes on itself.
    bool ShowInterstitialAd(std::function<void()> onAdClosed);

    // Slots and screen -------------------------------------------------------------
    void LoadInterstitial();
    void LoadRewardedAd();
    void CreateAdBanner();
    void ShowAdBanner();  // only when ready()
    // Switches the touch blocker ("adz_touch_block", kept across loads) on or off; made on
    // first use.
    void BlockTouch(bool on);

    // Inspection -----------------------------------------------------------------
    prebid::AdzPrebid* adz_prebid() const;
    int retryAttempt() const { return _retryAttempt; }
    int rwdRetryAttempt() const { return _rwdRetryAttempt; }

    // Callbacks ------------------------------------------------------------------
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Routine StartUp();
    engine::Routine LoadAfter(float seconds, bool rewarded);
    void SetAdCallbacks();
    void AnalyticsLog(const char* name);
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const sdk::AdInfo& info);

    // Interstitial events
    void OnInterstitialLoaded();
    void OnInterstitialLoadFailed();
    void OnInterstitialDisplayed();
    void OnInterstitialDisplayFailed();
    void OnInterstitialHidden();
    // Rewarded events
    void OnRewardedLoaded();
    void OnRewardedLoadFailed();
    void OnRewardedDisplayed();
    void OnRewardedDisplayFailed();
    void OnRewardedHidden();

    static inline engine::Handle<Adz> instance_;
    bool duplicate_ = false;
    std::function<void()> _onReawredAdCompleted;
    std::function<void()> _onRewardedDisplayFailed;
    std::function<void()> _onInterstitialAdClosed;
    engine::Handle<engine::GameObject> _blockTouch;
    engine::Handle<prebid::AdzPrebid> adz_prebid_;
    int _retryAttempt = 0;
    int _rwdRetryAttempt = 0;
};

}  // namespace vantro::adz
