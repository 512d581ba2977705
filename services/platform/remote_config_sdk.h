// Simulated remote-configuration service. The published values are a JSON object in the
// app data folder ("remote_config.json", say {"interstitial_ad_timing": 2}); a fetch reads
// it after remote_config.fetch_delay_seconds (unscaled). No file means no network: the
// fetch fails. remote_config.fetch can force a failure, or an unfinished task. Fetched
// values count only once activated; a key without an activated value gives its default.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/date_time.h"
#include "engine/core/json.h"
#include "engine/core/routine.h"
#include "services/platform/remote_config_service.h"

namespace sdk {

class Platform;

// The published values from the text of the published file; none (with a warning) when
// it is not a JSON object.
std::optional<engine::Json> ParsePublishedValues(std::string_view text);
// A whole number in 64 bits from an integer or its decimal text; none for anything else.
std::optional<int64_t> RemoteValueAsInt64(const engine::Json& value);

// The simulator behind RemoteConfigService; fetches() is for tests.
class RemoteConfig final : public RemoteConfigService {
  public:
    static constexpr std::string_view kPublishedFile = "remote_config.json";

    explicit RemoteConfig(Platform& platform);

    void SetDefaults(std::map<std::string, engine::Json> defaults,
                     std::function<void(TaskResult)> done) override;
    void Fetch(double cacheExpirationSeconds, std::function<void(TaskResult)> done) override;
    void Activate(std::function<void(TaskResult)> done) override;

    LastFetchStatus lastFetchStatus() const override { return lastStatus_; }
    engine::DateTime lastFetchTime() const override { return lastFetchTime_; }
    int64_t GetInt64(std::string_view key) const override;
    int fetches() const { return fetches_; }

  private:
    engine::Routine Later(std::function<void()> work);
    engine::Routine FetchRoutine(double cacheExpirationSeconds,
                                 std::function<void(TaskResult)> done);
    bool ReadPublished();

    Platform& platform_;
    std::map<std::string, engine::Json> defaults_;
    engine::Json fetched_ = engine::Json::object();
    engine::Json active_ = engine::Json::object();
    bool hasFetched_ = false;
    LastFetchStatus lastStatus_ = LastFetchStatus::NoFetchYet;
    engine::DateTime lastFetchTime_;
    double lastFetchClock_ = -1;  // unscaled time of the last successful fetch
    int fetches_ = 0;
};

}  // namespace sdk
