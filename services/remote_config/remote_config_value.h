// RemoteConfigValue: the game's remotely tunable values. Waits for the analytics service,
// registers the in-app defaults with the remote-configuration service, fetches the
// published values (always anew), activates them and then is ready. A failed fetch leaves
// it not ready for the run, and readers use the in-app defaults. Made by the analytics
// start-up when none exists; kept across scene loads; a second one destroys its object.
//
// Start-up:
//   wait until analytics is ready (tested once a second, scaled)
//   "[remote config] set defaults"        -> service takes the defaults
//   "[remote config] Fetching data..."    -> fetch finished? else "{0} incomplete..." error
//   fetch succeeded? else stop quietly    -> activate, log the values, "[remote config] Ready"
#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/core/component.h"
#include "engine/core/json.h"
#include "engine/core/object.h"
#include "engine/core/per_run.h"

namespace vantro::analytics {

class RemoteConfigValue final : public engine::Component {
  public:
    // Keys and defaults ------------------------------------------------------------
    static inline const std::string key_interstitial_ad_timing = "interstitial_ad_timing";
    static inline const std::string key_test_param = "test_param";
    // Ranked battles between interstitials while the remote values are not ready.
    static constexpr int default_interstitial_ad_timing = 4;
    static constexpr int default_test_param = 0;
    static constexpr float kAnalyticsPollSeconds = 1.f;  // scaled

    // Shared state -------------------------------------------------------------------
    static RemoteConfigValue* instance() { return instance_.Get(); }
    struct RunData {
        bool ready = false;
        int interstitial_ad_timing = default_interstitial_ad_timing;
        int test_param = default_test_param;
    };
    // True once remote values were fetched and activated in this run.
    static constexpr engine::RunField<RunData, &RunData::ready> ready{};
    // The service's current values, as 64-bit integers cut to 32 bits. Read them only
    // while `ready`; before, use the defaults.
    static constexpr engine::RunField<RunData, &RunData::interstitial_ad_timing>
        interstitial_ad_timing{};
    static constexpr engine::RunField<RunData, &RunData::test_param> test_param{};

    // The defaults handed to the service.
    std::map<std::string, engine::Json> defaults;

    // Fetches and activates again; `onFetchAndActivateSuccessful` runs after a
    // successful activation.
    void FetchRemoteConfig(std::function<void()> onFetchAndActivateSuccessful);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine StartUp();
    void SetRemoteConfigDefaults(std::function<void()> then);
    void ActivateFetched(std::function<void()> onActivated);
    void ReadValues();
    void Ready();

    static inline engine::Handle<RemoteConfigValue> instance_;
    bool duplicate_ = false;
};

}  // namespace vantro::analytics
