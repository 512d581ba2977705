// One skill of the catalogue as the player owns it: id, texts, rarity and card count, with
// the level and power derived from the count, and what the last spin or reward changed.
// Records are shared: the catalogue owns them, screens and gacha results hold the same
// objects.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/render/image.h"
#include "progression/skill_template.h"

namespace gameplay {

class SkillInfo {
  public:
    static constexpr int maxCount = 10;  // cards per level step
    static constexpr int maxLevel = 10;

    // One skill touched by the last gacha spin or login reward (a value record).
    struct LastUpdatedInfo {
        std::shared_ptr<SkillInfo> skillInfo;  // the catalogue record (shared)
        int lv_before = 1;
        int count_before = 0;
        int count = 0;  // after every card of that spin or reward

        int id() const;
        std::string name() const;
        engine::ImagePtr icon() const;
        int lv() const { return CalculateLevel(count); }
        bool isNew() const { return count_before == 0 && count > 0; }
        bool isLvUp() const { return lv_before < lv(); }
        int pow_before() const;
        int pow() const;
    };

    int id = 0;  // 1001 upward in the shipped catalogue
    std::string name;
    std::string desc;
    int rarity = 0;  // 1..3 stars
    int count = 0;   // cards owned; 0 = not owned

    // min(maxLevel, count / maxCount + 1): 0..9 cards give 1, 90 and more give 10.
    static int CalculateLevel(int count);
    // lv x truncate(damage x hitsPerSecond x 0.25 + impact x 0.25); 0 without a template.
    static int CalculatePower(int lv, const SkillTemplate* skill);
    // Packaged image "Skills/Icon/skill_<id>"; null (with a warning) when missing.
    static engine::ImagePtr GetSkillIcon(int id);
    // Name of the first catalogue record with `id`; none for an unknown id.
    static std::optional<std::string> GetSkillName(int id);

    int lv() const { return CalculateLevel(count); }
    bool isMaxed() const { return lv() >= maxLevel; }
    // Loaded on first use and cached; null when the image is missing.
    engine::ImagePtr icon() const;
    // SkillManager::GetSkillByID on first use, cached; null for an unknown id.
    SkillTemplatePtr skill() const;
    float attack() const;    // template damagePoint (0 without a template)
    float impact() const;    // template atkImpact
    float cooldown() const;  // template cooldownTimes, seconds
    std::string skillAnimation() const;
    int power() const { return CalculatePower(lv(), skill().get()); }

  private:
    mutable engine::ImagePtr _icon;
    mutable SkillTemplatePtr _skill;
};

using SkillInfoPtr = std::shared_ptr<SkillInfo>;

}  // namespace gameplay
