// The look of a real battle, headless: every fighter wears its animated model, effects and
// skill pose in a colour of its own (colour-blind set too), the stage wears its league's
// sky, a skill use plays its pose, and the battle's own effects show and go.
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "battle/battle_look.h"
#include "battle/fighter_skill_pose.h"
#include "battle/game_camera_manager.h"
#include "battle/game_stage.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "fighter/presentation/figure_rig.h"
#include "fighter/presentation/player_character.h"
#include "fighter/presentation/player_effect.h"
#include "presentation/accessibility.h"
#include "presentation/palette.h"
#include "presentation/stage_look.h"
#include "progression/skill_manager.h"
#include "skills/player_skill.h"
#include "skills/skill_clip.h"
#include "stage/stage_ground.h"
#include "tests/battle/battle_support.h"

namespace {

using gameplay::palette::FighterColor;

class BattleLookTest : public battle_test::BattleTest {
  protected:
    // The animated model sits on an object of its own, reached through playerCharacter(), so
    // looking for the component on the fighter's own object is not enough. Null means either no
    // model object or one without the component; the colour test asserts on it before use, while
    // the skill test dereferences the result directly.
    gameplay::PlayerCharacter* ModelOf(gameplay::Player& p) {
        engine::GameObject* m = p.playerCharacter();
        return m ? m->GetComponent<gameplay::PlayerCharacter>() : nullptr;
    }
};

TEST_F(BattleLookTest, FourFightersWearTheirModelsInColoursOfTheirOwn) {
    // The palette switch is static and is set before Load, so each pass builds a whole new battle
    // under its own colour set.
    for (const bool safe : {false, true}) {
        SCOPED_TRACE(safe ? "colour-blind set" : "standard set");
        gameplay::Accessibility::SetColorBlindPalette(safe);
        Load(battle_test::QuickSetup(4, 3));
        // Tuples stand in for glm::vec4 because std::set needs an ordering, which the vector type
        // lacks. Alpha is left out of the comparison.
        std::set<std::tuple<float, float, float>> bodies;
        for (int id = 0; id < 4; ++id) {
            gameplay::Player& p = Fighter(id);
            gameplay::PlayerCharacter* model = ModelOf(p);
            ASSERT_NE(model, nullptr) << "fighter " << id << " has no animated model";
            ASSERT_NE(model->rig(), nullptr);
            EXPECT_EQ(model->rig()->skin(), gameplay::battle_look::SkinFor(id));
            EXPECT_NE(p.gameObject().GetComponent<gameplay::PlayerEffect>(), nullptr);
            EXPECT_NE(p.gameObject().GetComponent<gameplay::FighterSkillPose>(), nullptr);
            const glm::vec4 body = model->rig()->bodyColor();
            bodies.insert({body.r, body.g, body.b});
            // The human is not tinted by the battle: its skin colour is the player's colour.
            if (id == 0) {
                EXPECT_EQ(body, FighterColor(0, safe));
            }
            EXPECT_EQ(p.color(), body) << "fighter " << id << ": bars and body agree";
        }
        std::set<std::tuple<float, float, float>> palette;
        for (int i = 0; i < 4; ++i) {
            const glm::vec4 c = FighterColor(i, safe);
            palette.insert({c.r, c.g, c.b});
        }
        // Comparing sets proves two things at once: two fighters sharing a colour would leave
        // three entries against four, and a colour from outside the palette would not match. Which
        // bot wears which colour stays open; only fighter 0 is pinned to entry 0 above.
        EXPECT_EQ(bodies, palette) << "the four fighter colours, one each";
    }
    gameplay::Accessibility::SetColorBlindPalette(false);
}

TEST_F(BattleLookTest, StageWearsItsLeaguesSkyAndSurfaces) {
    for (const int league : {1, 10}) {
        SCOPED_TRACE("league " + std::to_string(league));
        // Passing false returns after the first frame instead of waiting for play, since sky and
        // surfaces need no fighting.
        Load(battle_test::QuickSetup(4, league), false);
        eng().RunFrames(2);
        const auto& look = gameplay::stagelook::Look(league);
        const glm::vec4 top = engine::Renderer::Current()->sky().topColor;
        // A league's look holds more than one lighting, and either of these two passes. The
        // comparison is exact, so the colour has to reach the renderer unaltered.
        EXPECT_TRUE(top == look.lighting[0].sky.topColor || top == look.lighting[1].sky.topColor)
            << "sky " << top.r << "," << top.g << "," << top.b;
        const gameplay::StageGround* ground = gameplay::GameStage::Instance()->ground();
        // Skips only the surface check; the sky of this league has already been tested.
        if (!ground) continue;  // a stage without ground
        const auto* r = ground->gameObject().GetComponentInChildren<engine::MeshRenderer>();
        ASSERT_NE(r, nullptr);
        const glm::vec4 c = r->sharedMaterial()->color;
        EXPECT_TRUE(c == look.surfaceColors[0] || c == look.surfaceColors[1] ||
                    c == look.surfaceColors[2]);
    }
}

TEST_F(BattleLookTest, UsingASkillPlaysItsPoseForAsLongAsTheSkill) {
    auto setup = battle_test::QuickSetup(2, 4);
    // Without AI the bot starts no skills of its own, so the pose seen below comes from the
    // UseSkill call here.
    setup.hasAI = false;
    Load(setup);
    eng().RunSeconds(0.5f);  // the bot lands
    gameplay::Player& bot = Fighter(1);
    // Fetched once for all three skills, which holds because the scene is not loaded again inside
    // the loop.
    engine::Animator* a = ModelOf(bot)->animator();
    // A throw, a spin that lasts and an uppercut that fires at once.
    for (const int id : {1010, 1005, 1011}) {
        SCOPED_TRACE("skill " + std::to_string(id));
        gameplay::SkillTemplatePtr data = gameplay::SkillManager::GetSkillByID(id);
        ASSERT_NE(data, nullptr);
        auto* slots = bot.gameObject().GetComponent<skill::PlayerSkill>();
        if (!slots) slots = &bot.gameObject().AddComponent<skill::PlayerSkill>();
        slots->SetSlot(0, data, 1);
        // All three skills go through slot 0, so its cooldown is ended first and cannot be the
        // reason for a refused use.
        slots->GetCooldown(0)->FinishCooldown();
        ASSERT_TRUE(slots->UseSkill(0));
        // No frame runs between the use and this check, so the pose must begin within UseSkill
        // itself.
        EXPECT_TRUE(a->IsInState("Skill"));
        const skill::SkillClipTiming timing = skill::ClipTiming(data->skillAnimation);
        ASSERT_NE(a->currentClip(), nullptr);
        EXPECT_EQ(a->currentClip()->name, data->skillAnimation);
        EXPECT_FLOAT_EQ(a->currentClip()->duration, timing.endTime);
        EXPECT_FALSE(ModelOf(Fighter(0))->animator()->IsInState("Skill"))
            << "the other fighter's model is left alone";
        // The 0.3 s margin lets both the skill and the animator's state finish; the two are
        // checked separately.
        eng().RunSeconds(timing.endTime + 0.3f);
        EXPECT_FALSE(slots->isUsing());
        EXPECT_FALSE(a->IsInState("Skill")) << "the pose ends with the skill";
        eng().RunSeconds(1.f);  // whatever it threw is gone
    }
}

TEST_F(BattleLookTest, KnockOutBurstsAndVictoryConfettiShowAndGo) {
    Load(battle_test::QuickSetup(2, 1));
    KnockOut(1);
    // KnockOut only moves the fighter down to y = -40. The battle notices during a later update,
    // so frames must run before the burst can be found.
    eng().RunFrames(3);
    engine::GameObject* burst = world().Find("eff_dead");
    ASSERT_NE(burst, nullptr) << "a knock-out shows its burst";
    std::vector<engine::ParticleSystem*> systems;
    // The burst may be spread over several particle systems, so their counts are added up.
    burst->GetComponentsInChildren(systems);
    int particles = 0;
    for (auto* ps : systems) particles += ps->particleCount();
    EXPECT_GT(particles, 20);
    eng().RunSeconds(1.5f);
    EXPECT_EQ(world().Find("eff_dead"), nullptr) << "hidden once played";

    gameplay::GamePlay::Instance()->debug_win();
    eng().RunFrames(2);
    EXPECT_NE(world().Find("eff_levelComplete"), nullptr) << "a win throws confetti";
    eng().RunSeconds(3.5f);
    EXPECT_EQ(world().Find("eff_levelComplete"), nullptr) << "and clears it away";
}

TEST_F(BattleLookTest, CameraShakeFollowsTheHitFeel) {
    using gameplay::GameCameraManager;
    // Reduced motion is a quarter of the standard shake: 0.15 m becomes 0.0375 m and 0.3 m becomes
    // 0.075 m. Per unit of gain that is 0.075 m against 0.01875 m.
    const struct {
        bool reduced;
        float hitMetres;
        float criticalMetres;
    } rows[] = {{false, 0.15f, 0.3f}, {true, 0.0375f, 0.075f}};
    for (const auto& row : rows) {
        // An ordinary hit shakes with gain 2, a critical one with gain 4.
        EXPECT_NEAR(2.f * GameCameraManager::ShakeProfile(row.reduced).metresPerGain, row.hitMetres,
                    1e-5f);
        EXPECT_NEAR(4.f * GameCameraManager::ShakeProfile(row.reduced).metresPerGain,
                    row.criticalMetres, 1e-5f);
        // Set before Load, so that the battle camera is built with this setting already in force.
        gameplay::Accessibility::SetReducedMotion(row.reduced);
        Load(battle_test::QuickSetup(2, 1), false);
        GameCameraManager* cam = GameCameraManager::Instance();
        ASSERT_NE(cam, nullptr);
        // Checks the live camera as well as the static profile: its noise amplitude times the
        // ordinary gain of 2 must give the same metres.
        EXPECT_NEAR(cam->_VCamGroup->noise.positionAmplitude.x * 2.f, row.hitMetres, 1e-5f);
    }
    EXPECT_NEAR(GameCameraManager::ShakeProfile(true).rollPerGain,
                GameCameraManager::ShakeProfile(false).rollPerGain * 0.25f, 1e-5f);
    // The setting is static and would otherwise carry over into later tests in the same process.
    gameplay::Accessibility::SetReducedMotion(false);
}

}  // namespace
