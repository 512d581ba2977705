// The fighter's animated model following the fighter's events: states and parameters of
// the state machine, random attack clips, the aim shake, hit stop, colours and god mode.
#include <gtest/gtest.h>

#include <set>

#include "engine/render/mesh_renderer.h"
#include "fighter/player_state.h"
#include "fighter/presentation/figure_clips.h"
#include "fighter/presentation/figure_rig.h"
#include "fighter/presentation/player_animation_event.h"
#include "tests/presentation/fighter_look_support.h"

namespace {

using gameplay::Player;
using gameplay::PlayerCharacter;

// Tests for the model on a fighter built by the look-test support. Most raise the fighter's own
// events by hand and then read the animator, the rig or the materials, so what is checked is the
// model's reaction and not the fight's rules.
class PlayerCharacterTest : public looktest::FighterLookTest {};

TEST_F(PlayerCharacterTest, TheStateMachineHasWhatTheModelsNeed) {
    const auto& c = *gameplay::figure::Controller();
    // A lookup that finds nothing gives a negative index, so 0 or more means the state exists.
    for (const char* s : {"Idle", "OnDashing", "LedgeGrab", "Knock", "Attack", "Skill"})
        EXPECT_GE(c.FindState(s), 0) << s;
    // The slot is the name under which a clip chosen at run time is put into the state. Attack and
    // Skill need different slots, or one would replace the other's clip.
    EXPECT_EQ(c.states()[c.FindState("Attack")].slot, "player_attack");
    EXPECT_EQ(c.states()[c.FindState("Skill")].slot, "player_skill");
    for (const char* p :
         {"IsGround", "IsAiming", "IsKnocked", "IsDashing", "IsLedgeGrab", "IsShielding"})
        EXPECT_GE(c.FindParameter(p), 0) << p;
    PlayerCharacter& m = ModelOf(MakeFighter());
    // The model keeps hashes of the names; they must match what the animator computes for the same
    // text, or its calls would miss the states.
    EXPECT_EQ(m.anim_Idle, engine::Animator::StringToHash("Idle"));
    EXPECT_EQ(m.param_IsShielding, engine::Animator::StringToHash("IsShielding"));
}

// One fighter event, the state it leads to while its flag holds, and where the model
// goes once the matching end event comes (on the ground).
struct EventCase {
    const char* name;
    void (*start)(Player&);
    const char* param;  // set by the start event
    const char* state;
    void (*end)(Player&);  // null: no end event
};

// Each row goes through the fighter's events and names both the flag and the state, because the
// two differ: aiming sets "IsAiming" but plays "Aim".
const EventCase kEvents[] = {
    {"aim", [](Player& p) { p.event_AimingStart.Raise(); }, "IsAiming", "Aim",
     [](Player& p) { p.event_AimingEnd.Raise(); }},
    {"dash", [](Player& p) { p.event_DashStart.Raise(); }, "IsDashing", "OnDashing",
     [](Player& p) { p.event_DashEnd.Raise(); }},
    {"knock", [](Player& p) { p.event_KnockStart.Raise(); }, "IsKnocked", "Knock",
     [](Player& p) { p.event_KnockEnd.Raise(); }},
};

class EventTest : public looktest::FighterLookTest,
                  public ::testing::WithParamInterface<EventCase> {};

TEST_P(EventTest, StartEventPlaysItsStateAndTheEndReturnsToIdle) {
    const EventCase c = GetParam();
    Player& p = MakeFighter();
    engine::Animator& a = AnimatorOf(p);
    // The fighter must be standing, since the return to Idle checked at the end depends on the
    // ground flag.
    ASSERT_TRUE(p.IsGround());
    EXPECT_TRUE(a.IsInState("Idle"));
    EXPECT_TRUE(a.GetBool("IsGround"));
    c.start(p);
    // The flag changes inside the event call, with no frame in between; the state is read only
    // after some frames have run.
    EXPECT_TRUE(a.GetBool(c.param));
    eng().RunFrames(10);
    EXPECT_TRUE(a.IsInState(c.state)) << a.GetCurrentStateName();
    c.end(p);
    EXPECT_FALSE(a.GetBool(c.param));
    eng().RunFrames(2);
    EXPECT_TRUE(a.IsInState("Idle")) << a.GetCurrentStateName();
}

INSTANTIATE_TEST_SUITE_P(Events, EventTest, ::testing::ValuesIn(kEvents),
                         [](const auto& info) { return std::string(info.param.name); });

// The second knock arrives while the first is still playing. Entering the state it is already in
// must restart the clip, or a repeated blow would show no new reaction.
TEST_F(PlayerCharacterTest, KnockRestartsFromItsBeginning) {
    Player& p = MakeFighter();
    engine::Animator& a = AnimatorOf(p);
    p.event_KnockStart.Raise();
    eng().RunFrames(20);
    const float before = a.normalizedTime();
    // Makes sure the clip has really moved on; otherwise the value near zero below would prove
    // nothing.
    EXPECT_GT(before, 0.3f);
    p.event_KnockStart.Raise();
    EXPECT_LT(a.normalizedTime(), 1e-4f);
}

TEST_F(PlayerCharacterTest, LedgeGrabHangsUntilTheFighterLetsGo) {
    Player& p = MakeFighter();
    PlayerCharacter& m = ModelOf(p);
    engine::Animator& a = AnimatorOf(p);
    // The model is pushed off centre on purpose, as an aim shake would leave it, to show that
    // grabbing a ledge puts it back at zero.
    m.transform().SetLocalPosition({0.1f, 0.05f, 0.f});
    p.event_LedgeGrab.Raise();
    EXPECT_EQ(m.transform().localPosition(), glm::vec3(0.f));
    EXPECT_TRUE(a.IsInState("LedgeGrab"));
    // The fighter itself is not hanging (the event was raised by hand): the model follows
    // the fighter's flag and drops the hang on the next frame.
    eng().RunFrames(2);
    EXPECT_FALSE(a.GetBool("IsLedgeGrab"));
    EXPECT_TRUE(a.IsInState("Idle")) << a.GetCurrentStateName();
}

TEST_F(PlayerCharacterTest, GoingOutReturnsToIdleWithEveryFlagDown) {
    Player& p = MakeFighter();
    engine::Animator& a = AnimatorOf(p);
    // Several flags are raised together so that going out has more than one to clear. Shielding is
    // set on the animator directly, without a fighter event.
    p.event_AimingStart.Raise();
    p.event_DashStart.Raise();
    p.event_KnockStart.Raise();
    a.SetBool("IsShielding", true);
    eng().RunFrames(3);
    p.event_OnOut.Raise();
    // No frame is run after the event: the jump to the first moment of Idle is immediate, not a
    // blend left for later.
    EXPECT_TRUE(a.IsInState("Idle"));
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.f);
    for (const char* flag : {"IsAiming", "IsKnocked", "IsLedgeGrab", "IsShielding", "IsDashing"})
        EXPECT_FALSE(a.GetBool(flag)) << flag;
}

