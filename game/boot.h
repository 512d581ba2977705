// The program's entry behaviour: the only component of the boot scene. Brings the
// services up in order (notifications, analytics, ads), waits until adverts are usable,
// then loads the next scene.
//
//   step                         pause after it
//   "start"                      0.25 s
//   wait for notifications       0.25 s after each read of the flag (at least once)
//   start analytics              0.25 s
//   create ads, wait until ready 0.25 s per failed readiness test (none if ready)
//   "completed" -> load nextSceneIndex
#pragma once

#include <string_view>

#include "engine/core/component.h"

namespace vantro {

class Boot : public engine::Component {
  public:
    // Where the routine is, for the boot screen's progress indicator.
    enum class Step { Start, WaitNotifications, StartAnalytics, CreateAds, WaitAds, Done };

    int nextSceneIndex = 1;  // build index loaded when boot completes (GameInit)

    Step step() const { return step_; }

    void Start() override;
    static void Log(std::string_view msg);

  private:
    engine::Routine BootRoutine();

    Step step_ = Step::Start;
};

}  // namespace vantro
