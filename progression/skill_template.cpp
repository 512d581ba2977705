/*
 * Turns the JSON record of one skill into a SkillTemplate and gives its enum values printable
 * names. FromJson starts from a default-constructed template and overwrites it field by field, so
 * a key that is absent leaves the default in place. Only after everything is read does it check
 * ranges, because the multi-hit rule needs two fields together. Problems are logged with `where`
 * and replaced by a usable value, so the caller gets a template back even from a bad record.
 */
#include "progression/skill_template.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "progression/json_fields.h"

namespace gameplay {
namespace {

// The position in each table is the enum's numeric value, since ReadEnum casts an index to the
// enum and TypeName and DirectionName cast back. Reordering the enumerators without these tables
// would change the meaning of stored names.
constexpr std::array<std::string_view, 4> kTypeNames = {"Closed", "Random", "Self", "NoTarget"};
constexpr std::array<std::string_view, 4> kDirectionNames = {"Facing", "Center", "Up", "Down"};

// An enum stored by name ("Closed") or by number (0); anything else keeps `fallback`.
template <class E>
E ReadEnum(const engine::Json& json, std::string_view key, E fallback,
           const std::array<std::string_view, 4>& names, std::string_view where) {
    auto it = json.find(key);
    // A missing key is normal and stays silent; only a value that is present but unusable reaches
    // the warning below.
    if (it == json.end()) return fallback;
    if (it->is_string()) {
        const std::string text = it->get<std::string>();
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == text) return static_cast<E>(i);
    } else if (it->is_number_integer()) {
        // Held in 64 bits so that a large number is compared before any narrowing. With four
        // names, 3 is accepted and 4 or -1 falls through to the warning.
        const auto n = it->get<int64_t>();
        if (n >= 0 && n < static_cast<int64_t>(names.size())) return static_cast<E>(n);
    }
    // Reached by an unmatched string, a number out of range and every other JSON type. Matching is
    // case-sensitive, so "closed" ends here too.
    engine::log::Warning(std::string(where) + ": unknown " + std::string(key) + " " + it->dump() +
                         "; using " + std::string(names[static_cast<size_t>(fallback)]));
    return fallback;
}

// Below `minimum` or not finite: warns and takes `fallback`.
void ClampPositive(float& value, float minimum, float fallback, std::string_view key,
                   std::string_view where) {
    // The finite test is needed for infinity, which would pass the comparison. `minimum` itself is
    // accepted, so a minimum of 0 allows zero.
    if (std::isfinite(value) && value >= minimum) return;
    engine::log::Warning(std::string(where) + ": " + std::string(key) + " " +
                         std::to_string(value) + " is out of range; using " +
                         std::to_string(fallback));
    // The result is `fallback`, not the nearest bound: a colliderRadius of 0.01 becomes 0.5, not
    // 0.05.
    value = fallback;
}

// Has no lower bound, because a negative speed is a valid movement against the axis.
void ClampFinite(float& value, std::string_view key, std::string_view where) {
    if (std::isfinite(value)) return;
    engine::log::Warning(std::string(where) + ": " + std::string(key) + " is not finite; using 0");
    value = 0.f;
}

}  // namespace

float SkillTemplate::HitsPerSecond() const {
    // The delay test prevents a division by zero when a template is filled in by hand. A delay of
    // 0.25 gives 4 hits per second, so a damagePoint of 10 shows as a dps of 40.
    return isMultipleHits && multiHitDelay > 0.f ? 1.f / multiHitDelay : 1.f;
}

std::string_view SkillTemplate::TypeName(SkillType type) {
    // The index is unchecked, so `type` must be one of the four enumerators. The returned view
    // refers to a string literal and does not expire.
    return kTypeNames[static_cast<size_t>(type)];
}

std::string_view SkillTemplate::DirectionName(ImpactDirection direction) {
    return kDirectionNames[static_cast<size_t>(direction)];
}

