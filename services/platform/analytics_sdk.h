// Simulated analytics service. Its dependency check answers after
// analytics.check_delay_seconds (unscaled) with analytics.available; from then on, while
// collection is on, every event is appended to the local sink "analytics_events.jsonl" in
// the app data folder, one JSON object per line:
//   {"time":"12/23/2026 08:00:00","event":"ad_interstitial_count","params":{"count":3.0}}
// Events logged before the check said available (or after it said otherwise) are dropped.
#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/routine.h"
#include "services/platform/analytics_service.h"

namespace sdk {

class Platform;

// The simulator behind AnalyticsService; the inspection part is for tests.
class Analytics final : public AnalyticsService {
  public:
    static constexpr std::string_view kSinkFile = "analytics_events.jsonl";

    explicit Analytics(Platform& platform);

    // A check already answered answers again at once (next frame).
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    AnalyticsApp* DefaultApp() override { return available_ ? &app_ : nullptr; }
    void SetCollectionEnabled(bool on) override { collectionEnabled_ = on; }
    void SetSessionTimeout(int minutes) override { sessionTimeoutMinutes_ = minutes; }

    void LogEvent(std::string_view name) override;
    void LogEvent(std::string_view name, std::string_view parameter, double value) override;
    void LogEvent(std::string_view name, std::span<const EventParameter> parameters) override;

    bool available() const { return available_; }
    bool collectionEnabled() const { return collectionEnabled_; }
    int sessionTimeoutMinutes() const { return sessionTimeoutMinutes_; }
    std::filesystem::path sinkPath() const;

  private:
    engine::Routine Check(std::function<void(DependencyStatus)> done);
    bool Accepting() const { return available_ && collectionEnabled_; }
    void Write(std::string_view name, std::span<const EventParameter> parameters);

    Platform& platform_;
    AnalyticsApp app_;
    bool available_ = false;
    bool collectionEnabled_ = true;
    int sessionTimeoutMinutes_ = 30;
    std::ofstream sink_;
    bool sinkBroken_ = false;
};

}  // namespace sdk
