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

namespace sdk {

class Platform;

enum class TaskStatus { Running, Completed, Faulted, Canceled };
std::string_view ToString(TaskStatus status);

struct TaskResult {
    TaskStatus status = TaskStatus::Running;
    bool IsCompleted() const { return status != TaskStatus::Running; }  // finished, any way
};

enum class LastFetchStatus { NoFetchYet, Success, Failure, Pending };

// The published values from the text of the published file; none (with a warning) when
// it is not a JSON object.
std::optional<engine::Json> ParsePublishedValues(std::string_view text);
// A whole number in 64 bits from an integer or its decimal text; none for anything else.
std::optional<int64_t> RemoteValueAsInt64(const engine::Json& value);

class RemoteConfig {
  public:
    static constexpr std::string_view kPublishedFile = "remote_config.json";

    explicit RemoteConfig(Platform& platform);

    // Every continuation runs on the main thread, at the earliest in the next frame.
    void SetDefaults(std::map<std::string, engine::Json> defaults,
                     std::function<void(TaskResult)> done);
    // Values fetched less than `cacheExpirationSeconds` ago are reused (0: always fetch).
    void Fetch(double cacheExpirationSeconds, std::function<void(TaskResult)> done);
    void Activate(std::function<void(TaskResult)> done);

    LastFetchStatus lastFetchStatus() const { return lastStatus_; }
    engine::DateTime lastFetchTime() const { return lastFetchTime_; }
    // The activated value, else the default, else 0. A value that is not a whole number
    // in 64 bits is logged and skipped.
    int64_t GetInt64(std::string_view key) const;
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
