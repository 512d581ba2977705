// AnalyticsUtils: starts the analytics service and offers the game's two logging calls.
// Start-up is asynchronous: the service checks its platform dependencies and, when they
// are available, collection is switched on, the remote-configuration component is made,
// the event catalogue loads its counters and the service is ready. Until then (and for
// the whole run when the check fails) both logging calls drop their events.
#pragma once
#include <string_view>

namespace sdk {
class AnalyticsApp;
}

namespace vantro::analytics {

class AnalyticsUtils {
  public:
    static constexpr int kSessionTimeoutMinutes = 30;

    // Starts the start-up and returns at once; does nothing when ready or already starting.
    static void Init();
    // When ready: sends `e` without parameters and logs its name; otherwise drops it.
    static void LogEvent(std::string_view e);
    // When ready: logs and sends `e` with one parameter `param` = `val`; otherwise drops it.
    static void LogEvent(std::string_view e, std::string_view param, double val);

    // The start-up finished successfully in this run.
    static bool ready();
    // ready() and the service's application handle is set.
    static bool isAnalyticsReady();
    // The service's application handle (null until ready). Transient: do not store.
    static sdk::AnalyticsApp* app();
};

}  // namespace vantro::analytics
