/*
 * Keeps interstitial_ad_timing and test_param in step with the remote configuration service. Start
 * launches a chain: wait for analytics, set the defaults, fetch, activate, then set `ready`. From
 * the defaults on, each step begins in the callback of the one before and reaches the component
 * through a handle, since it may be destroyed in between. If the fetch does not succeed the chain
 * ends early, with `ready` still false.
 */
#include "services/remote_config/remote_config_value.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "services/analytics/analytics_utils.h"
#include "services/platform/remote_config_service.h"

namespace vantro::analytics {
namespace {

constexpr const char* kLog = "[remote config] ";

sdk::RemoteConfigService& Service() {
    return sdk::RemoteConfigService::Get();
}

// Only the low 32 bits of a remote 64-bit value are kept.
int Low32(int64_t value) {
    // For example 4294967298, which is 2^32 + 2, gives 2, and 4294967295 gives -1.
    return static_cast<int>(static_cast<uint32_t>(value));
}

}  // namespace

void RemoteConfigValue::Awake() {
    // An instance whose object is already due for destruction does not count, so a new one can
    // take over from it.
    if (RemoteConfigValue* live = instance();
        live && live != this && !live->gameObject().destroyPending()) {
        // Tells Start and OnDestroy to leave the shared state alone, as it belongs to the live
        // instance.
        duplicate_ = true;
        world().Destroy(gameObject());
        return;
    }
    ready = false;
    instance_ = this;
    world().DontDestroyOnLoad(gameObject());
}

void RemoteConfigValue::Start() {
    if (!duplicate_) StartRoutine(StartUp());
}

void RemoteConfigValue::OnDestroy() {
    if (duplicate_ || instance() != this) return;
    instance_.Reset();
    // The values were this run's.
    ready = false;
    interstitial_ad_timing = default_interstitial_ad_timing;
    test_param = default_test_param;
}

engine::Routine RemoteConfigValue::StartUp() {
    engine::log::Info(std::string(kLog) + "waiting for analytics");
    // Looks again after each pause, with no limit on the number of tries.
    while (!AnalyticsUtils::isAnalyticsReady())
        co_await engine::WaitForSeconds(kAnalyticsPollSeconds);
    engine::Handle<RemoteConfigValue> self(this);
    SetRemoteConfigDefaults([self] {
        if (RemoteConfigValue* r = self.Get()) {
            r->FetchRemoteConfig([self] {
                if (RemoteConfigValue* again = self.Get()) again->Ready();
            });
        }
    });
}

void RemoteConfigValue::SetRemoteConfigDefaults(std::function<void()> then) {
    engine::log::Info(std::string(kLog) + "set defaults");
    // ReadValues looks up the same two keys, so a new setting needs an entry here and a read
    // there.
    defaults = {{key_interstitial_ad_timing, int32_t{default_interstitial_ad_timing}},
                {key_test_param, int32_t{default_test_param}}};
    engine::Handle<RemoteConfigValue> self(this);
    Service().SetDefaults(defaults, [self, then = std::move(then)](sdk::TaskResult) {
        // Reads through the service, so a value activated earlier wins over the default just set.
        if (RemoteConfigValue* r = self.Get()) r->ReadValues();
        if (self && then) then();
    });
}

void RemoteConfigValue::FetchRemoteConfig(std::function<void()> onFetchAndActivateSuccessful) {
    engine::log::Info(std::string(kLog) + "Fetching data...");
    engine::Handle<RemoteConfigValue> self(this);
    // An expiration of 0 rules out reuse of an earlier fetch.
    Service().Fetch(
        0.0, [self, done = std::move(onFetchAndActivateSuccessful)](sdk::TaskResult task) mutable {
            RemoteConfigValue* r = self.Get();
            if (!r) return;
            // A faulted task counts as completed and passes this test; ActivateFetched then stops
            // it through the fetch status.
            if (!task.IsCompleted()) {
                engine::log::Error("FetchAsync incomplete: Status '" +
                                   std::string(sdk::ToString(task.status)) + "'");
                return;
            }
            r->ActivateFetched(std::move(done));
        });
}

void RemoteConfigValue::ActivateFetched(std::function<void()> onActivated) {
    sdk::RemoteConfigService& service = Service();
    // Returning without calling onActivated is what keeps `ready` false after a failed fetch; the
    // values read earlier stay in use.
    if (service.lastFetchStatus() != sdk::LastFetchStatus::Success) return;
    engine::Handle<RemoteConfigValue> self(this);
    service.Activate([self, done = std::move(onActivated)](sdk::TaskResult) {
        RemoteConfigValue* r = self.Get();
        if (!r) return;
        r->ReadValues();
        engine::log::Info(std::string(kLog) + "Remote data loaded and ready (last fetch time " +
                          Service().lastFetchTime().ToString() + ").");
        engine::log::Info(std::string(kLog) + "interstitial_ad_timing ==========> " +
                          std::to_string(interstitial_ad_timing));
        engine::log::Info(std::string(kLog) + "test_param ==========> " +
                          std::to_string(test_param));
        if (done) done();
    });
}

void RemoteConfigValue::ReadValues() {
    interstitial_ad_timing = Low32(Service().GetInt64(key_interstitial_ad_timing));
    test_param = Low32(Service().GetInt64(key_test_param));
}

void RemoteConfigValue::Ready() {
    engine::log::Info(std::string(kLog) + "Ready");
    // Set after ReadValues has run on the activated data, so code that sees `ready` also sees
    // those values.
    ready = true;
}

}  // namespace vantro::analytics
