// SkillPrefab: everything needed to release one skill, made once per slot from the skill's
// data: the template values, its sounds and its effect builders. FireSkill instantiates it.
#pragma once
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"
#include "progression/skill_template.h"

namespace skill {

struct SkillPrefab {
    gameplay::SkillTemplatePtr data;  // never none in a made prefab
    engine::AudioClipPtr sfxStart;    // none: silence
    engine::AudioClipPtr sfxTrigger;
    engine::ObjectTemplate muzzleEffect;  // empty when the skill has none
    engine::ObjectTemplate skillEffect;
    engine::ObjectTemplate impactEffect;
    engine::ObjectTemplate triggerEffect;
};
using SkillPrefabPtr = std::shared_ptr<const SkillPrefab>;

// None (with a warning) when `data` is none. Made once per template and run: every later
// call with the same template (the catalogue's records keep theirs) gives the same prefab,
// so a battle's fighters do not read the skill's sounds again.
SkillPrefabPtr MakeSkillPrefab(gameplay::SkillTemplatePtr data);

// Builds the skill object: a kinematic trigger sphere on the skill layer with its Skill
// (disabled until activation when the skill has a delayed trigger), SkillTrigger and
// SkillMovePlayer as the data asks. Active, at the origin; transient reference. A wound
// down object of the same prefab is taken from the run's pool when there is one: it comes
// back as just made (its components start again in the next frame).
engine::GameObject& CreateSkillObject(engine::World& world, const SkillPrefab& prefab);
// A wound down skill object of `prefab` goes back in the pool: deactivated, and handles to
// it read empty.
void PutAwaySkillObject(engine::GameObject& obj, const SkillPrefab& prefab);

}  // namespace skill
