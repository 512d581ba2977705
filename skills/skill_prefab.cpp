/*
 * Turns skill templates into shared prefabs, and prefabs into live skill objects, reusing finished
 * ones. The prefab cache and the idle pool both belong to the run; the pool is keyed by prefab
 * address, which stays valid for prefabs made here because the cache holds them. A new object goes
 * through Build and then Configure; a pooled one goes through Configure, is switched back on and
 * restarted. Values that a use can change therefore belong in Configure, while Build sets what
 * stays with the object.
 */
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
    // The raw key stays valid because the cached prefab's data shares ownership of the template.
    std::map<const gameplay::SkillTemplate*, SkillPrefabPtr> byTemplate;
};

}  // namespace

SkillPrefabPtr MakeSkillPrefab(gameplay::SkillTemplatePtr data) {
    if (!data) {
        engine::log::Warning("[skill] no skill template; the slot stays empty");
        return nullptr;
    }
    // A reference into the map: the first call inserts an empty entry, and the assignment at the
    // end fills that same entry.
    SkillPrefabPtr& cached = engine::PerRun<PrefabCache>::Get().byTemplate[data.get()];
    if (cached) return cached;
    auto prefab = std::make_shared<SkillPrefab>();
    if (!data->sfx_Start.empty()) prefab->sfxStart = gameplay::sounds::Load(data->sfx_Start);
    if (!data->sfx_Trigger.empty()) prefab->sfxTrigger = gameplay::sounds::Load(data->sfx_Trigger);
    prefab->muzzleEffect = EffectTemplate(data->muzzleParticle);
    prefab->skillEffect = EffectTemplate(data->skillEffect);
    prefab->impactEffect = EffectTemplate(data->impactParticle);
    if (data->trigger) prefab->triggerEffect = EffectTemplate(data->trigger->triggerEffect);
    // Moved last, since the lines above still read the template through it.
    prefab->data = std::move(data);
    cached = prefab;
    return prefab;
}

namespace {

// The run's wound down skill objects by prefab (objects of any world; each use checks).
struct SkillObjectPool {
    // Handles, not pointers, because a pooled object can be destroyed while its entry remains.
    std::map<const SkillPrefab*, std::vector<engine::Handle<engine::GameObject>>> idle;
};

engine::GameObject* TakeIdle(engine::World& world, const SkillPrefab& prefab) {
    auto& pool = engine::PerRun<SkillObjectPool>::Get().idle;
    auto it = pool.find(&prefab);
    if (it == pool.end()) return nullptr;
    // Takes from the back and drops each handle it looks at, usable or not. With entries A, B, C,
    // where C no longer resolves and B is pending destruction, both are discarded and A is
    // returned.
    while (!it->second.empty()) {
        engine::GameObject* obj = it->second.back().Get();
        it->second.pop_back();
        if (obj && &obj->world() == &world && !obj->activeSelf() && !obj->destroyPending())
            return obj;
    }
    return nullptr;
}

// The object's components as the prefab makes them.
engine::GameObject& Build(engine::World& world, const SkillPrefab& prefab) {
    const gameplay::SkillTemplate& t = *prefab.data;
    engine::GameObject& obj = world.CreateObject("skill_" + std::to_string(t.id));
    auto& body = obj.AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    body.SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    auto& sphere = obj.AddComponent<engine::SphereCollider>();
    sphere.SetIsTrigger(true);
    sphere.SetRadius(t.colliderRadius);

    auto& s = obj.AddComponent<Skill>();
    s.skillAnimation = t.skillAnimation;
    s._muzzleParticle = prefab.muzzleEffect;
    s._skillEffect = prefab.skillEffect;
    s._impactParticle = prefab.impactEffect;
    s.sfx_Start = prefab.sfxStart;
    s.sfx_Trigger = prefab.sfxTrigger;
    if (t.trigger) {
        // SkillTrigger::Start shows the skill's own effect only when it finds Skill disabled.
        s.SetEnabled(false);
        auto& trig = obj.AddComponent<SkillTrigger>();
        trig.triggerEffect = prefab.triggerEffect;
    }
    if (t.movePlayer) obj.AddComponent<SkillMovePlayer>();
    return obj;
}

// The values a use changes, back as the template has them.
void Configure(engine::GameObject& obj, const SkillPrefab& prefab) {
    const gameplay::SkillTemplate& t = *prefab.data;
    obj.SetLayer(Skill::kLayer);
    auto& s = *obj.GetComponent<Skill>();
    // Reset comes first, so the template values written below have the last word.
    s.ResetForUse(&prefab);
    s._id = t.id;
    s.skillType = t.skillType;
    s._damagePoint = t.damagePoint;
    s._atkImpact = t.atkImpact;
    s._impactDirection = t.impactDirection;
    s._isMultipleHits = t.isMultipleHits;
    s._multiHitDelay = t.multiHitDelay;
    s.cooldownTimes = t.cooldownTimes;
    s.sfx_StartVolume = t.sfx_StartVolume;
    s.sfx_TriggerVolume = t.sfx_TriggerVolume;
    s._lifeTime = t.lifeTime;
    s._speed = t.speed;
    s._randomDamagePoint = t.randomDamagePoint;
    s._thruObjects = t.thruObjects;
    s._particleRotationToDirection = t.particleRotationToDirection;
    s._muzzleParticleRotationToDirection = t.muzzleParticleRotationToDirection;
    if (auto* trig = obj.GetComponent<SkillTrigger>()) {
        trig->ResetForUse();
        // Build adds SkillTrigger only when the template has trigger data, so the dereference
        // holds; the same goes for the carrier and movePlayer.
        trig->triggerTime = t.trigger->triggerTime;
    }
    if (auto* carrier = obj.GetComponent<SkillMovePlayer>()) {
        // Cleared so that the object cannot carry the previous use's owner.
        carrier->player.Reset();
        carrier->forwardSpeed = t.movePlayer->forwardSpeed;
        carrier->upSpeed = t.movePlayer->upSpeed;
    }
}

}  // namespace

