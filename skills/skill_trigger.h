// SkillTrigger: delayed activation. On the skill object's first frame its collider goes
// off; `triggerTime` seconds later (scaled) the Skill component and the collider come on
// and the trigger effect appears at the skill's position. A template whose Skill starts
// disabled therefore starts its lifetime only at activation. The skill's own effect shows
// from release, so the wait reads on screen (the meteor falls onto its shadow).
#pragma once
#include "engine/core/component.h"
#include "engine/core/world.h"

namespace skill {

class SkillTrigger final : public engine::Component {
  public:
    engine::ObjectTemplate triggerEffect;
    float triggerTime = 0.f;  // seconds, scaled time

    bool activated() const { return activated_; }
    // Not activated yet, as made (a pooled skill object's next use).
    void ResetForUse() { activated_ = false; }

    void Start() override;

  private:
    engine::Routine Activate();
    bool activated_ = false;
};

}  // namespace skill
