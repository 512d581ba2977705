/*
 * Simulates ad mediation with routines that wait on unscaled time and then raise events.
 * Full-screen adverts go through a slot per format and unit: Load fills it, Show empties it and
 * hands over to ShowRoutine, and CloseFullscreen ends the display. The banner has its own looping
 * routine that loads, presents and refreshes. Routines carry a serial or look their slot up again
 * after waiting, because the state may have changed meanwhile. Records are copied before events
 * are raised, since listeners can call back into this class.
 */
#include "services/platform/mediation_sdk.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "services/platform/platform.h"

namespace sdk {
namespace {

constexpr float kBannerRetrySeconds = 30.f;  // a banner that did not fill tries again
// Stands for the time between Show and the advert's first frame on screen. As infinity it also
// makes CloseFullscreen refuse without a special case.
constexpr double kNotYet = std::numeric_limits<double>::infinity();

double Now() {
    return engine::Time::unscaledTimeAsDouble();
}

}  // namespace

Mediation::Mediation(Platform& platform) : platform_(platform) {}

// Start-up ---------------------------------------------------------------------

void Mediation::Initialize() {
    if (initializing_ || initialized_) return;
    initializing_ = true;
    platform_.Run(InitRoutine());
}

engine::Routine Mediation::InitRoutine() {
    co_await engine::WaitForSecondsRealtime(platform_.settings().ads.initDelaySeconds);
    // Both flags change before the event, so a listener can create the banner or load adverts
    // straight away.
    initializing_ = false;
    initialized_ = true;
    engine::log::Info("[mediation sdk] initialised");
    initialized.Raise();
}

// Records ------------------------------------------------------------------------

AdEvents& Mediation::EventsFor(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return banner;
        case AdFormat::Interstitial:
            return interstitial;
        case AdFormat::Rewarded:
            return rewarded;
    }
    return interstitial;
}

// The pointer goes into a vector that Load can grow, so it must not be kept across a wait or an
// event.
Mediation::Slot* Mediation::FindSlot(AdFormat format, const std::string& unit) {
    for (Slot& s : slots_)
        if (s.format == format && s.unit == unit) return &s;
    return nullptr;
}

const Mediation::Slot* Mediation::FindSlot(AdFormat format, const std::string& unit) const {
    for (const Slot& s : slots_)
        if (s.format == format && s.unit == unit) return &s;
    return nullptr;
}

AdInfo Mediation::MakeInfo(AdFormat format, const std::string& unit) const {
    const AdSettings& ads = platform_.settings().ads;
    double revenue = ads.interstitialRevenueUsd;
    if (format == AdFormat::Banner) revenue = ads.bannerRevenueUsd;
    if (format == AdFormat::Rewarded) revenue = ads.rewardedRevenueUsd;
    return AdInfo{unit, std::string(FormatName(format)), ads.networkName, revenue};
}

// Listeners of the one format hear of the payment before those of the shared impressionRevenue
// event.
void Mediation::PayRevenue(AdEvents& events, const AdInfo& info) {
    events.revenuePaid.Raise(info.adUnitId, info);
    impressionRevenue.Raise(info);
}

// Full-screen adverts ---------------------------------------------------------------

void Mediation::Load(AdFormat format, const std::string& unit) {
    // Counted before any check, so refused and repeated requests count too.
    ++loadRequests_[static_cast<int>(format)];
    if (!initialized_) {
        // The failure waits for the next frame, so the caller never gets its answer from inside
        // Load.
        platform_.Run(LoadFailedSoon(format, unit, {kErrorNotInitialised, "SDK not initialised"}));
        return;
    }
    Slot* slot = FindSlot(format, unit);
    if (!slot) {
        slots_.push_back(Slot{format, unit, false, false, {}});
        slot = &slots_.back();
    }
    // A repeated request gets no answer of its own: while loading, the pending one serves both,
    // and once loaded nothing more is raised.
    if (slot->loading || slot->loaded) return;  // one advert per unit at a time
    slot->loading = true;
    platform_.Run(LoadRoutine(format, unit));
}

engine::Routine Mediation::LoadRoutine(AdFormat format, std::string unit) {
    co_await engine::WaitForSecondsRealtime(platform_.settings().ads.loadDelaySeconds);
    Slot* slot = FindSlot(format, unit);
    if (!slot) co_return;
    // Cleared before either event, so a loadFailed listener can request the same unit again at
    // once.
    slot->loading = false;
    if (!platform_.Chance(platform_.settings().ads.fillRate)) {
        EventsFor(format).loadFailed.Raise(unit, AdError{kErrorNoFill, "No fill"});
        co_return;
    }
    slot->loaded = true;
    slot->info = MakeInfo(format, unit);
    const AdInfo info = slot->info;  // listeners may add slots
    EventsFor(format).loaded.Raise(unit, info);
}

engine::Routine Mediation::LoadFailedSoon(AdFormat format, std::string unit, AdError error) {
    co_await engine::NextFrame();
    EventsFor(format).loadFailed.Raise(unit, error);
}

