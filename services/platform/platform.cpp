/*
 * Builds the simulated services of one run, connects the game's service interfaces to them, and
 * gives them a shared place to run routines and draw random numbers. The static Get calls create
 * the platform on first use, while the Find calls only look for it. Services hand their delayed
 * work to Run, which starts it on one persistent host object.
 */
#include "services/platform/platform.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/storage/files.h"
#include "services/platform/analytics_sdk.h"
#include "services/platform/attribution_sdk.h"
#include "services/platform/mediation_sdk.h"
#include "services/platform/notification_center.h"
#include "services/platform/prebid_sdk.h"
#include "services/platform/remote_config_sdk.h"
#include "services/platform/ui_ad_presentation.h"

namespace sdk {

// The order follows the member declarations: settings_ comes first because rng_ takes its seed
// from it and the services receive a platform whose settings are already loaded. The presentation
// refers to the mediation service, so it is made last and, by reverse order, destroyed first.
Platform::Platform()
    : settings_(LoadServiceSettings(engine::files::DataPath(kServiceSettingsFile))),
      rng_(settings_.seed),
      mediation_(std::make_unique<Mediation>(*this)),
      prebid_(std::make_unique<Prebid>(*this)),
      analytics_(std::make_unique<Analytics>(*this)),
      remoteConfig_(std::make_unique<RemoteConfig>(*this)),
      attribution_(std::make_unique<Attribution>(*this)),
      notifications_(std::make_unique<Notifications>(*this)) {
    presentation_ = std::make_unique<UiAdPresentation>(*mediation_);
}

// Defined here because the header only declares the service classes, and unique_ptr needs their
// full types to delete them.
Platform::~Platform() = default;

// The game's seams: each service interface reaches the run's simulator.
MediationService& MediationService::Get() {
    return Platform::Get().mediation();
}
MediationService* MediationService::Find() {
    Platform* p = Platform::Find();
    return p ? &p->mediation() : nullptr;
}
PrebidService& PrebidService::Get() {
    return Platform::Get().prebid();
}
PrebidService* PrebidService::Find() {
    Platform* p = Platform::Find();
    return p ? &p->prebid() : nullptr;
}
AnalyticsService& AnalyticsService::Get() {
    return Platform::Get().analytics();
}
RemoteConfigService& RemoteConfigService::Get() {
    return Platform::Get().remoteConfig();
}
AttributionService& AttributionService::Get() {
    return Platform::Get().attribution();
}
NotificationService& NotificationService::Get() {
    return Platform::Get().notifications();
}

void Platform::SetSettings(ServiceSettings settings) {
    settings_ = std::move(settings);
    // Reseeding restarts the random sequence, so the same seed gives the same draws again.
    rng_.seed(settings_.seed);
}

void Platform::Run(engine::Routine routine) {
    SdkHost* host = host_.Get();
    // A host already marked for destruction can still be reached through the handle, but must not
    // receive new routines, so a fresh one is made.
    if (!host || host->gameObject().destroyPending()) {
        engine::World& world = engine::Engine::Current().world();
        engine::GameObject& object = world.CreateObject("sdk_host");
        world.DontDestroyOnLoad(object);
        host = &object.AddComponent<SdkHost>();
        host_ = host;
    }
    host->StartRoutine(std::move(routine));
}

bool Platform::Chance(double probability) {
    // The limits return without touching the generator, so a probability of 0 or 1 does not shift
    // later draws. They also keep the distribution's argument within its required range of 0 to 1.
    if (probability <= 0.0) return false;
    if (probability >= 1.0) return true;
    return std::bernoulli_distribution(probability)(rng_);
}

}  // namespace sdk
