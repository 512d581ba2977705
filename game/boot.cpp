/*
 * Runs the start-up sequence as a single routine, launched from Start, in which each stage begins
 * only after the one before it. The current stage is written to step_ before its work starts, so a
 * reader of step() sees what is in progress.
 */
#include "game/boot.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "services/adz/adz.h"
#include "services/analytics/analytics_utils.h"
#include "services/notifications/game_notification.h"

namespace vantro {

namespace {
constexpr float kPause = 0.25f;  // seconds of scaled time between boot steps
}

void Boot::Log(std::string_view msg) {
    engine::log::Info("[boot] " + std::string(msg));
}

void Boot::Start() {
    StartRoutine(BootRoutine());
}

engine::Routine Boot::BootRoutine() {
    step_ = Step::Start;
    Log("start");
    co_await engine::WaitForSeconds(kPause);

    step_ = Step::WaitNotifications;
    Log("wait for notification ready");
    // Read before the pause, so a flag set during that pause is noticed only in the loop, which
    // then pauses once more: 0.5 s in total.
    bool ready = gameplay::utils::GameNotification::ready;
    co_await engine::WaitForSeconds(kPause);
    while (!ready) {
        ready = gameplay::utils::GameNotification::ready;
        co_await engine::WaitForSeconds(kPause);
    }

    step_ = Step::StartAnalytics;
    Log("init analytics and remote config");
    analytics::AnalyticsUtils::Init();
    co_await engine::WaitForSeconds(kPause);

    step_ = Step::CreateAds;
    Log("init ads and attribution");
    // An Adz already in the world is reused, so no second one is created.
    if (!world().FindObjectOfType<adz::Adz>(true)) {
        world().CreateObject("adz").AddComponent<adz::Adz>();
    }
    step_ = Step::WaitAds;
    while (!adz::Adz::ready()) co_await engine::WaitForSeconds(kPause);

    step_ = Step::Done;
    Log("completed");
    engine::Engine::Current().scenes().LoadScene(nextSceneIndex);
}

}  // namespace vantro
