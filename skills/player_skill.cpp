/*
 * Takes a fighter's skill from the button press to its cooldown. SetSlot fills the records;
 * UseSkill checks the fighter and the slot, picks a target and starts PlayClip, which calls
 * FireSkill and later EndSkill. `_isUsing`, `_currentSlot` and `clip_` describe the skill in use
 * and are set together in UseSkill and cleared by EndSkill, which may also come early as an
 * interruption. The target is held by handle, since it can vanish between the press and the
 * release.
 */
#include "skills/player_skill.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "fighter/battle_rules.h"
#include "fighter/player.h"
#include "fighter/player_state.h"
#include "progression/skill_manager.h"
#include "skills/skill.h"
#include "skills/skill_clip.h"
#include "skills/skill_math.h"
#include "skills/skill_prefab.h"
#include "skills/skill_targets.h"

namespace skill {

void PlayerSkill::Awake() {
    _player = gameObject().GetComponent<gameplay::Player>();
    auto& general = gameObject().AddComponent<gameplay::Cooldown>();
    general._name = "skill";
    _cooldown = &general;
}

void PlayerSkill::OnDestroy() {
    if (clip_) StopRoutine(clip_);
}

gameplay::Player* PlayerSkill::player() const {
    return _player.Get();
}

float PlayerSkill::coolingDownProgress() const {
    gameplay::Cooldown* c = _cooldown.Get();
    return c ? c->progress() : 1.f;
}

const PlayerSkill::SlotInfo* PlayerSkill::slot(int index) const {
    if (index < 0 || index >= slotCount()) return nullptr;
    return &_slots[static_cast<size_t>(index)];
}

void PlayerSkill::SetSlot(int slot, gameplay::SkillTemplatePtr skill, int32_t lv) {
    if (slot < 0) {
        engine::log::Warning("no skill slot " + std::to_string(slot));
        return;
    }
    // Made before the list grows, so a refused skill leaves the slots as they were. Setting slot 1
    // on an empty list then creates records 0 and 1, and record 0 stays empty.
    SkillPrefabPtr prefab = MakeSkillPrefab(std::move(skill));
    if (!prefab) return;
    while (slotCount() <= slot) _slots.emplace_back();
    // Taken only after the growth above, which can move the records and would leave an earlier
    // reference dangling.
    SlotInfo& info = _slots[static_cast<size_t>(slot)];
    // Read first, because the next line moves `prefab` away.
    info.skill = prefab->data;
    info.prefab = std::move(prefab);
    info.lv = lv;
    // One timer component per record: setting a slot again renames and retunes the old one, and
    // handles given out by GetCooldown stay good.
    if (!info.cooldown) {
        auto& timer = gameObject().AddComponent<gameplay::Cooldown>();
        info.cooldown = &timer;
    }
    info.cooldown->_name = "skill_" + std::to_string(info.skill->id);
    info.cooldownTime = gameplay::SkillManager::CooldownByLevel(lv, info.skill->cooldownTimes);
    info.cooldown->cooldownTime = info.cooldownTime;
}

gameplay::SkillTemplatePtr PlayerSkill::GetSkill(int index) const {
    const SlotInfo* s = slot(index);
    return s ? s->skill : nullptr;
}

gameplay::Cooldown* PlayerSkill::GetCooldown(int index) const {
    const SlotInfo* s = slot(index);
    return s ? s->cooldown.Get() : nullptr;
}

gameplay::SkillTemplatePtr PlayerSkill::currentSkill() const {
    const SlotInfo* s = slot(_currentSlot);
    return s ? s->skill : nullptr;
}

bool PlayerSkill::isUsingSelfSkill() const {
    const gameplay::SkillTemplatePtr s = currentSkill();
    return _isUsing && s && s->skillType == gameplay::SkillType::Self;
}

// God mode is looked up at each start of a cooldown, so switching it affects the next start and
// not a timer already running.
float PlayerSkill::SlotCooldown(const SlotInfo& info) const {
    gameplay::Player* p = player();
    return p && p->state().isGod ? kGodModeCooldown : info.cooldownTime;
}

void PlayerSkill::StartCooldown() {
    for (SlotInfo& info : _slots)
        if (gameplay::Cooldown* c = info.cooldown.Get()) c->StartCooldown(SlotCooldown(info));
}

// The fighter's state is tested before the index, so a bad slot is only logged when the fighter
// could have used a skill. A refusal changes nothing.
bool PlayerSkill::UseSkill(int index) {
    gameplay::Player* p = player();
    if (!p || !p->IsAttackable() || p->IsLedgeGrabbing() || p->IsDashing() || _isUsing)
        return false;
    if (index < 0 || index >= slotCount()) {
        engine::log::Warning("no skill slot " + std::to_string(index));
        return false;
    }
    SlotInfo& info = _slots[static_cast<size_t>(index)];
    if (!info.skill) return false;  // an empty record
    if (gameplay::Cooldown* c = info.cooldown.Get(); c && c->isCoolingDown()) return false;
    _currentSlot = index;

    _isUsing = true;
    target_.Reset();
    // The fallback direction, kept when there is no target or when the direction to it comes out
    // as zero.
    _firedDir = p->transform().forward();
    engine::Transform* target = nullptr;
    switch (info.skill->skillType) {
        case gameplay::SkillType::NoTarget:
        case gameplay::SkillType::Self:
            break;
        case gameplay::SkillType::Closed:
        case gameplay::SkillType::Random: {
            if (!gameplay::BattleRules::Find(world())) {
                target = FindTrainingDummy(world());  // the lobby's practice
                break;
            }
            const bool closest = info.skill->skillType == gameplay::SkillType::Closed;
            // The battle's own target choice goes first; without one the fighters in the world are
            // searched directly.
            if (ISkillTargets* battle = FindSkillTargets(world()))
                target = closest ? battle->GetClosedTarget(*p) : battle->GetRandomTarget(*p);
            else
                target = closest ? ClosestFighter(world(), *p) : RandomFighter(world(), *p);
            break;
        }
    }
    if (target) {
        target_ = target;
        const glm::vec3 dir = SafeNormalize(target->position() - p->transform().position());
        if (dir != glm::vec3(0.f)) {
            _firedDir = dir;
            p->SetFaceDirection(dir);
        }
    }
    p->SkillStart();
    const SkillClipTiming timing = ClipTiming(info.skill->skillAnimation);
    clip_ = StartRoutine(PlayClip(timing.fireTime, timing.endTime));
    return true;
}

engine::Routine PlayerSkill::PlayClip(float fireTime, float endTime) {
    co_await engine::WaitForSeconds(fireTime);
    FireSkill();
    co_await engine::WaitForSeconds(endTime > fireTime ? endTime - fireTime : 0.f);
    // Cleared first, so that EndSkill does not stop the routine it is being called from.
    clip_ = 0;
    EndSkill();
}

void PlayerSkill::FireSkill() {
    gameplay::Player* p = player();
    const SlotInfo* info = slot(_currentSlot);
    if (!p || !info || !info->prefab || !_isUsing) return;
    engine::GameObject& obj = CreateSkillObject(world(), *info->prefab);
    obj.transform().SetPosition(p->center());
    obj.transform().SetRotation(FacingRotation(p->transform().forward()));
    Skill* s = obj.GetComponent<Skill>();
    // The owner must be known before the skill's Start, which reads it to turn the effect and to
    // set up a carrier.
    s->SetOwner(p);
    s->skillLevel = info->lv;
    if (info->skill->skillType != gameplay::SkillType::Self) {
        engine::Transform* target = target_.Get();
        // A target lost since the press falls through to the release ahead of the fighter. The
        // added offset is the fighter's own centre height: with its position at y 0, its centre at
        // y 1 and the target at y 2, the skill appears at y 3.
        if (info->skill->spawnAtTarget && target) {
            // Falls or opens on the target itself (meteor, thunder, black hole).
            obj.transform().SetPosition(target->position() +
                                        (p->center() - p->transform().position()));
        } else {
            obj.transform().SetPosition(p->center() + _firedDir * info->skill->releaseAhead);
        }
        obj.transform().SetRotation(FacingRotation(_firedDir));
    }
    released_ = &obj;
    onSkillFired.Raise(p, info->skill->id);
}

// Serves both the normal end and an interruption. With no slot in use it returns at once, so a
// second call does not restart the cooldown.
void PlayerSkill::EndSkill() {
    SlotInfo* info = _currentSlot >= 0 && _currentSlot < slotCount()
                         ? &_slots[static_cast<size_t>(_currentSlot)]
                         : nullptr;
    if (!info) return;
    // Still set only when the clip was cut short; stopping it also cancels a fire event that has
    // not come yet.
    if (clip_) {
        StopRoutine(clip_);
        clip_ = 0;
    }
    _isUsing = false;
    if (gameplay::Cooldown* c = info->cooldown.Get()) c->StartCooldown(SlotCooldown(*info));
    // Cleared before SkillEnd, so a call back into EndSkill from there finds no slot and does
    // nothing.
    _currentSlot = -1;
    if (gameplay::Player* p = player()) p->SkillEnd();
}

}  // namespace skill
