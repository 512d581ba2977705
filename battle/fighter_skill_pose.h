// FighterSkillPose: on a battle fighter, plays the skill's own pose on the fighter's model
// while one of its skill slots is in use. The slots keep their own timing (skill_clip.h);
// the pose clips are built from the same fire and end moments, so the thrust of the pose
// lands when the skill object appears and the pose settles when the skill ends.
#pragma once
#include <string_view>

#include "engine/animation/animation_clip.h"
#include "engine/core/component.h"

namespace gameplay {

class FighterSkillPose final : public engine::Component {
  public:
    // The pose clip of a skill clip name (an unknown name gets the cast), lasting the
    // clip's end time, its strike at the fire time. Built once per name.
    static engine::AnimationClipPtr ClipFor(std::string_view skillAnimation);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void OnUseSkill();
    bool posed_ = false;  // the skill in use already has its pose
};

}  // namespace gameplay
