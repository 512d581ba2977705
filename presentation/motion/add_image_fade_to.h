// Fades the user-interface image on its object from one alpha to another after a delay,
// each time the object becomes active.
#pragma once
#include "engine/core/component.h"

namespace gameplay {

class AddImageFadeTo : public engine::Component {
  public:
    float from = 1.f;
    float to = 0.f;
    float time = 0.1f;
    bool unscaledTime = true;
    float delay = 0.f;

    void OnEnable() override;
    void OnDisable() override;  // stops where it is

  private:
    engine::Routine Fade();
    engine::RoutineId routine_ = 0;
};

}  // namespace gameplay
