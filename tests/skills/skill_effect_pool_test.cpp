// One-shot skill effects are kept for reuse: once played an effect goes back to its pool,
// the next instantiation of the same effect gets the same object back, active, with its
// parts where they were built, and a reference held from the earlier use lets go.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "skills/skill_effects.h"
#include "tests/skills/skill_fixture.h"

namespace {

using skill_test::BattleSkillTest;

std::vector<glm::vec3> LocalPositions(engine::GameObject& root) {
    std::vector<glm::vec3> out{root.transform().localPosition()};
    for (engine::Transform* child : root.transform().children())
        out.push_back(child->localPosition());
    return out;
}

TEST_F(BattleSkillTest, OneShotEffectsGoBackToTheirPoolAndComeBackAsBuilt) {
    const engine::ObjectTemplate hit = skill::EffectTemplate("eff_fire_hit");
    const engine::ObjectTemplate other = skill::EffectTemplate("eff_dust_hit");
    engine::GameObject& first = world().Instantiate(hit);
    const std::vector<glm::vec3> built = LocalPositions(first);
    first.transform().SetPosition({3.f, 2.f, 0.f});
    for (engine::Transform* child : first.transform().children())
        child->SetLocalPosition(child->localPosition() + glm::vec3(5.f));  // played out
    skill::EffectRef ref;
    ref = &first;
    const engine::ObjectId id = first.id();
    ASSERT_EQ(ref.Get(), &first);

    eng().RunSeconds(2.f);
    EXPECT_FALSE(first.activeSelf()) << "a played one-shot is put away";
    EXPECT_EQ(ref.Get(), nullptr) << "the earlier use's reference lets go";

    EXPECT_NE(world().Instantiate(other).id(), id) << "another effect has its own pool";
    engine::GameObject& again = world().Instantiate(hit);
    EXPECT_EQ(again.id(), id);
    EXPECT_TRUE(again.activeInHierarchy());
    EXPECT_EQ(LocalPositions(again), built);
    std::vector<engine::ParticleSystem*> systems;
    again.GetComponentsInChildren(systems, true);
    ASSERT_FALSE(systems.empty());
    eng().RunFrames(2);
    for (engine::ParticleSystem* ps : systems) EXPECT_TRUE(ps->isPlaying());

    // The pool hands out each object once: a second effect while the first plays is new.
    EXPECT_NE(world().Instantiate(hit).id(), id);
}

}  // namespace
