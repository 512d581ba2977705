// PlayerSkill: a fighter's equipped skills in numbered slots. Using a slot freezes the
// fighter, turns it toward a target chosen by the skill's type and plays the skill's clip;
// the clip's fire event releases the skill object and its end event ends the skill, and
// only then the slot's cooldown starts. The human's skills sit in slots 1 and 2 (slot 0
// stays empty); a bot's single skill is in slot 0.
//
//   UseSkill(slot)   refused unless attackable, not hanging, not dashing, no skill in use,
//                    the slot exists ("no skill slot N" otherwise) and is not cooling down
//   fire event       the skill object appears at the fighter's centre (0.5 further along
//                    the fired direction unless Self) with the owner and the slot's level
//   end event        isUsing false; the slot cools down (0.15 s in god mode)
//   interruption     a hit or going out ends the skill the same way (cooldown included)
#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "fighter/cooldown.h"
#include "fighter/player_skill_link.h"
#include "progression/skill_template.h"
#include "skills/skill_prefab.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace gameplay {
class Player;
}

namespace skill {

class PlayerSkill final : public engine::Component, public gameplay::IPlayerSkill {
  public:
    static constexpr float kGodModeCooldown = 0.15f;  // seconds, every slot in god mode

    struct SlotInfo {
        gameplay::SkillTemplatePtr skill;  // none: an empty record
        SkillPrefabPtr prefab;             // what the fire event releases
        int32_t lv = 1;
        float cooldownTime = 0.f;  // seconds after each use at this level
        engine::Handle<gameplay::Cooldown> cooldown;
    };

    // A fighter fired a skill: (the fighter, the skill id). The battle shows its name.
    static inline engine::Event<gameplay::Player*, int32_t> onSkillFired;

    // Slots ----------------------------------------------------------------------------
    // Creates empty records up to `slot`, stores the skill and level, gives the record a
    // timer (reused when set again) and its per-level cooldown. A none skill or a negative
    // slot is refused with a warning.
    void SetSlot(int slot, gameplay::SkillTemplatePtr skill, int32_t lv);
    bool UseSkill(int slot);
    gameplay::SkillTemplatePtr GetSkill(int slot) const;  // none out of range
    gameplay::Cooldown* GetCooldown(int slot) const;      // none out of range
    gameplay::SkillTemplatePtr currentSkill() const;      // the skill in use, or none
    int slotCount() const { return static_cast<int>(_slots.size()); }
    const SlotInfo* slot(int index) const;

    // gameplay::IPlayerSkill -------------------------------------------------------------
    bool isUsing() const override { return _isUsing; }
    bool isUsingSelfSkill() const override;
    void StartCooldown() override;
    // The clip's end event, or an interruption.
    void EndSkill() override;
    // The clip's fire event.
    void FireSkill();

    // The general timer (nothing starts it: progress stays 1).
    float coolingDownProgress() const;
    engine::Transform* target() const { return target_.Get(); }
    glm::vec3 firedDir() const { return _firedDir; }
    // The skill object released last (none once it is gone).
    engine::GameObject* lastReleased() const { return released_.Get(); }

    // Engine callbacks -----------------------------------------------------------------
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Routine PlayClip(float fireTime, float endTime);
    gameplay::Player* player() const;
    float SlotCooldown(const SlotInfo& info) const;

    engine::Handle<gameplay::Cooldown> _cooldown;
    bool _isUsing = false;
    engine::Handle<gameplay::Player> _player;
    engine::Handle<engine::Transform> target_;
    glm::vec3 _firedDir{0.f};
    std::vector<SlotInfo> _slots;
    int _currentSlot = -1;  // -1: none
    engine::RoutineId clip_ = 0;
    engine::Handle<engine::GameObject> released_;  // the last skill object, for tests and HUD
};

}  // namespace skill