bool Mediation::IsReady(AdFormat format, const std::string& unit) const {
    const Slot* slot = FindSlot(format, unit);
    return initialized_ && slot && slot->loaded;
}

void Mediation::Show(AdFormat format, const std::string& unit) {
    Slot* slot = FindSlot(format, unit);
    // Taken before the checks so that a failed display also carries a record, made afresh when
    // nothing is loaded.
    const AdInfo info = slot && slot->loaded ? slot->info : MakeInfo(format, unit);
    if (!IsReady(format, unit)) {
        platform_.Run(DisplayFailedSoon(format, unit, {kErrorNotReady, "no advert loaded"}, info));
        return;
    }
    // Checked before the slot is emptied, so an advert refused here stays loaded and can be shown
    // later.
    if (showing_) {
        platform_.Run(DisplayFailedSoon(format, unit,
                                        {kErrorAlreadyShowing, "another advert is showing"}, info));
        return;
    }
    slot->loaded = false;  // a shown advert is used up
    bool fail;
    // Injected failures go first and skip the random draw. After FailNextDisplays(2), the next two
    // shows to get this far fail, and each still uses up its advert.
    if (failDisplays_ > 0) {
        --failDisplays_;
        fail = true;
    } else {
        fail = platform_.Chance(platform_.settings().ads.displayFailureRate);
    }
    if (fail) {
        platform_.Run(DisplayFailedSoon(format, unit,
                                        {kErrorDisplayFailed, "the advert failed to play"}, info));
        return;
    }
    // Set at once rather than on the next frame, so a second Show in the same frame is refused as
    // already showing.
    showing_ = Showing{format, unit, info, kNotYet, ++showSerial_};
    platform_.Run(ShowRoutine(showSerial_));
}

engine::Routine Mediation::DisplayFailedSoon(AdFormat format, std::string unit, AdError error,
                                             AdInfo info) {
    co_await engine::NextFrame();
    EventsFor(format).displayFailed.Raise(unit, error, info);
}

engine::Routine Mediation::ShowRoutine(uint64_t serial) {
    co_await engine::NextFrame();
    if (!showing_ || showing_->serial != serial) co_return;
    const AdSettings& ads = platform_.settings().ads;
    const AdFormat format = showing_->format;
    const float seconds =
        format == AdFormat::Rewarded ? ads.rewardedSeconds : ads.interstitialSeconds;
    const std::string unit = showing_->unit;
    const AdInfo info = showing_->info;
    // The countdown starts here, on the first frame on screen, and not when Show was called.
    showing_->closableAt = Now() + seconds;
    platform_.presentation().ShowHouseAd(HouseAdView{format, unit, seconds});
    AdEvents& events = EventsFor(format);
    events.displayed.Raise(unit, info);
    PayRevenue(events, info);

    int shown = static_cast<int>(std::ceil(seconds));
    while (showing_ && showing_->serial == serial) {
        const double left = showing_->closableAt - Now();
        // Rounds up to whole seconds, so the display is told only when the number changes. For a 5
        // second advert, 4.3 left still gives 5 and no call, while 3.9 left gives 4. The small
        // tolerance keeps a rounding remainder such as 3.0000001 from counting as 4.
        const int whole = left <= 1e-6 ? 0 : static_cast<int>(std::ceil(left - 1e-6));
        if (whole != shown) {
            shown = whole;
            platform_.presentation().SetHouseAdCountdown(whole);
        }
        if (whole == 0) break;
        co_await engine::NextFrame();
    }
    // A negative setting leaves the advert up until CloseFullscreen is called from elsewhere.
    if (ads.autoCloseSeconds < 0.f) co_return;
    co_await engine::WaitForSecondsRealtime(ads.autoCloseSeconds);
    // The player may have closed this advert during the wait and another may be up; the serial
    // keeps that one from being closed.
    if (showing_ && showing_->serial == serial) CloseFullscreen();
}

float Mediation::countdownLeft() const {
    if (!showing_) return 0.f;
    // Before the first frame the full length is returned, as subtracting from infinity would give
    // infinity.
    if (showing_->closableAt == kNotYet) {
        const AdSettings& ads = platform_.settings().ads;
        return showing_->format == AdFormat::Rewarded ? ads.rewardedSeconds
                                                      : ads.interstitialSeconds;
    }
    return static_cast<float>(std::max(0.0, showing_->closableAt - Now()));
}

bool Mediation::CloseFullscreen() {
    // Uses the same tolerance as ShowRoutine, so a countdown that has reached 0 there can be
    // closed here.
    if (!showing_ || Now() + 1e-6 < showing_->closableAt) return false;
    const Showing done = std::move(*showing_);
    // Emptied before `hidden` is raised, so a listener can show the next advert from inside the
    // event.
    showing_.reset();
    platform_.presentation().HideHouseAd();
    EventsFor(done.format).hidden.Raise(done.unit, done.info);
    return true;
}

