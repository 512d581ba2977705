/*
 * Brings up the analytics service once per run and forwards events to it. Init asks the service to
 * check its dependencies, and OnDependencies finishes the work when the answer arrives: it
 * configures the service, makes the remote-configuration component, sets ready and loads the event
 * catalogue. The logging calls test that same per-run flag.
 */
#include "services/analytics/analytics_utils.h"

#include <cstdio>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "services/analytics/analytics_event_manager.h"
#include "services/platform/analytics_service.h"
#include "services/remote_config/remote_config_value.h"

namespace vantro::analytics {
namespace {

struct RunState {
    bool starting = false;
    bool ready = false;
    sdk::AnalyticsApp* app = nullptr;  // owned by the service, which lives as long
};

RunState* State() {
    return engine::PerRun<RunState>::Find();
}

void OnDependencies(sdk::DependencyStatus status) {
    RunState& state = engine::PerRun<RunState>::Get();
    // Cleared on failure too, so a later Init call can run the check again.
    state.starting = false;
    engine::log::Info("[analytics] dependency status: " + std::string(sdk::ToString(status)));
    if (status != sdk::DependencyStatus::Available) {
        engine::log::Error("[analytics] Could not resolve all analytics dependencies: " +
                           std::string(sdk::ToString(status)));
        return;
    }
    sdk::AnalyticsService& service = sdk::AnalyticsService::Get();
    state.app = service.DefaultApp();
    service.SetCollectionEnabled(true);
    service.SetSessionTimeout(AnalyticsUtils::kSessionTimeoutMinutes);
    // An existing component is kept, so there is no second one.
    if (!RemoteConfigValue::instance())
        engine::Engine::Current()
            .world()
            .CreateObject("remote_config")
            .AddComponent<RemoteConfigValue>();
    // Must come before the catalogue's init: that may send "first_open", and LogEvent drops events
    // while this flag is false.
    state.ready = true;
    AnalyticsEventManager::init();
    engine::log::Info("[analytics] initialized");
}

}  // namespace

void AnalyticsUtils::Init() {
    RunState& state = engine::PerRun<RunState>::Get();
    if (state.ready || state.starting) return;
    // Set before the check begins, because the callback clears it; setting it afterwards could
    // undo that if the callback ran within the call.
    state.starting = true;
    engine::log::Info("[analytics] checking dependencies");
    sdk::AnalyticsService::Get().CheckAndFixDependencies(OnDependencies);
}

bool AnalyticsUtils::ready() {
    const RunState* state = State();
    return state && state->ready;
}

bool AnalyticsUtils::isAnalyticsReady() {
    // ready() is true only when the state exists, so State() is not null here.
    return ready() && State()->app;
}

sdk::AnalyticsApp* AnalyticsUtils::app() {
    const RunState* state = State();
    return state ? state->app : nullptr;
}

void AnalyticsUtils::LogEvent(std::string_view e) {
    if (!ready()) return;
    engine::log::Info("[analytics] event " + std::string(e));
    sdk::AnalyticsService::Get().LogEvent(e);
}

void AnalyticsUtils::LogEvent(std::string_view e, std::string_view param, double val) {
    if (!ready()) return;
    char value[32];
    // Only the log line is shortened, to six significant digits: 1234567 prints as 1.23457e+06,
    // while the service gets the full value.
    std::snprintf(value, sizeof value, "%g", val);
    engine::log::Info("[analytics] event " + std::string(e) + " " + std::string(param) + " = " +
                      value);
    sdk::AnalyticsService::Get().LogEvent(e, param, val);
}

}  // namespace vantro::analytics