SkillTemplate SkillTemplate::FromJson(const engine::Json& json, std::string_view where) {
    using namespace json_fields;
    SkillTemplate t;
    if (!json.is_object()) {
        engine::log::Warning(std::string(where) + ": a skill template must be a JSON object");
        return t;
    }
    // Each read passes the field's current value as the fallback, which keeps the member
    // initialisers of the struct as the one place where defaults are defined.
    t.id = ReadInt(json, "id", t.id, where);
    t.skillType = ReadEnum(json, "skillType", t.skillType, kTypeNames, where);
    t.damagePoint = ReadFloat(json, "damagePoint", t.damagePoint, where);
    t.atkImpact = ReadFloat(json, "atkImpact", t.atkImpact, where);
    t.impactDirection =
        ReadEnum(json, "impactDirection", t.impactDirection, kDirectionNames, where);
    t.isMultipleHits = ReadBool(json, "isMultipleHits", t.isMultipleHits, where);
    t.multiHitDelay = ReadFloat(json, "multiHitDelay", t.multiHitDelay, where);
    t.cooldownTimes = ReadFloat(json, "cooldownTimes", t.cooldownTimes, where);
    t.skillAnimation = ReadString(json, "skillAnimation", t.skillAnimation, where);
    t.muzzleParticle = ReadString(json, "muzzleParticle", t.muzzleParticle, where);
    t.skillEffect = ReadString(json, "skillEffect", t.skillEffect, where);
    t.impactParticle = ReadString(json, "impactParticle", t.impactParticle, where);
    t.sfx_Start = ReadString(json, "sfx_Start", t.sfx_Start, where);
    t.sfx_StartVolume = ReadFloat(json, "sfx_StartVolume", t.sfx_StartVolume, where);
    t.sfx_Trigger = ReadString(json, "sfx_Trigger", t.sfx_Trigger, where);
    t.sfx_TriggerVolume = ReadFloat(json, "sfx_TriggerVolume", t.sfx_TriggerVolume, where);
    t.lifeTime = ReadFloat(json, "lifeTime", t.lifeTime, where);
    t.speed = ReadFloat(json, "speed", t.speed, where);
    t.randomDamagePoint = ReadBool(json, "randomDamagePoint", t.randomDamagePoint, where);
    t.thruObjects = ReadBool(json, "thruObjects", t.thruObjects, where);
    t.particleRotationToDirection =
        ReadBool(json, "particleRotationToDirection", t.particleRotationToDirection, where);
    t.muzzleParticleRotationToDirection = ReadBool(json, "muzzleParticleRotationToDirection",
                                                   t.muzzleParticleRotationToDirection, where);
    t.colliderRadius = ReadFloat(json, "colliderRadius", t.colliderRadius, where);
    t.spawnAtTarget = ReadBool(json, "spawnAtTarget", t.spawnAtTarget, where);
    t.releaseAhead = ReadFloat(json, "releaseAhead", t.releaseAhead, where);

    // The optional is set only for an object; a missing key or another JSON type leaves it empty.
    // An empty object still counts, giving a trigger with a time of 0.
    if (auto it = json.find("trigger"); it != json.end() && it->is_object()) {
        Trigger trig;
        trig.triggerEffect = ReadString(*it, "triggerEffect", trig.triggerEffect, where);
        trig.triggerTime = ReadFloat(*it, "triggerTime", trig.triggerTime, where);
        t.trigger = trig;
    }
    if (auto it = json.find("movePlayer"); it != json.end() && it->is_object()) {
        MovePlayer move;
        move.forwardSpeed = ReadFloat(*it, "forwardSpeed", move.forwardSpeed, where);
        move.upSpeed = ReadFloat(*it, "upSpeed", move.upSpeed, where);
        t.movePlayer = move;
    }

    // Values the physics cannot take: a skill with them still works, within sane bounds.
    ClampPositive(t.speed, 0.f, 0.f, "speed", where);
    ClampPositive(t.colliderRadius, 0.05f, 0.5f, "colliderRadius", where);
    ClampPositive(t.lifeTime, 0.05f, 1.f, "lifeTime", where);
    ClampPositive(t.releaseAhead, 0.f, 0.5f, "releaseAhead", where);
    ClampPositive(t.cooldownTimes, 0.f, 1.f, "cooldownTimes", where);
    if (t.trigger) ClampPositive(t.trigger->triggerTime, 0.f, 0.f, "trigger.triggerTime", where);
    if (t.movePlayer) {
        // Both speeds are checked for finiteness only, so a downward or backward carry is kept.
        ClampFinite(t.movePlayer->forwardSpeed, "movePlayer.forwardSpeed", where);
        ClampFinite(t.movePlayer->upSpeed, "movePlayer.upSpeed", where);
    }
    // A multi-hit skill without a positive delay would hit every physics step.
    if (t.isMultipleHits && !(t.multiHitDelay > 0.f)) {
        // The negated comparison also catches NaN, which is why multiHitDelay needs no earlier
        // check for it. Clearing the flag makes HitsPerSecond return 1, in line with the single
        // hit.
        engine::log::Warning(std::string(where) +
                             ": multi-hit skill without a positive multiHitDelay; it hits once");
        t.isMultipleHits = false;
    }
    return t;
}

}  // namespace gameplay
