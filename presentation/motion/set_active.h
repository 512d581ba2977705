// Shows or hides its object a set time after each activation: with `setAs` false it hides
// the object `setTime` seconds (scaled) after it appears (hit sparks, toasts).
#pragma once
#include "engine/core/component.h"

namespace gameplay {

class SetActive : public engine::Component {
  public:
    float setTime = 1.f;  // seconds, scaled
    bool setAs = false;

    void OnEnable() override;

  private:
    engine::Routine Run();
};

}  // namespace gameplay
