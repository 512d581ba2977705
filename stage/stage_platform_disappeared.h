// Stage_PlatformDisappeared: once the fight has started, its platform vanishes and comes
// back, forever. The blink warns before it goes; it stays solid while blinking.
//
//   shown      model and collider on, visTimes seconds (drawn once in [3, 5])
//   blink      model toggled every two frames until 1 s of frame time has been counted
//              (one frame's time per two frames: about 2 s at a steady rate)
//   hidden     model and collider off, disTimes seconds (drawn once in [3, 5])
#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "stage/stage_battle.h"

namespace engine {
namespace random {
class Stream;
}
}  // namespace engine

namespace gameplay {

class Stage_PlatformDisappeared final : public engine::Component {
  public:
    explicit Stage_PlatformDisappeared(engine::random::Stream& random) : random_(&random) {}

    bool _moving = false;  // the cycle has started
    float visTimes = 0.f;
    float disTimes = 0.f;
    engine::Handle<engine::BoxCollider> _collider;
    engine::Handle<engine::Transform> _model;

    // True while the platform can be stood on.
    bool isSolid() const;
    bool isModelShown() const;

    void Start() override;

  private:
    engine::Routine Cycle();
    void Show(bool model, bool collider);
    engine::random::Stream* random_;
    StageBattleRef battle_;
};

}  // namespace gameplay
