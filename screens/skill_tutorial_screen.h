// The unlock-skill tutorial: the one-shot screen the battle opens (with time stopped) after
// the tutorial bot's first knock-out. It shows the two skill buttons as they sit in the
// battle screen's corner and says how they work; a tap on "GOT IT" or anywhere else
// closes it (after a short arming pause, so the touch that was going on when it opened
// cannot close it unseen) and runs the close action once.
#pragma once
#include <functional>

#include "battle/game_ui.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class World;
}

namespace gameplay {

class TutorialScreen;

class UI_SkillTutorialScreen final : public engine::Component, public IClosable {
  public:
    static constexpr float kArmSeconds = 0.35f;  // real time before a tap counts
    static constexpr int kSortingOrder = 40;     // over the battle screens and their popups

    // The screen on its own canvas, with its TutorialScreen. Transient reference.
    static UI_SkillTutorialScreen& Create(engine::World& world);

    void SetOnClose(std::function<void()> onClose) override;
    // A tap: closes once armed (ignored before and after).
    void Tap();
    bool armed() const;
    bool closed() const { return closed_; }

    void Awake() override;
    void Update() override;

  private:
    engine::Handle<TutorialScreen> screen_;
    double shownAt_ = 0.0;
    bool closed_ = false;
    bool pressArmed_ = false;
};

}  // namespace gameplay
