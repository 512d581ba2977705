// The fighters' procedural animation: pose functions for every state, the clips built on
// them, and the state machine every character model shares.
//
// States: "Idle", "Air", "Aim", "OnDashing", "LedgeGrab", "Knock", "Attack" (clip slot
// "player_attack"), "Skill" (slot "player_skill"). Bool parameters: "IsGround",
// "IsAiming", "IsKnocked", "IsDashing", "IsLedgeGrab", "IsShielding".
// The model plays "OnDashing", "Knock", "LedgeGrab", "Attack" and "Skill" on the fighter's
// events; the transitions bring it back to "Idle", "Air" or "Aim" from the parameters.
#pragma once
#include <memory>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"
#include "fighter/presentation/figure_pose.h"

namespace gameplay::figure {

// Pose functions of the normalized clip time (0..1).
Pose IdlePose(float t);
Pose AirPose(float t);
Pose AimPose(float t);
Pose DashPose(float t);
Pose KnockPose(float t);
Pose LedgePose(float t);
Pose PunchPose(float t);
Pose KickPose(float t);
Pose UppercutPose(float t);
Pose CastPose(float t);

// A clip whose sampler sets the pose on the FigureRig of the animated object.
engine::AnimationClipPtr MakeClip(const char* name, float duration, bool loop, Pose (*pose)(float),
                                  std::vector<engine::AnimationEvent> events = {});

// The three attack clips; one is picked at random per hit.
const std::vector<engine::AnimationClipPtr>& AttackClips();
// A skill cast that calls "FireSkill" at 40% and "SkillEnd" at its end (skills without
// their own clip use it).
const engine::AnimationClipPtr& DefaultSkillClip();
// The shared state machine (built once; immutable).
const engine::AnimatorControllerPtr& Controller();

}  // namespace gameplay::figure
