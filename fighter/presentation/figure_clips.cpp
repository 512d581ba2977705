/*
 * Turns normalized clip time into body poses and wires those poses into the state machine that
 * drives a fighter. Looping states add sine waves to fixed joint angles; blows blend from the rest
 * pose into a key pose and back. MakeClip wraps a pose function in a clip whose sampler hands the
 * result to the FigureRig on the animated object, and the rig eases its joints towards it. The
 * controller joins the clips with transitions that read bool parameters, and it is built on first
 * use and then shared.
 */
#include "fighter/presentation/figure_clips.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "fighter/presentation/figure_rig.h"

namespace gameplay::figure {

namespace {

constexpr float kTau = 6.2831853f;

// A looping clip needs a whole number of cycles, so that t = 1 meets t = 0 without a jump. The
// phase is in radians and puts limbs out of step with one another.
float Wave(float t, float cycles = 1.f, float phase = 0.f) {
    return std::sin(kTau * (t * cycles) + phase);
}

// 0 -> 1 by `rise`, held until `hold`, back to 0 at 1, each leg smoothed.
float Strike(float t, float rise, float hold) {
    const auto smooth = [](float x) {
        x = std::clamp(x, 0.f, 1.f);
        return x * x * (3.f - 2.f * x);
    };
    // Example with rise 0.3 and hold 0.6: t = 0.15 gives smooth(0.5) = 0.5, t = 0.5 gives 1, and t
    // = 0.8 gives 1 - smooth(0.5) = 0.5. Hold must stay below 1, or the last leg divides by zero.
    if (t < rise) return smooth(t / rise);
    if (t < hold) return 1.f;
    return 1.f - smooth((t - hold) / (1.f - hold));
}

}  // namespace

Pose IdlePose(float t) {
    Pose p;
    const float b = Wave(t);
    // The hips, spine and near arm share one wave, so the body breathes as a unit; the far arm
    // runs a radian out of step to look less stiff.
    p.hips = {0.f, -0.04f + 0.015f * b};
    p.spine = 0.14f + 0.025f * b;
    p.neck = -0.08f;
    p.shoulderNear = 0.85f + 0.05f * b;
    p.elbowNear = 1.7f;
    p.shoulderFar = 0.45f + 0.05f * Wave(t, 1.f, 1.f);
    p.elbowFar = 1.9f;
    p.hipNear = 0.38f;
    p.kneeNear = 0.3f + 0.04f * b;
    p.hipFar = -0.3f;
    p.kneeFar = 0.4f + 0.04f * b;
    p.tails = 0.45f + 0.12f * Wave(t, 2.f);
    return p;
}

Pose AirPose(float t) {
    Pose p;
    const float b = Wave(t);
    p.hips = {0.f, 0.02f};
    p.spine = 0.05f;
    p.neck = -0.05f;
    p.shoulderNear = 2.1f + 0.12f * b;
    p.elbowNear = 0.5f;
    p.shoulderFar = 1.5f + 0.12f * Wave(t, 1.f, 2.f);
    p.elbowFar = 0.6f;
    p.hipNear = 0.85f;
    p.kneeNear = 1.2f;
    p.hipFar = 0.25f;
    p.kneeFar = 1.35f;
    p.tails = 1.3f + 0.25f * Wave(t, 2.f);
    return p;
}

Pose AimPose(float t) {
    Pose p;
    // Four whole cycles per clip; the far shoulder takes the opposite sign below, so the two arms
    // shake against each other.
    const float q = 0.03f * Wave(t, 4.f);  // the charge trembles
    p.hips = {-0.05f, -0.17f};
    p.spine = 0.5f + q;
    p.neck = -0.35f;
    p.shoulderNear = -0.95f + q;
    p.elbowNear = 1.3f;
    p.shoulderFar = -0.6f - q;
    p.elbowFar = 1.1f;
    p.hipNear = 1.0f;
    p.kneeNear = 1.55f;
    p.hipFar = -0.15f;
    p.kneeFar = 1.25f;
    p.tails = 0.9f + 0.3f * Wave(t, 2.f);
    return p;
}

Pose DashPose(float t) {
    Pose p;
    const float f = Wave(t, 2.f);
    p.hips = {0.05f, 0.05f};
    // The spine leans about 77 degrees, and the neck bends back 0.95 of those 1.35 radians, so the
    // head is left only 0.4 off upright and looks ahead. The shoulders turn with the spine, so 3.0
    // stretches the near arm out in front.
    p.spine = 1.35f;
    p.neck = -0.95f;
    p.shoulderNear = 3.0f;
    p.elbowNear = 0.05f;
    p.shoulderFar = -0.35f;
    p.elbowFar = 0.35f;
    p.hipNear = -1.15f + 0.08f * f;
    p.kneeNear = 0.3f;
    p.hipFar = -1.4f - 0.08f * f;
    p.kneeFar = 0.75f;
    p.tails = 1.55f + 0.1f * Wave(t, 3.f);
    return p;
}

Pose KnockPose(float t) {
    Pose p;
    // The whole body stays tipped back, swinging between -0.67 and -0.43 radians, while the limbs
    // flail on different phases.
    p.spin = -0.55f + 0.12f * Wave(t);
    p.hips = {0.f, 0.f};
    p.spine = -0.45f;
    p.neck = 0.45f;
    p.shoulderNear = 2.6f + 0.45f * Wave(t, 1.f);
    p.elbowNear = 0.5f + 0.3f * Wave(t, 2.f);
    p.shoulderFar = 2.2f + 0.45f * Wave(t, 1.f, 2.f);
    p.elbowFar = 0.8f;
    p.hipNear = 0.7f + 0.35f * Wave(t, 1.f, 1.f);
    p.kneeNear = 0.8f;
    p.hipFar = 0.2f + 0.35f * Wave(t, 1.f, 3.f);
    p.kneeFar = 1.0f;
    p.tails = 2.1f + 0.3f * Wave(t, 3.f);
    return p;
}

Pose LedgePose(float t) {
    Pose p;
    const float s = Wave(t);
    // The fighter hangs with its feet 1 m below the ledge: drop the body so the hands,
    // not the head, are at the ledge.
    p.hips = {-0.1f, -0.86f + 0.01f * s};
    p.spine = -0.06f;
    p.neck = -0.3f;
    p.shoulderNear = 2.95f;
    p.elbowNear = 0.15f;
    p.shoulderFar = 2.9f;
    p.elbowFar = 0.22f;
    p.hipNear = 0.15f * s;
    p.kneeNear = 0.3f;
    p.hipFar = -0.1f + 0.15f * Wave(t, 1.f, 1.2f);
    p.kneeFar = 0.45f;
    p.tails = 0.15f + 0.08f * s;
    return p;
}

namespace {

// A blow's key pose: joint angles in pairs (shoulder and elbow, hip and knee).
struct Limb {
    float upper, lower;
};
Pose KeyPose(glm::vec2 hips, float spine, float neck, Limb armNear, Limb armFar, Limb legNear,
             Limb legFar, float tails) {
    // Spin is not a parameter and stays zero, so blows do not roll the body.
    Pose p;
    p.hips = hips;
    p.spine = spine;
    p.neck = neck;
    p.shoulderNear = armNear.upper;
    p.elbowNear = armNear.lower;
    p.shoulderFar = armFar.upper;
    p.elbowFar = armFar.lower;
    p.hipNear = legNear.upper;
    p.kneeNear = legNear.lower;
    p.hipFar = legFar.upper;
    p.kneeFar = legFar.lower;
    p.tails = tails;
    return p;
}

// Out of the rest pose into `key` by `rise`, held until `hold`, back to rest at the end.
Pose Blow(const Pose& key, float t, float rise, float hold) {
    // Both ends use the rest pose at time 0, not the running idle, so a blow starts and finishes
    // in the same place whatever the idle was doing.
    return Mix(IdlePose(0.f), key, Strike(t, rise, hold));
}

// The rest pose's neck and knees, kept by blows that leave them be.
constexpr float kRestNeck = -0.08f;
// These must match IdlePose at t = 0, where its wave is zero; otherwise the knees would shift
// during blows meant to leave them still.
constexpr float kRestKneeNear = 0.3f;
constexpr float kRestKneeFar = 0.4f;

}  // namespace

Pose PunchPose(float t) {
    static const Pose key = KeyPose({0.12f, -0.05f}, 0.4f, kRestNeck, {1.6f, 0.f}, {-0.4f, 1.5f},
                                    {0.6f, kRestKneeNear}, {-0.5f, kRestKneeFar}, 1.1f);
    // In the 0.32 s punch clip the arm is fully out from 0.096 s to 0.192 s.
    return Blow(key, t, 0.3f, 0.6f);
}

Pose KickPose(float t) {
    // The near leg swings up to 1.55 radians, almost level, while the spine leans back as a
    // counterweight.
    static const Pose key = KeyPose({0.04f, 0.03f}, -0.35f, kRestNeck, {1.4f, 0.8f}, {-0.7f, 0.6f},
                                    {1.55f, 0.f}, {-0.1f, 0.25f}, 1.f);
    return Blow(key, t, 0.35f, 0.6f);
}

Pose UppercutPose(float t) {
    static const Pose key = KeyPose({0.06f, 0.06f}, -0.15f, 0.1f, {2.8f, 0.35f}, {0.2f, 1.6f},
                                    {0.2f, 0.1f}, {-0.45f, 0.7f}, 0.8f);
    return Blow(key, t, 0.3f, 0.65f);
}

Pose CastPose(float t) {
    static const Pose strike = KeyPose({0.02f, -0.08f}, 0.25f, -0.15f, {1.55f, 0.05f},
                                       {1.45f, 0.1f}, {0.55f, 0.5f}, {-0.4f, 0.5f}, 1.2f);
    // Hips, neck and legs are borrowed from the strike, so the thrust moves only the spine and
    // arms. It has to be declared after the strike it reads.
    static const Pose wind =
        KeyPose(strike.hips, -0.1f, strike.neck, {-0.8f, 1.2f}, {-0.6f, 1.2f},
                {strike.hipNear, strike.kneeNear}, {strike.hipFar, strike.kneeFar}, strike.tails);
    // Wind up over the first 40%, thrust at the fire moment, hold, settle.
    if (t < 0.4f) return Mix(IdlePose(0.f), wind, Strike(t / 0.4f * 0.5f, 0.5f, 0.99f));
    // The strike holds until 0.75, then settles linearly: t = 0.875 is halfway back to rest.
    return Mix(strike, IdlePose(0.f), std::clamp((t - 0.75f) / 0.25f, 0.f, 1.f));
}

engine::AnimationClipPtr MakeClip(const char* name, float duration, bool loop, Pose (*pose)(float),
                                  std::vector<engine::AnimationEvent> events) {
    return engine::AnimationClip::Make(
        name, duration, loop,
        [pose](float t, engine::Transform& root) {
            // An animated object without a FigureRig is skipped, so the clip can run on it without
            // effect.
            if (auto* rig = root.gameObject().GetComponent<FigureRig>()) rig->SetTarget(pose(t));
        },
        std::move(events));
}

const std::vector<engine::AnimationClipPtr>& AttackClips() {
    static const std::vector<engine::AnimationClipPtr> clips = {
        MakeClip("attack_punch", 0.32f, false, &PunchPose),
        MakeClip("attack_kick", 0.36f, false, &KickPose),
        MakeClip("attack_uppercut", 0.34f, false, &UppercutPose),
    };
    return clips;
}

const engine::AnimationClipPtr& DefaultSkillClip() {
    // Event times are in seconds: 0.24 / 0.6 = 0.4, the moment CastPose switches to the strike.
    // Change the duration, the event and that threshold together, or the skill fires out of step
    // with the arms.
    static const engine::AnimationClipPtr clip =
        MakeClip("skill_cast", 0.6f, false, &CastPose,
                 {{0.24f, "FireSkill", nullptr}, {0.6f, "SkillEnd", nullptr}});
    return clip;
}

namespace {

engine::AnimatorControllerPtr BuildController() {
    using engine::AnimatorConditionMode;
    using engine::AnimatorParameterType;
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Idle", MakeClip("idle", 1.3f, true, &IdlePose));
    c->AddState("Air", MakeClip("air", 0.9f, true, &AirPose));
    c->AddState("Aim", MakeClip("aim", 0.5f, true, &AimPose));
    c->AddState("OnDashing", MakeClip("dash", 0.3f, true, &DashPose));
    c->AddState("LedgeGrab", MakeClip("ledge", 1.6f, true, &LedgePose));
    c->AddState("Knock", MakeClip("knock", 0.7f, true, &KnockPose));
    // The clips given here are the defaults for their named slots.
    c->AddState("Attack", AttackClips().front(), "player_attack");
    c->AddState("Skill", DefaultSkillClip(), "player_skill");
    for (const char* name :
         {"IsGround", "IsAiming", "IsKnocked", "IsDashing", "IsLedgeGrab", "IsShielding"})
        c->AddParameter(name, AnimatorParameterType::Bool);

    const auto cond = [](const char* p, bool on) {
        return engine::AnimatorCondition{
            on ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot, p, 0.f};
    };
    const auto add = [&](const char* from, const char* to,
                         std::vector<engine::AnimatorCondition> conds, bool exitTime = false) {
        engine::AnimatorTransition t;
        t.from = from;
        t.to = to;
        t.conditions = std::move(conds);
        t.hasExitTime = exitTime;
        // Normalized time, so 1 is the clip's end; it matters only where hasExitTime is set.
        t.exitTime = 1.f;
        c->AddTransition(t);
    };
    // Standing, falling and aiming follow the parameters.
    add("Idle", "Aim", {cond("IsAiming", true)});
    add("Idle", "Air", {cond("IsGround", false)});
    add("Air", "Aim", {cond("IsAiming", true)});
    add("Air", "Idle", {cond("IsGround", true)});
    // Leaving a state takes a pair of transitions with opposite ground conditions, so exactly one
    // of them fits once the flag drops.
    add("Aim", "Idle", {cond("IsAiming", false), cond("IsGround", true)});
    add("Aim", "Air", {cond("IsAiming", false), cond("IsGround", false)});
    // Played states end when their flag drops (or their clip is done).
    add("OnDashing", "Idle", {cond("IsDashing", false), cond("IsGround", true)});
    add("OnDashing", "Air", {cond("IsDashing", false), cond("IsGround", false)});
    // Knock has no direct way to Aim: a fighter who is aiming as the knock ends passes through
    // Idle or Air first.
    add("Knock", "Idle", {cond("IsKnocked", false), cond("IsGround", true)});
    add("Knock", "Air", {cond("IsKnocked", false), cond("IsGround", false)});
    // Aiming leaves the ledge pose even while IsLedgeGrab is still set.
    add("LedgeGrab", "Aim", {cond("IsAiming", true)});
    add("LedgeGrab", "Idle", {cond("IsLedgeGrab", false), cond("IsGround", true)});
    add("LedgeGrab", "Air", {cond("IsLedgeGrab", false), cond("IsGround", false)});
    for (const char* played : {"Attack", "Skill"}) {
        // No flag ends these two states; the exit time lets the clip finish, and the ground flag
        // picks where it goes.
        add(played, "Idle", {cond("IsGround", true)}, true);
        add(played, "Air", {cond("IsGround", false)}, true);
    }
    return c;
}

}  // namespace

const engine::AnimatorControllerPtr& Controller() {
    // A function-local static is built on the first call, and later callers get the same
    // controller, so a change to it would reach every user.
    static const engine::AnimatorControllerPtr controller = BuildController();
    return controller;
}

}  // namespace gameplay::figure