engine::GameObject& CreateSkillObject(engine::World& world, const SkillPrefab& prefab) {
    // Skills pass through each other and through attack areas.
    engine::Physics::IgnoreLayerCollision(Skill::kLayer, Skill::kLayer);
    engine::Physics::IgnoreLayerCollision(Skill::kLayer, gameplay::PlayerAttackArea::kLayer);
    engine::GameObject* reused = TakeIdle(world, prefab);
    if (!reused) {
        engine::GameObject& obj = Build(world, prefab);
        Configure(obj, prefab);
        return obj;
    }
    // Put away after EndSkill: everything it switched off comes back on, as made.
    engine::GameObject& obj = *reused;
    obj.transform().SetLocalPosition(glm::vec3(0.f));
    obj.transform().SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    Configure(obj, prefab);
    const bool delayed = prefab.data->trigger.has_value();
    // A delayed skill waits with Skill off, just as Build leaves it.
    obj.GetComponent<Skill>()->SetEnabled(!delayed);
    // On even for a delayed skill: SkillTrigger::Start turns it off again when it runs.
    obj.GetComponent<engine::Collider>()->SetEnabled(true);
    if (auto* carrier = obj.GetComponent<SkillMovePlayer>()) carrier->SetEnabled(true);
    for (engine::Transform* child : obj.transform().children()) child->gameObject().SetActive(true);
    // Activation comes after Configure, so nothing that runs on it sees the last use's values.
    obj.SetActive(true);
    // SkillTrigger depends on this, as its Start launches the activation delay.
    world.Restart(obj);
    return obj;
}

void PutAwaySkillObject(engine::GameObject& obj, const SkillPrefab& prefab) {
    // An inactive object counts as already put away, so a second call cannot pool it twice.
    if (obj.destroyPending() || !obj.activeSelf()) return;
    obj.SetActive(false);
    // Old handles read empty after this, so the pool's own handle must be taken afterwards; one
    // taken earlier would give TakeIdle nothing.
    obj.world().Reissue(obj);
    auto& idle = engine::PerRun<SkillObjectPool>::Get().idle[&prefab];
    if (idle.capacity() == 0) idle.reserve(16);  // a busier moment than any before stays free
    idle.push_back(&obj);
}

}  // namespace skill
