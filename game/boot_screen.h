// What the player sees while the boot sequence runs: the title on the game's backdrop and
// a thin progress bar that follows the boot's steps. It only reads the boot's step, so
// the boot's order and pauses stay as they are. While the notifications or the adverts are
// awaited (the adverts can take many seconds) the bar keeps creeping forward so the game
// never looks stuck.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class UiImage;
}

namespace vantro {

class Boot;

class BootScreen : public engine::Component {
  public:
    engine::Handle<Boot> boot;  // the boot routine followed; set by the scene

    void Awake() override;
    void Update() override;

    // The bar's target for a step and the real seconds spent waiting in it (0..1).
    static float TargetProgress(int step, float secondsInStep);
    float shownProgress() const { return shown_; }

  private:
    engine::Handle<engine::UiImage> fill_;
    int lastStep_ = -1;
    float secondsInStep_ = 0.f;
    float shown_ = 0.f;
};

}  // namespace vantro
