// Skill slots on a fighter: records, cooldowns, targets, interruption, god mode, and every
// shipped skill fired once in the loop.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "progression/skill_manager.h"
#include "skills/skill_clip.h"
#include "tests/skills/skill_fixture.h"
#include "tests/support/log_capture.h"

namespace skill_test {
using namespace skill;
namespace {

using gameplay::Player;

// Follows a skill slot from being filled to its cooldown. UseSkill starts a clip, the clip
// releases the skill object at its fire time, and the end of the clip frees the slot and starts
// the timer; a hit taken on the way cuts this short. The tests run the engine by the clip's own
// timings and read the slots between the steps. The last test sends each skill of the catalogue
// down the same path against a real opponent.
TEST_F(BattleSkillTest, SetSlotCreatesRecordsUpToTheIndex) {
    Ground();
    Player& p = Fighter({0.f, 0.1f, 0.f});
    PlayerSkill& slots = Slots(p);
    // Filling index 2 first makes three records, and those at 0 and 1 stay empty with neither
    // skill nor timer.
    slots.SetSlot(2, Template(), 3);
    ASSERT_EQ(slots.slotCount(), 3);
    EXPECT_EQ(slots.GetSkill(0), nullptr);
    EXPECT_EQ(slots.GetCooldown(1), nullptr);
    ASSERT_NE(slots.GetSkill(2), nullptr);
    ASSERT_NE(slots.GetCooldown(2), nullptr);
    EXPECT_FLOAT_EQ(slots.slot(2)->cooldownTime, gameplay::SkillManager::CooldownByLevel(3, 2.f));
    // An index just outside either end, -1 or 3 with three slots, gives null.
    EXPECT_EQ(slots.GetSkill(-1), nullptr);
    EXPECT_EQ(slots.GetSkill(3), nullptr);

    gameplay::Cooldown* timer = slots.GetCooldown(2);
    slots.SetSlot(2, Template(), 5);
    // Code that holds a pointer to the timer can keep it when the slot's skill or level changes.
    EXPECT_EQ(slots.GetCooldown(2), timer) << "setting a slot again reuses its timer";
    slots.StartCooldown();  // empty records are skipped
    EXPECT_TRUE(timer->isCoolingDown());
}

TEST_F(BattleSkillTest, UseSkillRefusals) {
    PlayerSkill& slots = LoneCaster(0).slots;
    {
        // The inner scope limits the capture to the one call whose message is checked.
        testsupport::LogCapture log;
        EXPECT_FALSE(slots.UseSkill(4));
        EXPECT_TRUE(log.Contains("no skill slot 4"));
    }
    slots.GetCooldown(0)->StartCooldown(5.f);
    EXPECT_FALSE(slots.UseSkill(0)) << "cooling down";
    EXPECT_FALSE(slots.isUsing());
    slots.GetCooldown(0)->FinishCooldown();
    EXPECT_TRUE(slots.UseSkill(0)) << "a finished timer makes the slot usable at once";
    EXPECT_TRUE(slots.isUsing());
    // The timer is finished by now, so only the running skill can cause this refusal.
    EXPECT_FALSE(slots.UseSkill(0)) << "a skill already in use";
}

TEST_F(BattleSkillTest, ClipReleasesTheSkillThenEndsAndCoolsDown) {
    PlayerSkill& slots = LoneCaster(1).slots;
    ASSERT_TRUE(slots.UseSkill(1));
    const SkillClipTiming timing = ClipTiming("skill_throw");
    EXPECT_EQ(slots.lastReleased(), nullptr);
    // The small margin carries the run just past the fire event, whatever the frame length rounds
    // to.
    eng().RunSeconds(timing.fireTime + 0.05f);
    ASSERT_NE(slots.lastReleased(), nullptr) << "released at the fire event";
    EXPECT_TRUE(slots.isUsing());
    // Together with the first run this reaches endTime + 0.1 s, because the fire time cancels out.
    eng().RunSeconds(timing.endTime - timing.fireTime + 0.05f);
    EXPECT_FALSE(slots.isUsing());
    EXPECT_TRUE(slots.GetCooldown(1)->isCoolingDown());
}

TEST_F(BattleSkillTest, InterruptedSkillStillStartsItsCooldown) {
    auto [p, slots] = LoneCaster(0);
    ASSERT_TRUE(slots.UseSkill(0));
    // No engine time has passed since UseSkill, so the hit lands before the fire event. A result
    // above zero means that the damage was taken.
    EXPECT_GT(p.GotDamage({1.f, 0.f, 0.f}, 5.f, 1.f, false), 0.f);
    EXPECT_FALSE(slots.isUsing());
    EXPECT_TRUE(slots.GetCooldown(0)->isCoolingDown());
    eng().RunSeconds(0.6f);
    EXPECT_EQ(slots.lastReleased(), nullptr) << "an interrupted clip releases nothing";
}

TEST_F(BattleSkillTest, SelfSkillImmunityLastsOnlyWhileInUse) {
    auto [p, slots] = LoneCaster(0, Template([](auto& t) {
                                     t.skillType = gameplay::SkillType::Self;
                                     t.skillAnimation = "skill_throw";
                                     // This keeps the aura alive after the clip, so the test can
                                     // tell which of the two gives the immunity.
                                     t.lifeTime = 5.f;  // the aura outlives the clip
                                 }));
    ASSERT_TRUE(slots.UseSkill(0));
    EXPECT_EQ(p.GotDamage({1.f, 0.f, 0.f}, 5.f, 1.f, false), 0.f) << "immune while in use";
    EXPECT_TRUE(slots.isUsing());
    eng().RunSeconds(ClipTiming("skill_throw").endTime + 0.1f);
    ASSERT_FALSE(slots.isUsing());
    ASSERT_NE(slots.lastReleased(), nullptr) << "the aura is still there";
    EXPECT_GT(p.GotDamage({1.f, 0.f, 0.f}, 5.f, 1.f, false), 0.f) << "hittable once the clip ends";
}

TEST_F(BattleSkillTest, GodModeCooldownsAreShort) {
    auto [p, slots] = LoneCaster(0, Template(), false);
    // Set before the cooldown starts, so that the timer begins with the short length.
    p.state().isGod = true;
    slots.StartCooldown();
    eng().RunSeconds(0.2f);
    EXPECT_FALSE(slots.GetCooldown(0)->isCoolingDown());
    ASSERT_TRUE(slots.UseSkill(0));
    eng().RunSeconds(ClipTiming("skill_throw").endTime + 0.05f);
    ASSERT_FALSE(slots.isUsing());
    // Still running about 0.05 s after the clip's end and over 0.2 s later, which brackets the
    // short cooldown from both sides.
    EXPECT_TRUE(slots.GetCooldown(0)->isCoolingDown());
    eng().RunSeconds(0.2f);
    EXPECT_FALSE(slots.GetCooldown(0)->isCoolingDown());
}

TEST_F(BattleSkillTest, ClosedSkillTurnsTowardTheNearestOpponent) {
    Ground(12.f);
    Player& p = Fighter({0.f, 0.1f, 0.f}, "caster");
    // The two opponents stand on opposite sides, so the sign of x alone tells which one was
    // chosen.
    Fighter({-3.f, 0.1f, 0.f}, "near");
    Fighter({8.f, 0.1f, 0.f}, "far");
    PlayerSkill& slots = Slots(p);
    slots.SetSlot(0, Template([](auto& t) { t.skillType = gameplay::SkillType::Closed; }), 1);
    Settle(p);
    Ready(slots);
    ASSERT_TRUE(slots.UseSkill(0));
    // No frame runs after UseSkill, so target, direction and turn must all be settled inside that
    // call.
    ASSERT_NE(slots.target(), nullptr);
    EXPECT_EQ(slots.target()->gameObject().name(), "near");
    EXPECT_LT(slots.firedDir().x, -0.9f);
    EXPECT_LT(p.transform().forward().x, 0.f) << "turned to face it";
}

// Every shipped skill, fired by an owner at an opponent a few units away (the uppercut is a
// close-range blow: its foe stands right in front).
class ShippedSkillTest : public BattleSkillTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedSkillTest, FiresInTheLoopAndLandsAHit) {
    const int id = GetParam();
    gameplay::SkillTemplatePtr data = gameplay::SkillManager::GetSkillByID(id);
    ASSERT_NE(data, nullptr);
    Ground(14.f);
    // The gap is split evenly around the origin: 3 puts the fighters at -1.5 and 1.5, and 1.2 puts
    // them at -0.6 and 0.6.
    const float gap = id == 1011 ? 1.2f : 3.f;
    Player& caster = Fighter({-gap * 0.5f, 0.1f, 0.f}, "caster");
    Player& foe = Fighter({gap * 0.5f, 0.1f, 0.f}, "foe");
    PlayerSkill& slots = Slots(caster);
    slots.SetSlot(0, data, 1);
    Settle(caster);
    Settle(foe);
    Ready(slots);
    bool fired = false;
    slots.onSkillFired.Subscribe(
        [&](gameplay::Player*, int32_t skillId) { fired = skillId == id; });
    ASSERT_TRUE(slots.UseSkill(0));
    // Stops at the first damage, since the time to reach the foe differs from skill to skill.
    const bool hit = Until([&] { return foe.state().total_damageTaken > 0.f; }, 240);
    EXPECT_TRUE(fired);
    EXPECT_TRUE(hit) << "skill " << id << " never reached a foe " << gap << " units ahead";
    EXPECT_EQ(caster.state().total_damageTaken, 0.f);
    // The handler refers to a local variable, so it must be gone before the test returns.
    slots.onSkillFired.Clear();
}

// The end of the range is left out, so the ids run from 1001 to 1014.
INSTANTIATE_TEST_SUITE_P(Catalogue, ShippedSkillTest, ::testing::Range(1001, 1015),
                         [](const auto& info) { return "skill_" + std::to_string(info.param); });

}  // namespace
}  // namespace skill_test
