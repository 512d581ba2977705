// Released skill objects through the real loop and Bullet: damage by level, owner safety,
// projectiles against walls, multi-hit timing, delayed activation, ownerless skills.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/time.h"
#include "fighter/player_event.h"
#include "skills/bomb.h"
#include "skills/skill_move_player.h"
#include "skills/skill_trigger.h"
#include "tests/skills/skill_fixture.h"

namespace skill_test {
using namespace skill;
namespace {

using gameplay::Player;

// Releases skill objects straight into the world, without slots or clips, and lets the real loop
// move and collide them. Recording dummies keep the damage and direction of each hit, while
// fighters add up what they took in their state. Most scenes place their bodies first, run a few
// frames, and only then release the skill, so that it meets bodies already in the simulation.
// Where a skill may remove itself, a handle is checked before its reference is used again.
struct LevelCase {
    int level;
    float base;
    float ownerAttack;
    float expected;
};

// The fixture already brings the test base class, so only the parameter interface is added to it.
class SkillLevelTest : public BattleSkillTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(SkillLevelTest, DamageScalesWithLevelAndAddsTheOwnersAttack) {
    const LevelCase c = GetParam();
    Ground();
    // The owner stands 7 units from the dummy, well clear of the skill, and serves only to lend
    // its attack value.
    Player& owner =
        Fighter({-5.f, 0.1f, 0.f}, "owner", {c.ownerAttack, 0.f, 0.f, 100.f, 0.f, 0.5f});
    RecordingDummy& dummy = Dummy({2.f, 0.f, 0.f});
    eng().RunFrames(2);
    Release(Template([&](auto& t) { t.damagePoint = c.base; }), {2.f, 0.8f, 0.f}, &owner, c.level);
    // At least one hit must be recorded before the first one is read below.
    ASSERT_TRUE(Until([&] { return !dummy.hits.empty(); }, 30));
    EXPECT_FLOAT_EQ(dummy.hits[0].damage, c.expected);
}

// At level 1, base 10 and attack 10 give 20, and without the attack 10 is left. Level 11 gives 70
// from the same base and attack, so the ten extra levels are worth 50.
INSTANTIATE_TEST_SUITE_P(Examples, SkillLevelTest,
                         ::testing::Values(LevelCase{1, 10.f, 10.f, 20.f},
                                           LevelCase{11, 10.f, 10.f, 70.f},
                                           LevelCase{1, 10.f, 0.f, 10.f}));

TEST_F(BattleSkillTest, NeverHurtsItsOwnerAndStaysReady) {
    Ground();
    Player& owner = Fighter({0.f, 0.1f, 0.f}, "owner");
    Settle(owner);
    int hits = 0;
    gameplay::PlayerEvent::AttackHit.Subscribe([&](float, bool) { ++hits; });
    // Released at the owner's own centre, so the two overlap from the start.
    Skill& s = Release(Template(), owner.center(), &owner);
    eng().RunFrames(20);
    EXPECT_EQ(owner.state().total_damageTaken, 0.f);
    EXPECT_EQ(hits, 0);
    // Touching the owner does not use up the single hit, so the skill can still strike someone
    // else.
    EXPECT_FALSE(s.isSkillEnded());
    EXPECT_TRUE(s.damagable());
}

TEST_F(BattleSkillTest, SingleHitProjectileEndsAtAWallUnlessItPassesThrough) {
    for (bool thru : {false, true}) {
        SCOPED_TRACE(thru ? "through objects" : "solid");
        // Each pass starts the engine anew, so the wall and skill of the first pass cannot disturb
        // the second.
        StartEngine();
        Box("wall", {3.f, 2.f, 0.f}, {0.5f, 6.f, 4.f}, Player::layer_ground);
        eng().RunFrames(1);
        Skill& s = Release(Template([&](auto& t) {
                               t.speed = 10.f;
                               t.colliderRadius = 0.3f;
                               t.thruObjects = thru;
                               t.impactParticle = "eff_fire_hit";
                           }),
                           {0.f, 2.f, 0.f}, nullptr);
        // The handle tells whether the skill still exists, which the plain reference cannot.
        engine::Handle<Skill> handle(&s);
        // At speed 10 a free flight covers about 10 x 0.6 = 6 units. That is well past the wall at
        // x = 3, and it leaves room for the check at 4.
        eng().RunSeconds(0.6f);
        ASSERT_TRUE(handle);
        if (thru) {
            EXPECT_FALSE(s.isSkillEnded());
            EXPECT_GT(s.transform().position().x, 4.f) << "flew on past the wall";
        } else {
            EXPECT_TRUE(s.isSkillEnded());
            EXPECT_LT(s.transform().position().x, 3.f) << "stopped at the wall";
            // The effect is looked up by the name given as the impact particle above.
            EXPECT_NE(world().Find("eff_fire_hit"), nullptr) << "impact at its own position";
        }
    }
}

TEST_F(BattleSkillTest, MultiHitAreaHitsAboutFourTimesASecondAtAQuarterSecondDelay) {
    RecordingDummy& dummy = Dummy({0.f, 0.f, 0.f});
    Player& owner = Fighter({-6.f, 0.1f, 0.f}, "owner");
    Ground();
    eng().RunFrames(2);
    Release(Template([](auto& t) {
                t.isMultipleHits = true;
                // A life of 1 s at one hit per 0.25 s makes about 4 hits. The bounds of 3 and 5
                // allow one either way for where the frames fall.
                t.multiHitDelay = 0.25f;
                t.lifeTime = 1.f;
                t.colliderRadius = 1.f;
            }),
            {0.f, 0.8f, 0.f}, &owner);
    // Runs past the skill's life, so a skill that went on hitting too long would exceed the upper
    // bound.
    eng().RunSeconds(1.5f);
    EXPECT_GE(dummy.hits.size(), 3u);
    EXPECT_LE(dummy.hits.size(), 5u);
}

TEST_F(BattleSkillTest, OwnerlessSkillLeavesTheTrainingDummyAlone) {
    RecordingDummy& dummy = Dummy({0.f, 0.f, 0.f});
    eng().RunFrames(1);
    Skill& s = Release(Template(), {0.f, 0.8f, 0.f}, nullptr);
    eng().RunFrames(20);
    EXPECT_TRUE(dummy.hits.empty());
    // The dummy was no valid target, so the overlap did not use up the hit either.
    EXPECT_FALSE(s.isSkillEnded());
}

TEST_F(BattleSkillTest, IgnoredHitStillEndsASingleHitSkill) {
    Ground();
    Player& owner = Fighter({-5.f, 0.1f, 0.f}, "owner");
    Player& victim = Fighter({2.f, 0.1f, 0.f}, "victim");
    Settle(victim);
    victim.state().isGod = true;  // ignores every hit
    // The combo is compared with its value before the release, so the test does not depend on
    // where it starts.
    int hits = 0, combo = owner.state().comboHitCount();
    gameplay::PlayerEvent::AttackHit.Subscribe([&](float, bool) { ++hits; });
    Skill& s = Release(Template(), victim.center(), &owner);
    engine::Handle<Skill> handle(&s);
    // A few frames are enough for the contact, and few enough that the ended skill is still there
    // to be asked.
    eng().RunFrames(5);
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(owner.state().comboHitCount(), combo);
    EXPECT_EQ(victim.state().total_damageTaken, 0.f);
    ASSERT_TRUE(handle);
    // Unlike a touch on the owner, contact with an opponent spends the hit even when that opponent
    // takes no damage and the owner gets no credit.
    EXPECT_TRUE(s.isSkillEnded());
}

// Pairs a rule with the direction that a hit must report under it.
struct DirectionCase {
    ImpactDirection rule;
    glm::vec3 expected;  // normalised
};

class SkillDirectionTest : public BattleSkillTest,
                           public ::testing::WithParamInterface<DirectionCase> {};

// Runs the same scene for each rule, so a different direction can only come from the rule.
TEST_P(SkillDirectionTest, ImpactDirectionRule) {
    const DirectionCase c = GetParam();
    // The dummy's origin sits 1 right and 1 below the skill: Center points down-right.
    RecordingDummy& dummy = Dummy({1.f, -0.2f, 0.f});
    // Needed because a skill without an owner leaves the dummy alone. It stands far off so that it
    // takes no part in the contact.
    Player& owner = Fighter({-8.f, 5.f, 0.f}, "owner");
    (void)owner;
    eng().RunFrames(1);
    Release(Template([&](auto& t) {
                t.impactDirection = c.rule;
                t.colliderRadius = 1.f;
            }),
            {0.f, 0.8f, 0.f}, &owner);
    ASSERT_TRUE(Until([&] { return !dummy.hits.empty(); }, 30));
    EXPECT_NEAR(dummy.hits[0].dir.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(dummy.hits[0].dir.y, c.expected.y, 1e-4f);
}

// For Center, the way from the skill at (0, 0.8) to the dummy at (1, -0.2) is (1, -1). Divided by
// its length, about 1.414, this gives 0.7071 and -0.7071. The other rules ignore where the dummy
// stands.
INSTANTIATE_TEST_SUITE_P(Rules, SkillDirectionTest,
                         ::testing::Values(DirectionCase{ImpactDirection::Facing, {1.f, 0.f, 0.f}},
                                           DirectionCase{ImpactDirection::Center,
                                                         {0.7071068f, -0.7071068f, 0.f}},
                                           DirectionCase{ImpactDirection::Up, {0.f, 1.f, 0.f}},
                                           DirectionCase{ImpactDirection::Down, {0.f, -1.f, 0.f}}));

TEST_F(BattleSkillTest, DelayedTriggerWaitsItsTimeThenHits) {
    RecordingDummy& dummy = Dummy({0.f, 0.f, 0.f});
    Player& owner = Fighter({-8.f, 5.f, 0.f}, "owner");
    eng().RunFrames(1);
    Skill& s = Release(Template([](auto& t) {
                           // The delay of 0.5 s is longer than the life of 0.3 s set below, so a
                           // hit at all shows that waiting does not use up the life.
                           t.trigger = gameplay::SkillTemplate::Trigger{"eff_ice_burst", 0.5f};
                           t.lifeTime = 0.3f;
                       }),
                       {0.f, 0.8f, 0.f}, &owner);
    auto* trigger = s.gameObject().GetComponent<SkillTrigger>();
    ASSERT_NE(trigger, nullptr);
    // Checked at 0.4 s and again at 0.7 s, on either side of the activation at 0.5 s.
    eng().RunSeconds(0.4f);
    EXPECT_TRUE(dummy.hits.empty()) << "no damage before activation";
    EXPECT_FALSE(trigger->activated());
    eng().RunSeconds(0.3f);
    EXPECT_TRUE(trigger->activated());
    // One activation gives exactly one hit, although the dummy stays inside the area.
    EXPECT_EQ(dummy.hits.size(), 1u);
    EXPECT_NE(world().Find("eff_ice_burst"), nullptr);
}

TEST_F(BattleSkillTest, WindsDownThenRemovesItselfAndItsEffect) {
    eng().RunFrames(1);
    Skill& s = Release(Template([](auto& t) {
                           t.lifeTime = 0.2f;
                           t.skillEffect = "eff_fireball";
                       }),
                       {0.f, 5.f, 0.f}, nullptr);
    engine::Handle<Skill> handle(&s);
    eng().RunFrames(2);
    // The effect is watched by its own handle, because it is a separate object that could outlive
    // the skill.
    engine::Handle<engine::GameObject> effect(s.skillEffect());
    ASSERT_TRUE(effect);
    // Past the life of 0.2 s the skill has ended but still exists, since it winds down before it
    // is removed.
    eng().RunSeconds(0.3f);
    ASSERT_TRUE(handle);
    EXPECT_TRUE(s.isSkillEnded());
    // After this the skill is gone, so only the handles may be asked.
    eng().RunSeconds(1.2f);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(effect);
}

TEST_F(BattleSkillTest, CarrierMovesItsOwnerOnTheDashingLayerUntilTheSkillEnds) {
    Ground();
    Player& owner = Fighter({0.f, 0.1f, 0.f}, "owner");
    Settle(owner);
    // Read after settling, so that any shift on landing is not counted as dash movement.
    const float x0 = owner.transform().position().x;
    Skill& s = Release(Template([](auto& t) {
                           t.skillType = gameplay::SkillType::Self;
                           t.lifeTime = 0.5f;
                           t.movePlayer = gameplay::SkillTemplate::MovePlayer{6.f, 0.f};
                       }),
                       owner.center(), &owner);
    // At 0.3 s the skill is inside its life of 0.5 s and still carries the owner. The second run
    // ends at 0.7 s, after the skill is over.
    eng().RunSeconds(0.3f);
    EXPECT_EQ(owner.gameObject().layer(), Player::layer_dashing);
    EXPECT_GT(owner.transform().position().x, x0 + 0.8f);
    EXPECT_NEAR(s.transform().position().x, owner.center().x, 0.4f) << "aura sticks to owner";
    eng().RunSeconds(0.4f);
    EXPECT_TRUE(s.isSkillEnded());
    // The owner must get its normal layer back, or it would go on colliding as a dashing fighter.
    EXPECT_EQ(owner.gameObject().layer(), Player::layer_player);
}

TEST_F(BattleSkillTest, BombFallsAndExplodesOnAFighter) {
    Ground();
    Player& victim = Fighter({0.f, 0.1f, 0.f}, "victim");
    Settle(victim);
    SkillPrefabPtr bomb = MakeBombPrefab();
    // Guards the dereference in the drop below.
    ASSERT_TRUE(bomb);
    // Dropped from a height of 6 straight above the victim, so falling alone brings it to the
    // target.
    DropBomb(world(), *bomb, {0.f, 6.f, 0.f});
    ASSERT_TRUE(Until([&] { return victim.state().total_damageTaken > 0.f; }, 120));
    // Looked up right after the first damage, while the explosion effect is still in the world.
    EXPECT_NE(world().Find("eff_explosion"), nullptr);
}

}  // namespace
}  // namespace skill_test
