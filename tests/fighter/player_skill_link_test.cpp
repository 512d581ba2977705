// The fighter's side of skills, through a stand-in for the skill slots.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "fighter/player_skill_link.h"
#include "fighter/player_utils.h"
#include "tests/fighter/fighter_fixture.h"

namespace {

using fighter_test::FighterTest;
using gameplay::Player;

// Sits on the fighter's own object, where playerSkill() finds it through the interface. The test
// sets the flags by hand, and the counters record what the fighter asks of its slots. EndSkill
// clears using_, so actions held back by the skill open up again.
class FakeSlots final : public engine::Component, public gameplay::IPlayerSkill {
  public:
    bool using_ = false, self_ = false;
    int cooldownStarts = 0, ends = 0;
    bool isUsing() const override { return using_; }
    bool isUsingSelfSkill() const override { return using_ && self_; }
    void StartCooldown() override { ++cooldownStarts; }
    void EndSkill() override {
        ++ends;
        using_ = false;
    }
};

TEST_F(FighterTest, SkillsGateActionsAndSelfSkillsMakeImmune) {
    Player& p = Fighter({0.f, 5.f, 0.f});
    auto& slots = p.gameObject().AddComponent<FakeSlots>();
    eng().RunFrames(2);
    EXPECT_EQ(slots.cooldownStarts, 1);  // restarted when play begins

    int uses = 0;
    gameplay::PlayerEvent::UseSkill.Subscribe([&] { ++uses; });
    // Set before SkillStart, because the fighter's answers depend on what the slots report.
    slots.using_ = true;
    p.SkillStart();
    EXPECT_EQ(uses, 1);
    EXPECT_FALSE(p.rb().useGravity());
    EXPECT_FALSE(p.IsAttackable());
    EXPECT_FALSE(p.StartAiming());

    slots.self_ = true;
    // A self skill refuses the hit outright and keeps running.
    EXPECT_FLOAT_EQ(p.GotDamage({1.f, 0.f, 0.f}, 20.f, 5.f, false), 0.f);
    EXPECT_TRUE(slots.using_);

    slots.self_ = false;
    // IsAttackable was false during this skill too, yet a direct GotDamage still lands in full. It
    // ends the skill first, which also gives gravity back.
    EXPECT_FLOAT_EQ(p.GotDamage({1.f, 0.f, 0.f}, 20.f, 5.f, false), 20.f);
    EXPECT_EQ(slots.ends, 1);  // any other skill ends and the hit lands
    EXPECT_TRUE(p.rb().useGravity());

    p.GodMode(1.f);
    // Starting god mode restarts the skill cooldown within the call; no frame is needed.
    EXPECT_EQ(slots.cooldownStarts, 2);
}

// The fighter must not hold on to its first answer, whether that was null or slots since
// destroyed.
TEST_F(FighterTest, SkillSlotsAddedLateOrReplacedAreTheOnesAsked) {
    Player& p = Fighter({0.f, 5.f, 0.f});
    eng().RunFrames(2);
    EXPECT_EQ(p.playerSkill(), nullptr);
    EXPECT_TRUE(p.IsAttackable());
    auto& first = p.gameObject().AddComponent<FakeSlots>();
    first.using_ = true;
    EXPECT_EQ(p.playerSkill(), &first) << "slots added after the fighter was first asked";
    EXPECT_FALSE(p.IsAttackable());
    // Replaced: the old slots answer until they are gone at the end of the frame.
    p.world().Destroy(first);
    // Both components exist until the step below completes the destruction.
    auto& second = p.gameObject().AddComponent<FakeSlots>();
    eng().Step();
    EXPECT_EQ(p.playerSkill(), &second);
    EXPECT_TRUE(p.IsAttackable()) << "the destroyed slots' skill no longer holds the fighter";
    p.world().Destroy(second);
    eng().Step();
    EXPECT_EQ(p.playerSkill(), nullptr);
}

// Fighter a keeps the default ID 0. Deactivating b hides it from the search although its ID is
// unchanged.
TEST_F(FighterTest, FindActivePlayerByIdSkipsInactiveAndUnknown) {
    Player& a = Fighter({0.f, 5.f, 0.f}, "a");
    Player& b = Fighter({3.f, 5.f, 0.f}, "b");
    b.SetPlayerID(2);
    EXPECT_EQ(gameplay::PlayerUtils::FindActivePlayer(0), &a);
    EXPECT_EQ(gameplay::PlayerUtils::FindActivePlayer(2), &b);
    EXPECT_EQ(gameplay::PlayerUtils::FindActivePlayer(5), nullptr);
    b.gameObject().SetActive(false);
    EXPECT_EQ(gameplay::PlayerUtils::FindActivePlayer(2), nullptr);
}

}  // namespace
