/*
 * Simulates a remote-configuration service in three stages: SetDefaults stores fallback values,
 * Fetch loads a JSON object from the app data folder into fetched_, and Activate copies fetched_
 * to active_, where GetInt64 looks first. The requests run as routines on the platform, so a
 * callback comes after a wait and not inside the call that asked for it. A fetch alone leaves the
 * answers of GetInt64 unchanged until Activate has run.
 */
#include "services/platform/remote_config_sdk.h"

#include <charconv>
#include <limits>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/storage/files.h"
#include "services/platform/platform.h"

namespace sdk {

// The unsigned test comes first because is_number_integer also holds for unsigned values, and
// reading 9223372036854775808 as signed would give a negative number.
std::optional<int64_t> RemoteValueAsInt64(const engine::Json& v) {
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        int64_t out = 0;
        // from_chars stops at the first character that does not fit, so comparing `end` with the
        // end of the text rejects leftovers: "12" gives 12, while "12x" and "1.5" give none. Text
        // beyond 64 bits sets `ec`.
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) return out;
    }
    return std::nullopt;
}

std::optional<engine::Json> ParsePublishedValues(std::string_view text) {
    auto document = engine::ParseJson(text, RemoteConfig::kPublishedFile);
    if (!document || !document->is_object()) {
        engine::log::Warning("[remote config sdk] " + std::string(RemoteConfig::kPublishedFile) +
                             " is not a JSON object; the fetch fails");
        return std::nullopt;
    }
    return document;
}

std::string_view ToString(TaskStatus status) {
    switch (status) {
        case TaskStatus::Running:
            return "Running";
        case TaskStatus::Completed:
            return "RanToCompletion";
        case TaskStatus::Faulted:
            return "Faulted";
        case TaskStatus::Canceled:
            return "Canceled";
    }
    return "Running";
}

RemoteConfig::RemoteConfig(Platform& platform) : platform_(platform) {}

// `work` is taken by value so that the suspended routine owns it until the next frame.
engine::Routine RemoteConfig::Later(std::function<void()> work) {
    co_await engine::NextFrame();
    work();
}

void RemoteConfig::SetDefaults(std::map<std::string, engine::Json> defaults,
                               std::function<void(TaskResult)> done) {
    // The whole map is replaced at once, before the callback's frame, so keys of an earlier call
    // do not survive.
    defaults_ = std::move(defaults);
    platform_.Run(Later([done = std::move(done)] {
        if (done) done(TaskResult{TaskStatus::Completed});
    }));
}

void RemoteConfig::Fetch(double cacheExpirationSeconds, std::function<void(TaskResult)> done) {
    platform_.Run(FetchRoutine(cacheExpirationSeconds, std::move(done)));
}

engine::Routine RemoteConfig::FetchRoutine(double cacheExpirationSeconds,
                                           std::function<void(TaskResult)> done) {
    lastStatus_ = LastFetchStatus::Pending;
    co_await engine::WaitForSecondsRealtime(platform_.settings().remoteConfig.fetchDelaySeconds);
    ++fetches_;
    // Starting from Faulted lets the failing branches set just lastStatus_.
    TaskResult result{TaskStatus::Faulted};
    const double now = engine::Time::unscaledTimeAsDouble();
    switch (platform_.settings().remoteConfig.fetch) {
        // lastStatus_ stays Pending here, in step with a task that has not finished.
        case FetchOutcome::Incomplete:
            result.status = TaskStatus::Running;  // the continuation came too early
            break;
        case FetchOutcome::Fail:
            lastStatus_ = LastFetchStatus::Failure;
            break;
        case FetchOutcome::Normal:
            // A negative clock means no successful fetch yet. With an expiration of 60 and a fetch
            // at 100, a call at 130 reuses the values (30 < 60) and one at 160 reads the file
            // again. Reuse leaves the fetch time as it was.
            if (lastFetchClock_ >= 0 && now - lastFetchClock_ < cacheExpirationSeconds) {
                lastStatus_ = LastFetchStatus::Success;  // cached values are fresh enough
                result.status = TaskStatus::Completed;
            } else if (ReadPublished()) {
                lastStatus_ = LastFetchStatus::Success;
                lastFetchTime_ = engine::DateTime::Now();
                lastFetchClock_ = now;
                result.status = TaskStatus::Completed;
            } else {
                lastStatus_ = LastFetchStatus::Failure;
            }
            break;
    }
    if (done) done(result);
}

// Replaces fetched_ only after a successful parse, so after a failure a later Activate still
// applies the last good values.
bool RemoteConfig::ReadPublished() {
    const auto path = engine::files::DataPath(kPublishedFile);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return false;  // offline
    auto text = engine::files::ReadText(path);
    auto document = text ? ParsePublishedValues(*text) : std::nullopt;
    if (!document) {
        // ParsePublishedValues logs its own failure, so the warning here covers just a file that
        // could not be read.
        if (!text)
            engine::log::Warning("[remote config sdk] " + std::string(kPublishedFile) +
                                 " cannot be read; the fetch fails");
        return false;
    }
    fetched_ = std::move(*document);
    hasFetched_ = true;
    return true;
}

void RemoteConfig::Activate(std::function<void(TaskResult)> done) {
    platform_.Run(Later([this, done = std::move(done)] {
        // Copied, not moved, so that activating again without a new fetch gives the same values.
        if (hasFetched_) active_ = fetched_;
        if (done) done(TaskResult{TaskStatus::Completed});
    }));
}

// An activated value that does not convert is logged and the lookup moves on to the default; a
// default that does not convert gives 0 without a warning.
int64_t RemoteConfig::GetInt64(std::string_view key) const {
    const std::string k(key);
    if (auto it = active_.find(k); it != active_.end()) {
        if (auto v = RemoteValueAsInt64(*it)) return *v;
        engine::log::Warning("[remote config sdk] value of '" + k + "' (" + it->dump() +
                             ") is not a whole number; using the default");
    }
    if (auto it = defaults_.find(k); it != defaults_.end()) {
        if (auto v = RemoteValueAsInt64(it->second)) return *v;
    }
    return 0;
}

}  // namespace sdk
