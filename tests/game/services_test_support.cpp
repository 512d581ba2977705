/*
 * Implements the shared fixture: it records log lines with their level and engine time, sets up
 * the simulated platform, and reads back the analytics sink. The log queries scan the one list
 * filled by the listener, which lives from SetUp to TearDown and so spans relaunches. The sink
 * queries parse the file afresh on each call. Install acts on the current platform, and Screen
 * relies on its recording presentation being in place.
 */
#include "tests/game/services_test_support.h"

#include <algorithm>
#include <fstream>

#include "engine/core/time.h"
#include "services/platform/analytics_sdk.h"

namespace servicestest {

void ServicesTest::SetUp() {
    HeadlessTest::SetUp();
    listener_ = engine::log::AddListener([this](engine::log::Level level, std::string_view text) {
        // A line can be written while no engine is current; it then gets the time -1.
        const engine::Engine* e = engine::Engine::TryCurrent();
        lines_.push_back({level, std::string(text), e ? engine::Time::timeAsDouble() : -1.0});
    });
}

void ServicesTest::TearDown() {
    // Removed before the base tears down, because the callback holds this fixture's pointer and
    // must not outlive it.
    engine::log::RemoveListener(listener_);
    HeadlessTest::TearDown();
}

sdk::ServiceSettings QuickServiceSettings() {
    sdk::ServiceSettings s;
    s.ads.initDelaySeconds = 0.5f;
    s.ads.loadDelaySeconds = 0.5f;
    s.ads.interstitialSeconds = 3.f;
    s.ads.rewardedSeconds = 5.f;
    s.prebid.initDelaySeconds = 0.2f;
    s.prebid.responseDelaySeconds = 0.2f;
    s.analytics.checkDelaySeconds = 0.2f;
    s.remoteConfig.fetchDelaySeconds = 0.3f;
    return s;
}

sdk::Platform& ServicesTest::Install(const sdk::ServiceSettings& settings) {
    sdk::Platform& platform = sdk::Platform::Get();
    platform.SetSettings(settings);
    platform.SetPresentation<sdk::RecordingAdPresentation>();
    return platform;
}

sdk::RecordingAdPresentation& ServicesTest::Screen() {
    // Casting a reference throws std::bad_cast if another kind of presentation is in place, so
    // call Install first.
    return dynamic_cast<sdk::RecordingAdPresentation&>(sdk::Platform::Get().presentation());
}

bool ServicesTest::Logged(std::string_view fragment) const {
    return CountLogged(fragment) > 0;
}

bool ServicesTest::LoggedLine(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text == text; });
}

int ServicesTest::CountLogged(std::string_view fragment) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(fragment) != std::string::npos;
    }));
}

std::vector<double> ServicesTest::LogTimes(std::string_view fragment) const {
    std::vector<double> out;
    for (const LogLine& l : lines_)
        if (l.text.find(fragment) != std::string::npos) out.push_back(l.time);
    return out;
}

bool ServicesTest::LoggedAt(engine::log::Level level, std::string_view fragment) const {
    return LoggedSince(0, level, fragment);
}

bool ServicesTest::LoggedSince(size_t from, engine::log::Level level,
                               std::string_view fragment) const {
    // Clamping keeps a mark beyond the end from forming an invalid range; it gives an empty one,
    // and so false.
    return std::any_of(lines_.begin() + static_cast<long>(std::min(from, lines_.size())),
                       lines_.end(), [&](const LogLine& l) {
                           return l.level == level && l.text.find(fragment) != std::string::npos;
                       });
}

std::vector<SinkEvent> ServicesTest::Sink() const {
    std::vector<SinkEvent> out;
    std::ifstream in(dataDir_ / std::string(sdk::Analytics::kSinkFile));
    std::string line;
    while (std::getline(in, line)) {
        // With exceptions turned off, a malformed line comes back as discarded; it fails the test,
        // but the remaining lines are still read.
        engine::Json j = engine::Json::parse(line, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << "sink line is not JSON: " << line;
        if (j.is_discarded()) continue;
        out.push_back({j.value("event", ""), j.value("params", engine::Json::object())});
    }
    return out;
}

std::vector<std::string> ServicesTest::SinkNames() const {
    std::vector<std::string> names;
    for (const SinkEvent& e : Sink()) names.push_back(e.name);
    return names;
}

int ServicesTest::SinkCount(std::string_view name) const {
    int n = 0;
    for (const SinkEvent& e : Sink()) n += e.name == name;
    return n;
}

bool ServicesTest::RunUntil(const std::function<bool()>& done, float seconds) {
    // Sixty frames a second, plus one against truncation: 3 s gives at most 181 frames, and 0 s
    // still gives 1.
    return eng().RunUntil(done, static_cast<int>(seconds * 60.f) + 1);
}

void ServicesTest::Relaunch() {
    StartEngine();
}

}  // namespace servicestest
