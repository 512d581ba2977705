/*
 * Turns logged events into JSON lines in a local file that stays open once the first accepted
 * event has opened it. A dependency check, run as a routine on the platform, sets the flag that
 * lets events through. The LogEvent overloads all end in Write, which filters, opens the file when
 * needed and flushes after each line. A failed open is remembered, so later events are dropped
 * quietly.
 */
#include "services/platform/analytics_sdk.h"

#include "engine/core/date_time.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/storage/files.h"
#include "services/platform/platform.h"

namespace sdk {

std::string_view ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

Analytics::Analytics(Platform& platform) : platform_(platform) {}

void Analytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    platform_.Run(Check(std::move(done)));
}

engine::Routine Analytics::Check(std::function<void(DependencyStatus)> done) {
    co_await engine::WaitForSecondsRealtime(platform_.settings().analytics.checkDelaySeconds);
    // Set before `done` runs, so the callback can already use DefaultApp() and log events.
    available_ = platform_.settings().analytics.available;
    if (done) done(available_ ? DependencyStatus::Available : DependencyStatus::UnavailableMissing);
}

std::filesystem::path Analytics::sinkPath() const {
    return engine::files::DataPath(kSinkFile);
}

void Analytics::LogEvent(std::string_view name) {
    Write(name, {});
}

void Analytics::LogEvent(std::string_view name, std::string_view parameter, double value) {
    const EventParameter p{std::string(parameter), value};
    // The span points at the local `p`, which is enough because Write is finished with it before
    // returning.
    Write(name, std::span<const EventParameter>(&p, 1));
}

void Analytics::LogEvent(std::string_view name, std::span<const EventParameter> parameters) {
    Write(name, parameters);
}

void Analytics::Write(std::string_view name, std::span<const EventParameter> parameters) {
    if (!Accepting() || sinkBroken_) return;
    if (!sink_.is_open()) {
        // A pipe at the name would block the open.
        if (engine::files::PrepareAppend(sinkPath())) sink_.open(sinkPath(), std::ios::app);
        if (!sink_.is_open() || !sink_) {
            sinkBroken_ = true;
            engine::log::Warning("[analytics sdk] cannot open " + sinkPath().string() +
                                 "; events are dropped for this run");
            return;
        }
    }
    engine::Json params = engine::Json::object();
    // A name given twice keeps its last value.
    for (const EventParameter& p : parameters)
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    engine::Json line = {{"time", engine::DateTime::Now().ToString()},
                         {"event", std::string(name)},
                         {"params", std::move(params)}};
    // The replace handler swaps invalid UTF-8 for a substitute character; the default one would
    // throw.
    sink_ << line.dump(-1, ' ', false, engine::Json::error_handler_t::replace) << '\n';
    sink_.flush();
}

}  // namespace sdk
