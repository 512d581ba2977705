// The fire and end moments of the fighter's skill clips ("skill_throw", "skill_cast", ...).
// The slot releases the skill at the fire moment and ends it at the end moment; the model
// plays the same clip for the eye.
#pragma once
#include <string_view>

namespace skill {

struct SkillClipTiming {
    float fireTime = 0.25f;  // seconds from the clip's start to the fire event
    float endTime = 0.5f;    // seconds from the clip's start to the end event
};

// An unknown clip name gets the default timing.
SkillClipTiming ClipTiming(std::string_view clip);

}  // namespace skill
