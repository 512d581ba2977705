// Skill: a released skill object. A projectile flies along its forward axis, an area sits
// where it was released, an aura (Self) sticks to its owner. While its trigger volume
// overlaps something that can be hit (gameplay::IDamage) it deals damage scaled by its level
// and its owner's attack numbers, once or every `_multiHitDelay` seconds, then winds down
// and removes itself.
//
//   first frame       skill effect created, body found, `_damagable`, start sound
//   every frame       effect follows; `_lifeTime` -= dt, below 0: EndSkill
//   every fixed step  Self: placed at the owner's centre; else moves `_speed` * step forward
//   overlap           DoDamage (enter and stay); a hit disarms: multi-hit re-arms after
//                     `_multiHitDelay`, any other skill ends
//   EndSkill          speed 0, collider off, children off; next frame the effect's particles
//                     stop; one second later (scaled) the object is gone: destroyed, or
//                     (made by CreateSkillObject) put back in the run's pool with its
//                     effect, where handles to it read empty as after a destroy
#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "progression/skill_template.h"
#include "skills/skill_effects.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace gameplay {
class Player;
}

namespace skill {

using gameplay::SkillType;
using ImpactDirection = gameplay::SkillTemplate::ImpactDirection;

class SkillMovePlayer;
struct SkillPrefab;

// Anything that takes an owner when released.
class ISkill {
  public:
    virtual ~ISkill() = default;
    virtual void SetOwner(gameplay::Player* player) = 0;
};

class Skill final : public engine::Component, public ISkill {
  public:
    // Physics layer of skill objects: they meet fighters, dummies and solid stage parts.
    static constexpr int kLayer = 14;

    // Template values ----------------------------------------------------------------
    int32_t _id = 0;
    SkillType skillType = SkillType::Closed;
    float _damagePoint = 0.f;  // base damage at level 1
    float _atkImpact = 1.f;    // base impact at level 1
    ImpactDirection _impactDirection = ImpactDirection::Facing;
    bool _isMultipleHits = false;
    float _multiHitDelay = 0.f;              // seconds between repeated hits
    float cooldownTimes = 1.f;               // base cooldown at level 1, seconds
    std::string skillAnimation;              // the owner's clip while the skill is in use
    engine::ObjectTemplate _muzzleParticle;  // at the owner when the owner is set
    engine::ObjectTemplate _skillEffect;     // at start; follows the skill object
    engine::ObjectTemplate _impactParticle;  // at each hit
    engine::AudioClipPtr sfx_Start;
    float sfx_StartVolume = 0.4f;
    engine::AudioClipPtr sfx_Trigger;
    float sfx_TriggerVolume = 0.4f;
    float _lifeTime = 1.f;  // seconds before the skill ends by itself
    float _speed = 0.f;     // units per second along forward; 0 stays put
    bool _randomDamagePoint = false;
    bool _thruObjects = false;
    bool _particleRotationToDirection = true;  // declared, not used
    bool _muzzleParticleRotationToDirection = true;
    int32_t skillLevel = 1;

    // Properties ---------------------------------------------------------------------
    int32_t skillId() const { return _id; }  // id() is the engine object id
    float attack() const { return _damagePoint; }
    float impact() const { return _atkImpact; }
    float dps() const;
    bool damagable() const { return _damagable; }
    bool isSkillEnded() const { return _isSkillEnded; }
    gameplay::Player* owner() const;
    engine::GameObject* skillEffect() const { return skillEffect_.Get(); }

    // Operations ---------------------------------------------------------------------
    void SetOwner(gameplay::Player* player) override;
    // Starts winding down; once.
    void EndSkill();
    // Takes over an effect already showing (a delayed skill's, shown from its release).
    void AdoptEffect(engine::GameObject& effect);
    // One contact with `other` (also called by the trigger callbacks).
    void DoDamage(engine::GameObject& other);
    // Back to the state of a just-made skill of `pool`'s prefab, which takes the object back
    // once it has wound down (CreateSkillObject does this; none: destroyed instead).
    void ResetForUse(const SkillPrefab* pool);

    // Engine callbacks -----------------------------------------------------------------
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnDestroy() override;

  private:
    bool IgnoredContact(const engine::Collider& other) const;
    engine::Routine Rearm();
    engine::Routine WindDown();
    void PlaySound(const engine::AudioClipPtr& clip, float volume) const;
    engine::GameObject& SpawnEffect(const engine::ObjectTemplate& tmpl, const glm::vec3& position);

    bool _damagable = false;
    bool _isSkillEnded = false;
    engine::Handle<gameplay::Player> _owner;
    engine::Handle<SkillMovePlayer> _playerControl;
    engine::Rigidbody* _rigid = nullptr;  // same object
    EffectRef skillEffect_;
    EffectRef muzzleEffect_;
    glm::vec3 effectOffset_{0.f};  // the effect's own offset from the skill object
    const SkillPrefab* pool_ = nullptr;
};

}  // namespace skill
