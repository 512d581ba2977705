// The tunable values of one skill, loaded by id from the packaged resource
// "Skills/skill_<id>". This is the data half of a skill: the in-battle behaviour that
// reads it (projectile, area, aura, delayed trigger, owner carry) belongs to the skills
// subsystem.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/json.h"

namespace gameplay {

// How a skill slot picks a target.
enum class SkillType {
    Closed = 0,    // the nearest opponent
    Random = 1,    // a random opponent
    Self = 2,      // no target; stays on its owner, who ignores hits while it is in use
    NoTarget = 3,  // no target; fired straight ahead
};

struct SkillTemplate {
    // Direction handed to the victim of a hit.
    enum class ImpactDirection {
        Facing = 0,  // the skill object's forward
        Center = 1,  // from the skill object to the victim
        Up = 2,      // (0, 1, 0)
        Down = 3,    // (0, -1, 0)
    };
    // Delayed activation: the collider wakes `triggerTime` seconds after release.
    struct Trigger {
        std::string triggerEffect;
        float triggerTime = 0.f;  // seconds, scaled time
    };
    // Carries the owner along while the skill is active.
    struct MovePlayer {
        float forwardSpeed = 0.f;  // units per second along the owner's forward
        float upSpeed = 0.f;       // units per second upward
    };

    int id = 0;
    SkillType skillType = SkillType::Closed;
    float damagePoint = 0.f;  // base damage at level 1
    float atkImpact = 1.f;    // base impact at level 1
    ImpactDirection impactDirection = ImpactDirection::Facing;
    bool isMultipleHits = false;
    float multiHitDelay = 0.f;   // seconds between repeated hits (multi-hit only)
    float cooldownTimes = 1.f;   // base cooldown at level 1, seconds
    std::string skillAnimation;  // owner's animation clip while in use
    std::string muzzleParticle;  // effect created at the owner on release
    std::string skillEffect;     // effect that follows the skill object
    std::string impactParticle;  // effect created at each hit
    std::string sfx_Start;
    float sfx_StartVolume = 0.4f;
    std::string sfx_Trigger;
    float sfx_TriggerVolume = 0.4f;
    float lifeTime = 1.f;            // seconds before the skill ends by itself
    float speed = 0.f;               // units per second along its forward; 0 stays put
    bool randomDamagePoint = false;  // base damage varies +-20 % per hit
    bool thruObjects = false;        // passes through things that cannot be hit
    bool particleRotationToDirection = true;
    bool muzzleParticleRotationToDirection = true;
    float colliderRadius = 0.5f;  // units, the skill's trigger volume
    // Released on the chosen target instead of just ahead of the owner (a meteor falling
    // onto a foe); without a target it is released ahead as usual.
    bool spawnAtTarget = false;
    // How far ahead of the owner's centre a non-Self skill is released, units.
    float releaseAhead = 0.5f;
    std::optional<Trigger> trigger;
    std::optional<MovePlayer> movePlayer;

    // Hits per second of the base damage: 1 / multiHitDelay for multi-hit, else 1.
    float HitsPerSecond() const;
    // attack x HitsPerSecond(), shown by the skill screens.
    float dps() const { return damagePoint * HitsPerSecond(); }

    // Builds a template from its JSON record; bad values warn and keep their defaults.
    // `where` names the source in warnings.
    static SkillTemplate FromJson(const engine::Json& json, std::string_view where);
    static std::string_view TypeName(SkillType type);
    static std::string_view DirectionName(ImpactDirection direction);
};

using SkillTemplatePtr = std::shared_ptr<const SkillTemplate>;

}  // namespace gameplay