void Mediation::ClickFullscreen() {
    if (!showing_ || showing_->closableAt == kNotYet) return;  // not on screen yet
    // A copy, because a listener may close the advert while the event is being raised.
    const Showing now = *showing_;
    EventsFor(now.format).clicked.Raise(now.unit, now.info);
}

// Banner -------------------------------------------------------------------------------

void Mediation::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    if (!initialized_) {
        engine::log::Warning("[mediation sdk] banner '" + adUnitId +
                             "' made before initialisation; ignored");
        return;
    }
    // The same unit keeps its banner and ignores the new position. Another unit starts from a
    // fresh state, hidden and not loaded, and the new serial makes the old BannerRoutine stop
    // after its current wait.
    if (banner_ && banner_->unit == adUnitId) return;
    banner_ = BannerState{};
    banner_->unit = adUnitId;
    banner_->position = position;
    platform_.Run(BannerRoutine(++bannerSerial_));
}

void Mediation::SetBannerBackgroundColor(const std::string& adUnitId, glm::vec4 colour) {
    if (!banner_ || banner_->unit != adUnitId) return;
    banner_->background = colour;
    if (banner_->visible && banner_->loaded) PresentBanner();
}

void Mediation::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                        const std::string& value) {
    // Needs no banner, so parameters can be set before CreateBanner and outlast a change of
    // banner.
    extras_[adUnitId][key] = value;
}

std::string Mediation::ExtraParameter(const std::string& adUnitId, const std::string& key) const {
    auto unit = extras_.find(adUnitId);
    if (unit == extras_.end()) return {};
    auto it = unit->second.find(key);
    // An empty result can mean unset or set to an empty string.
    return it == unit->second.end() ? std::string() : it->second;
}

void Mediation::SetLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                       std::any value) {
    localExtras_[adUnitId][key] = std::move(value);
}

const std::any* Mediation::LocalExtraParameter(const std::string& adUnitId,
                                               const std::string& key) const {
    auto unit = localExtras_.find(adUnitId);
    if (unit == localExtras_.end()) return nullptr;
    auto it = unit->second.find(key);
    return it == unit->second.end() ? nullptr : &it->second;
}

void Mediation::ShowBanner(const std::string& adUnitId) {
    if (!banner_ || banner_->unit != adUnitId) {
        engine::log::Warning("[mediation sdk] no banner made for '" + adUnitId + "'");
        return;
    }
    banner_->visible = true;
    // If nothing has loaded yet, BannerRoutine presents the banner when a load fills.
    if (banner_->loaded) PresentBanner();
}

void Mediation::PresentBanner() {
    platform_.presentation().ShowBanner(banner_->unit, banner_->position, banner_->background);
    // Pays once per load: presenting again, for a new colour say, reports nothing until
    // BannerRoutine clears the flag with the next fill.
    if (banner_->paid) return;
    banner_->paid = true;
    const AdInfo info = banner_->info;
    PayRevenue(banner, info);
}

engine::Routine Mediation::BannerRoutine(uint64_t serial) {
    for (;;) {
        co_await engine::WaitForSecondsRealtime(platform_.settings().ads.loadDelaySeconds);
        if (!banner_ || bannerSerial_ != serial) co_return;
        const std::string unit = banner_->unit;
        // A refresh that does not fill leaves the earlier advert loaded and on screen.
        if (platform_.Chance(platform_.settings().ads.fillRate)) {
            banner_->loaded = true;
            banner_->paid = false;
            banner_->info = MakeInfo(AdFormat::Banner, unit);
            const AdInfo info = banner_->info;
            banner.loaded.Raise(unit, info);
            // Tested again because a `loaded` listener may have replaced the banner; a new one is
            // not loaded yet, so it is skipped.
            if (banner_ && banner_->visible && banner_->loaded) PresentBanner();
        } else {
            banner.loadFailed.Raise(unit, AdError{kErrorNoFill, "No fill"});
        }
        const float refresh = platform_.settings().ads.bannerRefreshSeconds;
        // Without refreshing, the routine ends once something has loaded and otherwise keeps
        // retrying. With refreshing, the load delay adds to each round: a refresh of 10 and a
        // delay of 1 put attempts 11 seconds apart.
        if (refresh <= 0.f && banner_ && banner_->loaded) co_return;
        co_await engine::WaitForSecondsRealtime(refresh > 0.f ? refresh : kBannerRetrySeconds);
    }
}

void Mediation::ClickBanner() {
    if (!banner_ || !banner_->visible || !banner_->loaded) return;
    // The copy also goes to CollapseSoon, so `collapsed` names the advert that was tapped even if
    // the banner has changed by then.
    const AdInfo info = banner_->info;
    banner.clicked.Raise(info.adUnitId, info);
    banner.expanded.Raise(info.adUnitId, info);
    platform_.Run(CollapseSoon(info));
}

engine::Routine Mediation::CollapseSoon(AdInfo info) {
    co_await engine::NextFrame();  // the player is back from the landing page
    banner.collapsed.Raise(info.adUnitId, info);
}

}  // namespace sdk
