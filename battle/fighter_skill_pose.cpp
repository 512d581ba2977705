/*
 * Plays a pose clip on a fighter's model when one of its skills begins. UseSkill reaches each
 * enabled component, which looks at its own PlayerSkill slots and, if a skill is in use, plays the
 * matching clip through PlayerCharacter. posed_ marks that use as handled, and Update clears it
 * once the slots report no use, so the next skill counts as new. The clips come from a shared
 * table, each bending a figure pose to the skill's timing and carrying the fire and end events.
 */
#include "battle/fighter_skill_pose.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "fighter/player.h"
#include "fighter/player_event.h"
#include "fighter/presentation/figure_clips.h"
#include "fighter/presentation/player_animation_event.h"
#include "fighter/presentation/player_character.h"
#include "skills/player_skill.h"
#include "skills/skill_clip.h"

namespace gameplay {
namespace {

struct PoseShape {
    figure::Pose (*pose)(float);
    float strike;  // normalized time of the pose's strike
};

// Names that match no branch, skill_cast among them, get the cast pose.
PoseShape ShapeOf(std::string_view name) {
    if (name == "skill_throw" || name == "skill_punch") return {&figure::PunchPose, 0.3f};
    if (name == "skill_uppercut") return {&figure::UppercutPose, 0.3f};
    if (name == "skill_spin" || name == "skill_slam") return {&figure::KickPose, 0.35f};
    if (name == "skill_dash") return {&figure::DashPose, 0.f};
    return {&figure::CastPose, 0.4f};
}

engine::AnimationClipPtr BuildClip(std::string_view name) {
    const skill::SkillClipTiming timing = skill::ClipTiming(name);
    // The floor keeps the division by the duration below away from zero.
    const float duration = std::max(timing.endTime, 0.05f);
    const float fire = std::clamp(timing.fireTime / duration, 0.f, 1.f);
    const PoseShape shape = ShapeOf(name);
    // Time is bent so that the pose's own strike falls on the fire moment.
    auto sampler = [shape, fire](float t, engine::Transform& root) {
        // With fire at 0.5 and strike at 0.3, t = 0.25 gives u = 0.15, t = 0.5 gives 0.3 and t =
        // 0.75 gives 0.65. If either moment is at 0 there is no lead-in, and u runs evenly from
        // the strike to 1.
        float u = t;
        if (fire <= 0.f || shape.strike <= 0.f)
            u = shape.strike + (1.f - shape.strike) * t;
        else if (t < fire)
            u = shape.strike * t / fire;
        else
            u = shape.strike + (1.f - shape.strike) * (t - fire) / std::max(1.f - fire, 1e-4f);
        if (auto* rig = root.gameObject().GetComponent<FigureRig>()) rig->SetTarget(shape.pose(u));
    };
    return engine::AnimationClip::Make(
        std::string(name), duration, false, sampler,
        {{timing.fireTime, PlayerAnimationEvent::kFireSkill, nullptr},
         {duration, PlayerAnimationEvent::kSkillEnd, nullptr}});
}

}  // namespace

engine::AnimationClipPtr FighterSkillPose::ClipFor(std::string_view skillAnimation) {
    // Built once, immutable afterwards: the skills' clip names, and one for any other name.
    static const std::map<std::string, engine::AnimationClipPtr, std::less<>> clips = [] {
        std::map<std::string, engine::AnimationClipPtr, std::less<>> m;
        for (const char* name : {"skill_throw", "skill_slam", "skill_cast", "skill_spin",
                                 "skill_dash", "skill_uppercut", "skill_punch"})
            m.emplace(name, BuildClip(name));
        m.emplace("", BuildClip(""));
        return m;
    }();
    auto it = clips.find(skillAnimation);
    // An unknown name gets the fallback entry, which the builder above has put in, so at() finds
    // it and does not throw.
    return it != clips.end() ? it->second : clips.at("");
}

void FighterSkillPose::OnEnable() {
    PlayerEvent::UseSkill.Subscribe([this] { OnUseSkill(); }, this);
}

void FighterSkillPose::OnDisable() {
    PlayerEvent::UseSkill.UnsubscribeOwner(this);
}

void FighterSkillPose::Update() {
    if (!posed_) return;
    const auto* slots = gameObject().GetComponent<skill::PlayerSkill>();
    if (!slots || !slots->isUsing()) posed_ = false;
}

// The broadcast does not say who started: the fighter whose slots just began is the one.
void FighterSkillPose::OnUseSkill() {
    // Another fighter's skill raises the same event; without this test it would restart the clip
    // of a fighter still busy with its own skill.
    if (posed_) return;
    const auto* slots = gameObject().GetComponent<skill::PlayerSkill>();
    const SkillTemplatePtr skill = slots && slots->isUsing() ? slots->currentSkill() : nullptr;
    if (!skill) return;
    posed_ = true;
    const Player* p = gameObject().GetComponent<Player>();
    engine::GameObject* model = p ? p->playerCharacter() : nullptr;
    if (auto* character = model ? model->GetComponent<PlayerCharacter>() : nullptr)
        character->PlaySkill(ClipFor(skill->skillAnimation));
}

}  // namespace gameplay
