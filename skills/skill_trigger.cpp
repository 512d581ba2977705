/*
 * Holds a skill back for a set time. Start turns the collider off, shows the skill's effect early
 * and launches Activate, which waits and then switches Skill and the collider on.
 */
#include "skills/skill_trigger.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "skills/skill.h"

namespace skill {

void SkillTrigger::Start() {
    if (auto* col = gameObject().GetComponent<engine::Collider>()) col->SetEnabled(false);
    if (auto* s = gameObject().GetComponent<Skill>(); s && s->_skillEffect && !s->enabled()) {
        engine::GameObject& fx = world().Instantiate(s->_skillEffect);
        // The effect's offset is added along world axes, not turned with the skill: (0, 2, 0)
        // places it 2 units up whatever the skill's rotation.
        fx.transform().SetPosition(transform().position() + fx.transform().localPosition());
        fx.transform().SetRotation(transform().rotation() * fx.transform().localRotation());
        s->AdoptEffect(fx);
    }
    StartRoutine(Activate());
}

engine::Routine SkillTrigger::Activate() {
    co_await engine::WaitForSeconds(triggerTime);
    activated_ = true;
    if (auto* s = gameObject().GetComponent<Skill>()) s->SetEnabled(true);
    if (auto* col = gameObject().GetComponent<engine::Collider>()) col->SetEnabled(true);
    if (triggerEffect) {
        engine::GameObject& fx = world().Instantiate(triggerEffect);
        fx.transform().SetPosition(transform().position());
    }
}

}  // namespace skill