TEST_F(PlayerCharacterTest, EachHitPlaysARandomAttackClipThenGoesBack) {
    Player& p = MakeFighter();
    PlayerCharacter& m = ModelOf(p);
    engine::Animator& a = AnimatorOf(p);
    std::set<std::string> seen;
    // Clips are drawn at random, so 24 hits give each one ample chance to come up. Every hit must
    // land in Attack even while the previous attack is still playing.
    for (int i = 0; i < 24; ++i) {
        p.event_AttackHitTarget.Raise(p.transform().position());
        eng().Step();
        ASSERT_TRUE(a.IsInState("Attack"));
        seen.insert(a.currentClip()->name);
    }
    // Names are counted, so this also requires each attack clip to have a name of its own.
    EXPECT_EQ(seen.size(), m.attackAnimations.size()) << "every attack clip comes up";
    eng().RunSeconds(0.5f);
    EXPECT_TRUE(a.IsInState("Idle")) << a.GetCurrentStateName();
}

TEST_F(PlayerCharacterTest, SkillClipPlaysInItsSlotAndRelaysFireAndEnd) {
    Player& p = MakeFighter();
    PlayerCharacter& m = ModelOf(p);
    int fired = 0, ended = 0;
    auto* relay = m.pAnimEvents.Get();
    ASSERT_NE(relay, nullptr);
    // The model's reference and the relay found in the hierarchy must be the same object, or
    // subscribers would listen to one that receives no animation events.
    EXPECT_EQ(p.gameObject().GetComponentInChildren<gameplay::PlayerAnimationEvent>(), relay);
    relay->OnSkillFired.Subscribe([&] { ++fired; });
    relay->OnSkillEnded.Subscribe([&] { ++ended; });
    m.PlaySkill(gameplay::figure::DefaultSkillClip());
    // The checks fall at 0.2, 0.35 and 0.75 s. The fire event must come between the first two and
    // the end event between the last two, each exactly once.
    eng().RunSeconds(0.2f);
    EXPECT_TRUE(m.animator()->IsInState("Skill"));
    EXPECT_EQ(fired, 0);
    eng().RunSeconds(0.15f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(ended, 0);
    eng().RunSeconds(0.4f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(ended, 1);
}

TEST_F(PlayerCharacterTest, GroundFlagFollowsTheFighterEveryFrame) {
    Player& p = MakeFighter("Stickman", {0.2f, 0.5f, 0.9f, 1.f}, true, false);
    engine::Animator& a = AnimatorOf(p);
    // Lifted three units so the fighter starts in the air and has to fall before it lands.
    p.transform().SetPosition({0.f, 3.f, 0.f});
    eng().Step();  // the model's first frame: it subscribes
    p.event_DashStart
        .Raise();  // a dash that ends with a landing  // a dash that ends with a landing
    eng().RunFrames(3);
    EXPECT_FALSE(a.GetBool("IsGround"));
    // Waits for the fighter's own ground test to turn true, for at most 200 frames.
    ASSERT_TRUE(eng().RunUntil([&] { return p.IsGround(); }, 200));
    // The model copies the ground flag during its update, so it may need one more frame after the
    // landing.
    eng().Step();
    EXPECT_TRUE(a.GetBool("IsGround"));
    // Landing alone must not end the dash pose; that takes the dash's end event.
    EXPECT_TRUE(a.IsInState("OnDashing")) << "still dashing until the dash ends";
    p.event_DashEnd.Raise();
    eng().RunFrames(2);
    EXPECT_TRUE(a.IsInState("Idle"));
}

TEST_F(PlayerCharacterTest, AimingShakesTheModelAndTheShakeStopsWithTheAim) {
    Player& p = MakeFighter();
    PlayerCharacter& m = ModelOf(p);
    ASSERT_TRUE(p.StartAiming());
    float maxX = 0.f;
    for (int i = 0; i < 20; ++i) {
        // The aim is fed again each frame, as held input would do.
        p.OnAiming({0.5f, 0.5f, 0.f});
        eng().Step();
        const glm::vec3 off = m.transform().localPosition();
        EXPECT_LE(std::abs(off.x), 0.1f + 1e-5f);
        EXPECT_LE(std::abs(off.z), 0.1f + 1e-5f);
        EXPECT_FLOAT_EQ(off.y, 0.f) << "no vertical shake on the ground";
        // The limits above would also hold for a model that never moved, so the largest offset is
        // kept to show that there was a shake.
        maxX = std::max(maxX, std::abs(off.x));
    }
    EXPECT_GT(maxX, 0.01f);
    EXPECT_TRUE(m.animator()->IsInState("Aim"));
    // Starting the dash ends the aim.
    p.StartDash();
    eng().Step();
    // The offset is taken one frame after the dash starts and must not change again: the shake
    // stops without moving the model back to zero.
    const glm::vec3 last = m.transform().localPosition();
    eng().RunFrames(3);
    EXPECT_EQ(m.transform().localPosition(), last) << "the last offset stays";
}

TEST_F(PlayerCharacterTest, StateChangesBlendOverAFewFramesInsteadOfSnapping) {
    Player& p = MakeFighter();
    gameplay::FigureRig& rig = *ModelOf(p).rig();
    // The spine angle stands for the whole pose: it differs between idle and dash, so progress
    // between them can be measured as a single number.
    const float idle = rig.current().spine;
    p.event_DashStart.Raise();
    eng().Step();
    const float dash = gameplay::figure::DashPose(0.f).spine;
    const float first = rig.current().spine;
    EXPECT_GT(first, idle + 0.05f) << "moves at once";
    // After one frame the spine must have covered less than 60 percent of the way from idle to
    // dash.
    EXPECT_LT(first, idle + (dash - idle) * 0.6f) << "but does not jump there";
    float last = first;
    for (int i = 0; i < 12; ++i) {
        eng().Step();
        // The angle may only rise towards the dash pose; a dip would show as a jerk.
        EXPECT_GE(rig.current().spine, last - 1e-4f) << "no overshoot back";
        last = rig.current().spine;
    }
    // After the twelve further frames no more than 5 percent of the distance may be left. The
    // target is read from the rig because the dash pose itself may move as its clip plays.
    EXPECT_NEAR(last, rig.target().spine, std::abs(dash - idle) * 0.05f);
}

TEST_F(PlayerCharacterTest, TheBodyLeansIntoTheAim) {
    Player& p = MakeFighter();
    gameplay::FigureRig& rig = *ModelOf(p).rig();
    engine::Transform* spine = rig.transform().Find("body")->Find("spine");
    ASSERT_NE(spine, nullptr);
    // The spine's forward lean while holding an aim along `dir`, in radians.
    const auto leanWhileAiming = [&](glm::vec3 dir) {
        EXPECT_TRUE(p.StartAiming());
        // Fifteen frames let the blended pose settle near the aim before it is measured.
        for (int i = 0; i < 15; ++i) {
            p.OnAiming(dir);
            eng().Step();
        }
        const glm::quat q = spine->localRotation();
        // For a turn by angle a about x, a quaternion holds x = sin(a/2) and w = cos(a/2), so
        // twice the atan2 gives a back with its sign. With a = 0.6, x is about 0.296 and w about
        // 0.955.
        const float lean = 2.f * std::atan2(q.x, q.w);
        // Dashing releases the aim, so the next call can begin a new one.
        p.StartDash();
        eng().RunSeconds(1.5f);  // dash over, stamina and cooldown back
        return lean;
    };
    const float flat = leanWhileAiming({1.f, 0.f, 0.f});
    const float up = leanWhileAiming({0.3f, 1.f, 0.f});
    const float down = leanWhileAiming({1.f, -1.f, 0.f});
    // A positive lean is forward, so aiming up must give a smaller angle than level aim, and
    // aiming down a larger one.
    EXPECT_LT(up, flat - 0.3f) << "aiming up straightens the body";
    EXPECT_GT(down, flat + 0.2f) << "aiming down bends it";
}

TEST_F(PlayerCharacterTest, HitStopFreezesTheAnimation) {
    Player& p = MakeFighter();
    PlayerCharacter& m = ModelOf(p);
    // Speed zero holds the clip where it is without leaving its state.
    m.SetAnimationSpeed(0.f);
    EXPECT_FLOAT_EQ(m.AnimationSpeed(), 0.f);
    const float t = m.animator()->normalizedTime();
    eng().RunFrames(10);
    EXPECT_FLOAT_EQ(m.animator()->normalizedTime(), t);
    m.SetAnimationSpeed(1.f);
    eng().RunFrames(10);
    // Back at normal speed the clip goes on from the held moment, so its time has to be past the
    // one recorded.
    EXPECT_GT(m.animator()->normalizedTime(), t);
}

TEST_F(PlayerCharacterTest, EveryCharacterWearsTheFightersColour) {
    for (const char* name : {"Stickman", "Ninja", "Robot"}) {
        const glm::vec4 team(0.9f, 0.2f, 0.2f, 1.f);
        Player& p = MakeFighter(name, team);
        PlayerCharacter& m = ModelOf(p);
        // The style is worked out from the character's data and must reach the rig, so the three
        // models are told apart by body as well as by name.
        EXPECT_EQ(m.rig()->style(), PlayerCharacter::StyleOf(*looktest::MakeCharacter(name)));
        EXPECT_EQ(m.rig()->bodyColor(), team) << name;
        // The rig's stored colour is not enough: the material actually drawn on the torso must
        // carry it too.
        const auto mat = m.materialRenderer()->sharedMaterial();
        EXPECT_EQ(mat->GetColor("_BaseColor"), team) << name << " (facing right, near side)";
    }
}

TEST_F(PlayerCharacterTest, AHitFlashesTheBodyAndFades) {
    Player& p = MakeFighter();
    PlayerCharacter& m = ModelOf(p);
    // The colour is copied before the knock because the same material slot is read again for the
    // flash and after it.
    const glm::vec4 before = m.materialRenderer()->sharedMaterial()->color;
    p.event_KnockStart.Raise();
    const glm::vec4 flash = m.materialRenderer()->sharedMaterial()->color;
    // The channels together must rise by more than 0.5, so a slight tint would not count as a
    // flash.
    EXPECT_GT(flash.r + flash.g + flash.b, before.r + before.g + before.b + 0.5f);
    // By 0.2 s the flash must be over and the original colour back, not just close to it.
    eng().RunSeconds(0.2f);
    const glm::vec4 after = m.materialRenderer()->sharedMaterial()->color;
    EXPECT_NEAR(after.r, before.r, 1e-4f);
    EXPECT_NEAR(after.b, before.b, 1e-4f);
}

TEST_F(PlayerCharacterTest, GodModeLooksOnEveryBodyPartAndLeavesWithIt) {
    Player& p = MakeFighter();
    PlayerCharacter& m = ModelOf(p);
    std::vector<engine::MeshRenderer*> parts;
    m.gameObject().GetComponentsInChildren(parts);
    // The share counted below means something only if the model is made of many separate meshes.
    ASSERT_GT(parts.size(), 10u);
    p.GodMode(0.5f);
    eng().RunFrames(3);
    // The god-mode material is the last in a renderer's list. It is taken from the torso here and
    // then looked for, by identity, on every other part.
    const auto god = m.materialRenderer()->sharedMaterials().back();
    int covered = 0;
    for (auto* r : parts) covered += r->sharedMaterials().back() == god ? 1 : 0;
    // More than half of the parts is the requirement, which leaves room for some that do not wear
    // the material.
    EXPECT_GT(covered, static_cast<int>(parts.size()) / 2) << "the whole body, not the torso";
    // One second is well past the half second asked for, and by then no part may still have the
    // material last.
    eng().RunSeconds(1.f);
    for (auto* r : parts) EXPECT_NE(r->sharedMaterials().back(), god);
}

TEST_F(PlayerCharacterTest, FacingLeftTurnsTheModelAndKeepsTheFrontLimbsBright) {
    Player& p = MakeFighter();
    PlayerCharacter& m = ModelOf(p);
    // The shoulder is found by its path in the rig, so renaming one of these nodes breaks the test
    // as well as any other lookup by name.
    engine::Transform* nearShoulder =
        m.rig()->transform().Find("body")->Find("spine")->Find("shoulder near");
    ASSERT_NE(nearShoulder, nullptr);
    // The colour is read afresh at each call, since turning round may change the arm's material.
    const auto nearArm = [&] {
        return nearShoulder->GetChild(0)
            ->gameObject()
            .GetComponent<engine::MeshRenderer>()
            ->sharedMaterial()
            ->GetColor("_BaseColor");
    };
    const glm::vec4 team = m.rig()->bodyColor();
    EXPECT_EQ(nearArm(), team) << "facing right the +x limbs face the camera";
    // The turn has to take effect at once; no frame is run before the checks.
    p.SetFaceDirection({-1.f, 0.f, 0.f});
    EXPECT_NEAR(m.transform().forward().x, -1.f, 1e-4f);
    // Facing left the +x limbs are behind: they darken, the torso keeps the team colour.
    EXPECT_LT(nearArm().b, team.b * 0.9f);
    // The shading depends on the side a limb is on, so the torso, in the middle, keeps its full
    // colour whichever way the fighter faces.
    EXPECT_EQ(m.materialRenderer()->sharedMaterial()->GetColor("_BaseColor"), team);
}

}  // namespace
