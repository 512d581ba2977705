/*
 * Carries adverts from start-up to close. Awake claims the shared instance and loads the unit ids,
 * StartUp waits for the mediation service and the pre-bid step, and the events subscribed in
 * SetAdCallbacks drive the flow afterwards. Interstitial and rewarded adverts each cycle through
 * load, show and close; a close or a display failure requests the next load at once, while a
 * failed load goes through LoadAfter. A caller's callbacks are parked in members from the show
 * request until a closing event takes them out.
 */
#include "services/adz/adz.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "services/adz/adz_prebid.h"
#include "services/analytics/analytics_event_manager.h"
#include "services/attribution/attribution_utils.h"
#include "services/platform/analytics_service.h"
#include "services/platform/mediation_service.h"
#include "services/platform/platform.h"

namespace vantro::adz {
namespace {

sdk::MediationService& Sdk() {
    return sdk::MediationService::Get();
}

// Removal goes by owner, so no handler tokens need keeping. The list covers the events of a format
// whether or not SetAdCallbacks subscribes to them, so a handler added there later for one of
// these events is removed too.
void UnsubscribeAll(sdk::AdEvents& e, const engine::Object* owner) {
    e.loaded.UnsubscribeOwner(owner);
    e.loadFailed.UnsubscribeOwner(owner);
    e.displayed.UnsubscribeOwner(owner);
    e.displayFailed.UnsubscribeOwner(owner);
    e.clicked.UnsubscribeOwner(owner);
    e.hidden.UnsubscribeOwner(owner);
    e.revenuePaid.UnsubscribeOwner(owner);
    e.expanded.UnsubscribeOwner(owner);
    e.collapsed.UnsubscribeOwner(owner);
}

}  // namespace

// Shared state ------------------------------------------------------------------------

bool Adz::ready() {
    // Without a live facade the answer is false even if the mediation service is running. The
    // service is looked up with Find() and checked for null, so asking early is allowed.
    if (!Instance()) return false;
    sdk::MediationService* mediation = sdk::MediationService::Find();
    return mediation && mediation->IsInitialized();
}

bool Adz::IsRewaredAdAvailable() {
    return ready() && Sdk().IsRewardedAdReady(id_maxRewarded());
}

float Adz::RetryDelaySeconds(int attempt) {
    // ldexp(1, n) is 2^n: attempt 1 gives 2 s, attempt 3 gives 8 s, and attempt 9 is clamped to 6
    // and gives 64 s. A negative attempt counts as 0 and gives 1 s.
    return std::ldexp(1.f, std::clamp(attempt, 0, kMaxRetryExponent));
}

// Life cycle ----------------------------------------------------------------------------

void Adz::Awake() {
    // An instance already marked for destruction does not count as the holder, so a new Adz can
    // take over before the old one is gone.
    if (Adz* live = Instance(); live && live != this && !live->gameObject().destroyPending()) {
        // Tells OnDestroy to leave the shared state alone. The early return also keeps a duplicate
        // from reloading the ids or running a second StartUp.
        duplicate_ = true;
        world().Destroy(gameObject());
        return;
    }
    instance_ = this;
    world().DontDestroyOnLoad(gameObject());
    // Must be filled before StartUp adds AdzPrebid, which copies the unit ids out of it.
    id_max = AdzID::Load(kIdResource);
    StartRoutine(StartUp());
}

void Adz::OnDestroy() {
    if (duplicate_) return;
    // A successor may have claimed the handle by now; its instance and its interstitial switch
    // must then stay as they are.
    if (Instance() == this) {
        instance_.Reset();
        noInterstitialAd = false;
    }
    // The handlers capture a raw `this`, so they have to go before this object does. The service
    // itself may already be gone at shutdown, hence Find() and the null check.
    if (sdk::MediationService* mediation = sdk::MediationService::Find()) {
        sdk::MediationService& m = *mediation;
        m.initialized.UnsubscribeOwner(this);
        UnsubscribeAll(m.banner, this);
        UnsubscribeAll(m.interstitial, this);
        UnsubscribeAll(m.rewarded, this);
    }
}

engine::Routine Adz::StartUp() {
    co_await engine::NextFrame();
    auto& pre = gameObject().AddComponent<prebid::AdzPrebid>();
    // Held as a handle, so the steps after each wait can tell whether the component still lives.
    adz_prebid_ = &pre;
    pre.Init();

    sdk::MediationService& mediation = Sdk();
    mediation.initialized.Subscribe([] {}, this);
    mediation.Initialize();
    while (!mediation.IsInitialized()) co_await engine::WaitForSeconds(kStartupPollSeconds);

    attribution::AttributionUtils::Init();
    // Subscribed before the first load is requested, so that load's success or failure reaches the
    // handlers.
    SetAdCallbacks();

    // The wait also ends when the pre-bid component disappears, which leads to the plain loads at
    // the end of this routine.
    while (adz_prebid_ && !adz_prebid_->isInitialized())
        co_await engine::WaitForSeconds(kStartupPollSeconds);
    if (prebid::AdzPrebid* p = adz_prebid_.Get()) {
        // Each load starts when its pre-bid has answered.
        engine::Handle<Adz> self(this);
        // The answer can come after the facade was destroyed, so the callbacks hold a handle
        // instead of `this` and do nothing once it is empty.
        p->RequestBanner([self] {
            if (Adz* a = self.Get()) {
                a->CreateAdBanner();
                a->ShowAdBanner();
            }
        });
        p->RequestInterstitialVideo([self] {
            if (Adz* a = self.Get()) a->LoadInterstitial();
        });
        p->RequestRewardedVideo([self] {
            if (Adz* a = self.Get()) a->LoadRewardedAd();
        });
        // The callbacks above start the loads; going on would request each format twice.
        co_return;
    }
    // Reached only when the pre-bid component is gone: the three formats then load without a bid.
    // The parameter is set before the banner is created.
    mediation.SetBannerExtraParameter(id_maxBanner(), "adaptive_banner", "true");
    CreateAdBanner();
    ShowAdBanner();
    LoadInterstitial();
    LoadRewardedAd();
}

prebid::AdzPrebid* Adz::adz_prebid() const {
    return adz_prebid_.Get();
}

// Events ---------------------------------------------------------------------------------

void Adz::SetAdCallbacks() {
    using Info = const sdk::AdInfo&;
    using Error = const sdk::AdError&;
    using Unit = const std::string&;
    sdk::MediationService& m = Sdk();

    m.banner.loaded.Subscribe([this](Unit, Info) { AnalyticsLog("ad_banner_show"); }, this);
    m.banner.clicked.Subscribe(
        [this](Unit, Info) {
            // A click logs a general event and one for its format, so "ad_click" adds up the
            // clicks of all three formats.
            AnalyticsLog("ad_click");
            AnalyticsLog("ad_banner_click");
        },
        this);
    m.banner.loadFailed.Subscribe([](Unit, Error) {}, this);
    m.banner.expanded.Subscribe([](Unit, Info) {}, this);
    m.banner.collapsed.Subscribe([](Unit, Info) {}, this);

    m.interstitial.loaded.Subscribe([this](Unit, Info) { OnInterstitialLoaded(); }, this);
    m.interstitial.loadFailed.Subscribe([this](Unit, Error) { OnInterstitialLoadFailed(); }, this);
    m.interstitial.displayed.Subscribe([this](Unit, Info) { OnInterstitialDisplayed(); }, this);
    m.interstitial.clicked.Subscribe(
        [this](Unit, Info) {
            AnalyticsLog("ad_click");
            AnalyticsLog("ad_interstitial_click");
        },
        this);
    m.interstitial.hidden.Subscribe([this](Unit, Info) { OnInterstitialHidden(); }, this);
    m.interstitial.displayFailed.Subscribe(
        [this](Unit, Error, Info) { OnInterstitialDisplayFailed(); }, this);

    m.rewarded.loaded.Subscribe([this](Unit, Info) { OnRewardedLoaded(); }, this);
    m.rewarded.loadFailed.Subscribe([this](Unit, Error) { OnRewardedLoadFailed(); }, this);
    m.rewarded.displayed.Subscribe([this](Unit, Info) { OnRewardedDisplayed(); }, this);
    m.rewarded.clicked.Subscribe(
        [this](Unit, Info) {
            AnalyticsLog("ad_click");
            AnalyticsLog("ad_reward_click");
        },
        this);
    m.rewarded.hidden.Subscribe([this](Unit, Info) { OnRewardedHidden(); }, this);
    m.rewarded.displayFailed.Subscribe([this](Unit, Error, Info) { OnRewardedDisplayFailed(); },
                                       this);

    // One handler serves the three formats because the advert info carries the format and unit
    // itself.
    auto revenue = [this](Unit unit, Info info) { OnAdRevenuePaidEvent(unit, info); };
    m.banner.revenuePaid.Subscribe(revenue, this);
    m.interstitial.revenuePaid.Subscribe(revenue, this);
    m.rewarded.revenuePaid.Subscribe(revenue, this);
}

void Adz::AnalyticsLog(const char* name) {
    // Straight to the service: advert events are not held back by the analytics start-up.
    engine::log::Info(std::string("[adz] ") + name);
    sdk::AnalyticsService::Get().LogEvent(name);
}

void Adz::OnAdRevenuePaidEvent(const std::string&, const sdk::AdInfo& info) {
    // The unit name comes from the info, so the separate unit argument is ignored. Revenue is
    // passed on unconverted and labelled with a fixed currency.
    const sdk::EventParameter params[] = {
        {"ad_platform", std::string(sdk::MediationService::kProviderName)},
        {"ad_source", info.networkName},
        {"ad_unit_name", info.adUnitId},
        {"ad_format", info.format},
        {"value", info.revenue},
        {"currency", std::string("USD")},
    };
    sdk::AnalyticsService::Get().LogEvent("ad_impression", params);
}

// Interstitial ----------------------------------------------------------------------------

void Adz::LoadInterstitial() {
    AnalyticsLog("ad_interstitial_starttoload");
    Sdk().LoadInterstitial(id_maxInterstitial());
}

bool Adz::ShowInterstitialAd(std::function<void()> onAdClosed) {
    // These refusals are silent; only a missing advert is logged below. On each false path the
    // callback is dropped without being stored.
    if (noInterstitialAd || !ready()) return false;
    if (!Sdk().IsInterstitialReady(id_maxInterstitial())) {
        AnalyticsLog("ad_interstitial_notloaded");
        return false;
    }
    // Stored before the SDK is asked to show, so an event raised during that call already finds
    // it.
    _onInterstitialAdClosed = std::move(onAdClosed);
    Sdk().ShowInterstitial(id_maxInterstitial());
    return true;
}

void Adz::OnInterstitialLoaded() {
    // Ends the run of failures: the next failed load waits 2 s again.
    _retryAttempt = 0;
}

void Adz::OnInterstitialLoadFailed() {
    AnalyticsLog("ad_interstitial_failtoload");
    // Counted before the delay is worked out, so the first failure waits RetryDelaySeconds(1) = 2
    // s. The count goes on past 6 while the delay stays at 64 s.
    ++_retryAttempt;
    StartRoutine(LoadAfter(RetryDelaySeconds(_retryAttempt), false));
}

void Adz::OnInterstitialDisplayed() {
    AnalyticsLog("ad_interstitial_start");
    analytics::AnalyticsEventManager::AdInterstitialDisplay();
    // Blocked when the display is reported, not when it is requested. The hidden and
    // display-failed handlers lift it again.
    BlockTouch(true);
}

void Adz::OnInterstitialDisplayFailed() {
    AnalyticsLog("ad_interstitial_failtoplay");
    // Requested without the back-off, which applies to failed loads only.
    LoadInterstitial();
    BlockTouch(false);
    // The caller waits for the close to go on (a scene change, say): release it.
    if (auto closed = std::exchange(_onInterstitialAdClosed, nullptr)) closed();
}

void Adz::OnInterstitialHidden() {
    AnalyticsLog("ad_interstitial_end");
    analytics::AnalyticsEventManager::AdInterstitialEnd();
    LoadInterstitial();
    // Cleared before it runs, so a show request made by the callback keeps its own.
    if (auto closed = std::exchange(_onInterstitialAdClosed, nullptr)) closed();
    // Lifted last, so touches stay blocked while the caller's callback runs.
    BlockTouch(false);
}

// Rewarded --------------------------------------------------------------------------------

void Adz::LoadRewardedAd() {
    AnalyticsLog("ad_reward_starttoload");
    Sdk().LoadRewardedAd(id_maxRewarded());
}

bool Adz::ShowRewaredAd(std::function<void()> onAdCompleted,
                        std::function<void()> onDisplayFailed) {
    // Checked apart from availability, which tests it again, so that "ad_reward_notloaded" is
    // logged only when the SDK is up but has no advert.
    if (!ready()) return false;
    if (!IsRewaredAdAvailable()) {
        AnalyticsLog("ad_reward_notloaded");
        return false;
    }
    Sdk().ShowRewardedAd(id_maxRewarded());
    _onReawredAdCompleted = std::move(onAdCompleted);
    _onRewardedDisplayFailed = std::move(onDisplayFailed);
    return true;
}

void Adz::OnRewardedLoaded() {
    _rwdRetryAttempt = 0;
}

void Adz::OnRewardedLoadFailed() {
    AnalyticsLog("ad_reward_failtoload");
    // Counted apart from the interstitial failures, so trouble with one format does not lengthen
    // the other's delay.
    ++_rwdRetryAttempt;
    StartRoutine(LoadAfter(RetryDelaySeconds(_rwdRetryAttempt), true));
}

void Adz::OnRewardedDisplayed() {
    AnalyticsLog("ad_reward");
    AnalyticsLog("ad_reward_start");
    analytics::AnalyticsEventManager::AdRewardDisplay();
    BlockTouch(true);
}

void Adz::OnRewardedDisplayFailed() {
    AnalyticsLog("ad_reward_failtoplay");
    LoadRewardedAd();
    BlockTouch(false);
    _onReawredAdCompleted = nullptr;  // no advert, no reward
    // Emptied before it runs, so a callback that requests another show does not have its new
    // callback wiped.
    if (auto failed = std::exchange(_onRewardedDisplayFailed, nullptr)) failed();
}

void Adz::OnRewardedHidden() {
    AnalyticsLog("ad_reward_end");
    // The advert did display, so the failure callback is released together with whatever it
    // captured.
    _onRewardedDisplayFailed = nullptr;
    // One reward per show: a second close event without a new show pays nothing.
    if (auto completed = std::exchange(_onReawredAdCompleted, nullptr)) completed();
    LoadRewardedAd();
    BlockTouch(false);
}

// Each failed load starts its own routine, so an interstitial and a rewarded retry can be waiting
// side by side.
engine::Routine Adz::LoadAfter(float seconds, bool rewarded) {
    co_await engine::WaitForSeconds(seconds);
    if (rewarded) {
        LoadRewardedAd();
    } else {
        LoadInterstitial();
    }
}

// Banner and blocker ---------------------------------------------------------------------

void Adz::CreateAdBanner() {
    Sdk().CreateBanner(id_maxBanner(), sdk::BannerPosition::BottomCenter);
    // All four components are zero, alpha included, so the area behind the banner is transparent.
    Sdk().SetBannerBackgroundColor(id_maxBanner(), glm::vec4(0.f));
}

void Adz::ShowAdBanner() {
    if (ready()) Sdk().ShowBanner(id_maxBanner());
}

void Adz::BlockTouch(bool on) {
    engine::GameObject* blocker = _blockTouch.Get();
    // Built again when the handle is empty or its object is about to be destroyed. A call with
    // false also builds it if needed and then leaves it inactive.
    if (!blocker || blocker->destroyPending()) {
        blocker = &world().CreateObject(kTouchBlockerName);
        world().DontDestroyOnLoad(*blocker);
        sdk::Platform::Get().presentation().BuildTouchBlocker(*blocker);
        _blockTouch = blocker;
    }
    blocker->SetActive(on);
}

}  // namespace vantro::adz
