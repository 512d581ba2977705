// Slides its object by a local offset, to it or from it, with an eased start and stop,
// each time the object becomes active; with `loop` it swings back and forth for ever.
// Disabling puts the object back where it was.
#pragma once
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace gameplay {

class AddMove : public engine::Component {
  public:
    enum class MoveType { To = 0, From = 1 };

    MoveType move = MoveType::To;
    glm::vec3 movePosition{0.f};  // local offset
    float time = 0.1f;
    bool unscaledTime = true;
    float delay = 0.f;
    bool loop = false;

    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine Move();
    engine::RoutineId routine_ = 0;
    glm::vec3 _stPos{0.f}, _enPos{0.f}, _origPos{0.f};
};

}  // namespace gameplay
