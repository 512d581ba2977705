// The simulated platform services of one run: the ad mediation and header-bidding SDKs,
// the analytics and remote-configuration services, the attribution SDK and the phone's
// local notifications, with the settings that steer them (service_settings.h) and the
// screen seam they draw through (ad_presentation.h).
//
// Their asynchronous work runs as engine routines on a hidden object ("sdk_host", kept
// across loads), so every SDK event and continuation is delivered on the main thread,
// after Update. The SDKs keep their own clocks in unscaled time: a paused game (time
// scale 0) still initialises, loads and counts down adverts.
#pragma once
#include <memory>
#include <random>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/per_run.h"
#include "services/platform/ad_presentation.h"
#include "services/platform/service_settings.h"

namespace sdk {

class Mediation;
class Prebid;
class Analytics;
class RemoteConfig;
class Attribution;
class Notifications;

// The hidden component whose routines carry the SDKs' asynchronous work.
class SdkHost final : public engine::Component {};

class Platform {
  public:
    Platform();  // settings from "services.json" in the data folder
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // The live engine's services, made on first use.
    static Platform& Get() { return engine::PerRun<Platform>::Get(); }
    // Null until something has used the services in this run.
    static Platform* Find() { return engine::PerRun<Platform>::Find(); }

    // Settings -------------------------------------------------------------------
    const ServiceSettings& settings() const { return settings_; }
    // Replaces the settings (tests). Call before the services start; later calls steer
    // what the SDKs do next and reseed their random draws.
    void SetSettings(ServiceSettings settings);

    // Services -------------------------------------------------------------------
    Mediation& mediation() { return *mediation_; }
    Prebid& prebid() { return *prebid_; }
    Analytics& analytics() { return *analytics_; }
    RemoteConfig& remoteConfig() { return *remoteConfig_; }
    Attribution& attribution() { return *attribution_; }
    Notifications& notifications() { return *notifications_; }

    // Screen ---------------------------------------------------------------------
    AdPresentation& presentation() { return *presentation_; }
    // Replaces the presentation; returns the new one (owned by the platform).
    template <class T, class... Args>
    T& SetPresentation(Args&&... args) {
        auto p = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *p;
        presentation_ = std::move(p);
        return ref;
    }

    // For the SDKs ---------------------------------------------------------------
    // Runs `routine` on the hidden host (made on first use; needs a live engine).
    void Run(engine::Routine routine);
    // A draw that is true with `probability` (0 never, 1 always), on the services' own
    // generator so the game's random sequence is left alone.
    bool Chance(double probability);

  private:
    ServiceSettings settings_;
    std::mt19937 rng_;
    engine::Handle<SdkHost> host_;
    std::unique_ptr<Mediation> mediation_;
    std::unique_ptr<Prebid> prebid_;
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<RemoteConfig> remoteConfig_;
    std::unique_ptr<Attribution> attribution_;
    std::unique_ptr<Notifications> notifications_;
    std::unique_ptr<AdPresentation> presentation_;  // the screen UI unless replaced
};

}  // namespace sdk
