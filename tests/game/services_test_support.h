// Fixture for the services tests: a headless engine whose simulated services run with
// the given settings and a recording screen, with the diagnostic log and the analytics
// sink at hand.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "services/platform/ad_presentation.h"
#include "services/platform/platform.h"
#include "services/platform/service_settings.h"
#include "tests/support/headless.h"

namespace servicestest {

struct LogLine {
    engine::log::Level level;
    std::string text;
    double time;  // scaled engine seconds when it was written
};

struct SinkEvent {
    std::string name;
    engine::Json params;
};

// Settings with short delays for tests.
sdk::ServiceSettings QuickServiceSettings();

class ServicesTest : public testsupport::HeadlessTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    static sdk::ServiceSettings QuickSettings() { return QuickServiceSettings(); }
    // Steers this run's services with `settings` and a recording screen.
    sdk::Platform& Install(const sdk::ServiceSettings& settings = QuickSettings());
    sdk::RecordingAdPresentation& Screen();

    // Log -------------------------------------------------------------------------
    bool Logged(std::string_view fragment) const;
    bool LoggedLine(std::string_view text) const;  // a line that is exactly `text`
    int CountLogged(std::string_view fragment) const;
    // Times at which lines containing `fragment` were written.
    std::vector<double> LogTimes(std::string_view fragment) const;
    bool LoggedAt(engine::log::Level level, std::string_view fragment) const;
    // As LoggedAt, among the lines written after the first `from` lines.
    bool LoggedSince(size_t from, engine::log::Level level, std::string_view fragment) const;
    const std::vector<LogLine>& logLines() const { return lines_; }

    // Analytics sink ----------------------------------------------------------------
    std::vector<SinkEvent> Sink() const;
    std::vector<std::string> SinkNames() const;
    int SinkCount(std::string_view name) const;

    // Runs frames until `done` (at most `seconds`); true if it came true.
    bool RunUntil(const std::function<bool()>& done, float seconds = 30.f);
    // Relaunches the app on the same data folder, keeping the log capture.
    void Relaunch();

  private:
    std::vector<LogLine> lines_;
    int listener_ = 0;
};

}  // namespace servicestest
