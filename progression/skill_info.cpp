/*
 * Derives a skill's level, power and combat values from its card count and its template, computing
 * them on each call. The icon and template are loaded on first demand and cached in the shared
 * record, so its other holders reuse them. LastUpdatedInfo takes id, name and icon from that
 * record but keeps its own counts, so it still describes its spin after the record moves on.
 */
#include "progression/skill_info.h"

#include <algorithm>
#include <cmath>

#include "engine/storage/resources.h"
#include "progression/skill_manager.h"

namespace gameplay {

int SkillInfo::CalculateLevel(int count) {
    return std::min(maxLevel, count / maxCount + 1);
}

int SkillInfo::CalculatePower(int lv, const SkillTemplate* skill) {
    if (!skill) return 0;
    // With damage 10, 3 hits per second and impact 5 this is 7.5 + 1.25 = 8.75, cut to 8; level 4
    // then gives 32, not 35.
    const float perLevel =
        skill->damagePoint * skill->HitsPerSecond() * 0.25f + skill->atkImpact * 0.25f;
    // Truncated before the level multiplies it.
    return lv * static_cast<int>(std::trunc(perLevel));
}

engine::ImagePtr SkillInfo::GetSkillIcon(int id) {
    return engine::resources::LoadImage("Skills/Icon/skill_" + std::to_string(id));
}

std::optional<std::string> SkillInfo::GetSkillName(int id) {
    if (auto info = SkillManager::FindSkill(id)) return info->name;
    return std::nullopt;
}

engine::ImagePtr SkillInfo::icon() const {
    // A failed load leaves the cache null, so the next call tries again. A later change of id
    // would not replace a cached image.
    if (!_icon) _icon = GetSkillIcon(id);
    return _icon;
}

SkillTemplatePtr SkillInfo::skill() const {
    // GetSkillByID builds a new template on every call; the cache avoids rereading it.
    if (!_skill) _skill = SkillManager::GetSkillByID(id);
    return _skill;
}

float SkillInfo::attack() const {
    auto s = skill();
    return s ? s->damagePoint : 0.f;
}

float SkillInfo::impact() const {
    auto s = skill();
    return s ? s->atkImpact : 0.f;
}

float SkillInfo::cooldown() const {
    auto s = skill();
    return s ? s->cooldownTimes : 0.f;
}

std::string SkillInfo::skillAnimation() const {
    auto s = skill();
    return s ? s->skillAnimation : std::string();
}

int SkillInfo::LastUpdatedInfo::id() const {
    return skillInfo ? skillInfo->id : 0;
}

std::string SkillInfo::LastUpdatedInfo::name() const {
    return skillInfo ? skillInfo->name : std::string();
}

engine::ImagePtr SkillInfo::LastUpdatedInfo::icon() const {
    return skillInfo ? skillInfo->icon() : nullptr;
}

int SkillInfo::LastUpdatedInfo::pow_before() const {
    // Uses the same template as pow, so the two differ only through the level.
    return skillInfo ? CalculatePower(lv_before, skillInfo->skill().get()) : 0;
}

int SkillInfo::LastUpdatedInfo::pow() const {
    return skillInfo ? CalculatePower(lv(), skillInfo->skill().get()) : 0;
}

}  // namespace gameplay
