// The relay through which skill clips signal their fire and end moments: the clips raise
// the animation events "FireSkill" and "SkillEnd", this turns them into OnSkillFired and
// OnSkillEnded for the skill slots. Sits on the animated object of the model.
#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace gameplay {

class PlayerAnimationEvent final : public engine::Component {
  public:
    static constexpr const char* kFireSkill = "FireSkill";
    static constexpr const char* kSkillEnd = "SkillEnd";

    engine::Event<> OnSkillFired;
    engine::Event<> OnSkillEnded;

    void FireSkill() { OnSkillFired.Raise(); }
    void SkillEnd() { OnSkillEnded.Raise(); }

    void Awake() override;
    void OnDestroy() override;

  private:
    engine::ListenerId listener_ = 0;
};

}  // namespace gameplay
