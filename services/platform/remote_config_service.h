// The remote-configuration service as the game sees it: in-app defaults, a fetch of the
// published values, their activation, and typed reads. Every continuation runs on the
// main thread, at the earliest in the next frame. The simulator is sdk::RemoteConfig
// (remote_config_sdk.h).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/date_time.h"
#include "engine/core/json.h"

namespace sdk {

enum class TaskStatus { Running, Completed, Faulted, Canceled };
std::string_view ToString(TaskStatus status);

struct TaskResult {
    TaskStatus status = TaskStatus::Running;
    bool IsCompleted() const { return status != TaskStatus::Running; }  // finished, any way
};

enum class LastFetchStatus { NoFetchYet, Success, Failure, Pending };

class RemoteConfigService {
  public:
    // The live run's service (made on first use; needs a live engine).
    static RemoteConfigService& Get();

    virtual void SetDefaults(std::map<std::string, engine::Json> defaults,
                             std::function<void(TaskResult)> done) = 0;
    // Values fetched less than `cacheExpirationSeconds` ago are reused (0: always fetch).
    virtual void Fetch(double cacheExpirationSeconds, std::function<void(TaskResult)> done) = 0;
    virtual void Activate(std::function<void(TaskResult)> done) = 0;

    virtual LastFetchStatus lastFetchStatus() const = 0;
    virtual engine::DateTime lastFetchTime() const = 0;
    // The activated value, else the default, else 0. A value that is not a whole number
    // in 64 bits is logged and skipped.
    virtual int64_t GetInt64(std::string_view key) const = 0;

  protected:
    ~RemoteConfigService() = default;
};

}  // namespace sdk
