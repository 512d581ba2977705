// The analytics service as the game sees it: a dependency check that answers on the main
// thread, then events with parameters while collection is on. The simulator is
// sdk::Analytics (analytics_sdk.h).
#pragma once
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace sdk {

enum class DependencyStatus { Available, UnavailableMissing, UnavailableOther };
std::string_view ToString(DependencyStatus status);

struct EventParameter {
    std::string name;
    std::variant<double, std::string> value;
};

// The service's default application; lives as long as the service.
class AnalyticsApp {
  public:
    const std::string& name() const { return name_; }

  private:
    std::string name_ = "[DEFAULT]";
};

class AnalyticsService {
  public:
    // The live run's service (made on first use; needs a live engine).
    static AnalyticsService& Get();

    // Checks the service's platform dependencies; `done` runs on the main thread with
    // the answer.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    // Null until the check said available.
    virtual AnalyticsApp* DefaultApp() = 0;
    virtual void SetCollectionEnabled(bool on) = 0;
    virtual void SetSessionTimeout(int minutes) = 0;

    virtual void LogEvent(std::string_view name) = 0;
    virtual void LogEvent(std::string_view name, std::string_view parameter, double value) = 0;
    virtual void LogEvent(std::string_view name, std::span<const EventParameter> parameters) = 0;

  protected:
    ~AnalyticsService() = default;
};

}  // namespace sdk
