#include "skills/skill_prefab.h"

#include <map>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/per_run.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "fighter/player.h"
#include "fighter/player_attack_area.h"
#include "presentation/sounds.h"
#include "skills/skill.h"
#include "skills/skill_effects.h"
#include "skills/skill_move_player.h"
#include "skills/skill_trigger.h"

namespace skill {

namespace {

// The run's prefabs by template.
struct PrefabCache {
    std::map<const gameplay::SkillTemplate*, SkillPrefabPtr> byTemplate;
};

}  // namespace

SkillPrefabPtr MakeSkillPrefab(gameplay::SkillTemplatePtr data) {
    if (!data) {
        engine::log::Warning("[skill] no skill template; the slot stays empty");
        return nullptr;
    }
    SkillPrefabPtr& cached = engine::PerRun<PrefabCache>::Get().byTemplate[data.get()];
    if (cached) return cached;
    auto prefab = std::make_shared<SkillPrefab>();
    if (!data->sfx_Start.empty()) prefab->sfxStart = gameplay::sounds::Load(data->sfx_Start);
    if (!data->sfx_Trigger.empty()) prefab->sfxTrigger = gameplay::sounds::Load(data->sfx_Trigger);
    prefab->muzzleEffect = EffectTemplate(data->muzzleParticle);
    prefab->skillEffect = EffectTemplate(data->skillEffect);
    prefab->impactEffect = EffectTemplate(data->impactParticle);
    if (data->trigger) prefab->triggerEffect = EffectTemplate(data->trigger->triggerEffect);
    prefab->data = std::move(data);
    cached = prefab;
    return prefab;
}

engine::GameObject& CreateSkillObject(engine::World& world, const SkillPrefab& prefab) {
    const gameplay::SkillTemplate& t = *prefab.data;
    engine::GameObject& obj = world.CreateObject("skill_" + std::to_string(t.id));
    obj.SetLayer(Skill::kLayer);
    // Skills pass through each other and through attack areas.
    engine::Physics::IgnoreLayerCollision(Skill::kLayer, Skill::kLayer);
    engine::Physics::IgnoreLayerCollision(Skill::kLayer, gameplay::PlayerAttackArea::kLayer);

    auto& body = obj.AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    body.SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    auto& sphere = obj.AddComponent<engine::SphereCollider>();
    sphere.SetIsTrigger(true);
    sphere.SetRadius(t.colliderRadius);

    auto& s = obj.AddComponent<Skill>();
    s._id = t.id;
    s.skillType = t.skillType;
    s._damagePoint = t.damagePoint;
    s._atkImpact = t.atkImpact;
    s._impactDirection = t.impactDirection;
    s._isMultipleHits = t.isMultipleHits;
    s._multiHitDelay = t.multiHitDelay;
    s.cooldownTimes = t.cooldownTimes;
    s.skillAnimation = t.skillAnimation;
    s._muzzleParticle = prefab.muzzleEffect;
    s._skillEffect = prefab.skillEffect;
    s._impactParticle = prefab.impactEffect;
    s.sfx_Start = prefab.sfxStart;
    s.sfx_StartVolume = t.sfx_StartVolume;
    s.sfx_Trigger = prefab.sfxTrigger;
    s.sfx_TriggerVolume = t.sfx_TriggerVolume;
    s._lifeTime = t.lifeTime;
    s._speed = t.speed;
    s._randomDamagePoint = t.randomDamagePoint;
    s._thruObjects = t.thruObjects;
    s._particleRotationToDirection = t.particleRotationToDirection;
    s._muzzleParticleRotationToDirection = t.muzzleParticleRotationToDirection;

    if (t.trigger) {
        s.SetEnabled(false);
        auto& trig = obj.AddComponent<SkillTrigger>();
        trig.triggerTime = t.trigger->triggerTime;
        trig.triggerEffect = prefab.triggerEffect;
    }
    if (t.movePlayer) {
        auto& carrier = obj.AddComponent<SkillMovePlayer>();
        carrier.forwardSpeed = t.movePlayer->forwardSpeed;
        carrier.upSpeed = t.movePlayer->upSpeed;
    }
    return obj;
}

}  // namespace skill
