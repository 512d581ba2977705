/*
 * Builds the bomb's skill data in code and drops bombs as skill objects on which no owner is set.
 */
#include "skills/bomb.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "skills/skill.h"
#include "skills/skill_math.h"

namespace skill {

SkillPrefabPtr MakeBombPrefab() {
    auto data = std::make_shared<gameplay::SkillTemplate>();
    data->id = 0;
    data->skillType = gameplay::SkillType::NoTarget;
    data->damagePoint = 25.f;
    data->atkImpact = 18.f;
    // Pushes the victim away from the bomb's own position, not along its downward flight.
    data->impactDirection = gameplay::SkillTemplate::ImpactDirection::Center;
    data->lifeTime = 4.f;
    data->speed = 9.f;
    data->skillEffect = "eff_bomb";
    data->impactParticle = "eff_explosion";
    data->sfx_Start = "sfx_fuse";
    data->sfx_Trigger = "sfx_explosion";
    data->colliderRadius = 0.6f;
    return MakeSkillPrefab(std::move(data));
}

engine::GameObject& DropBomb(engine::World& world, const SkillPrefab& bomb,
                             const glm::vec3& position) {
    engine::GameObject& obj = CreateSkillObject(world, bomb);
    obj.transform().SetPosition(position);
    // A skill moves along its forward axis, so facing down is what makes it fall: 9 units a second
    // for 4 seconds is about 36 units.
    obj.transform().SetRotation(FacingRotation(glm::vec3(0.f, -1.f, 0.f)));
    return obj;
}

}  // namespace skill
