// Looks draw from their own random stream: a battle played with an extra attack clip
// pick on every model every frame goes exactly as the same battle without.
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <vector>

#include "battle/battle_scene.h"
#include "battle/battle_setup.h"
#include "battle/game_play.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "fighter/player.h"
#include "fighter/player_god_mode.h"
#include "fighter/player_state.h"
#include "fighter/presentation/player_character.h"
#include "progression/rank_manager.h"
#include "progression/skill_manager.h"
#include "tests/support/headless.h"

namespace {

// The outcome of one battle in comparable form. Both lists follow the order of AllFighters, so
// equal indices mean the same fighter in two runs.
struct Snapshot {
    std::vector<glm::vec3> positions;
    std::vector<int> lifes;
    int knockOuts = 0;
};

class LookStreamTest : public testsupport::HeadlessTest {
  protected:
    // A league-10 bot battle of `seconds`; with `busyLooks` every model picks an attack clip
    // each frame on top of what the fight asks for.
    Snapshot Play(float seconds, bool busyLooks) {
        engine::EngineConfig config;
        config.seed = 424242;
        config.inMemoryPreferences = true;
        // Each run starts a fresh engine with the same seed, so the extra attack picks are the
        // only difference between the two battles.
        StartEngine(config);
        gameplay::BattleSetup setup;
        setup.league = 10;
        setup.totalPlayers = 4;
        setup.hasCountdown = false;
        setup.hasWaitForOpps = false;
        setup.botInHumanSeat = true;
        gameplay::RankManager::SetYouLeague(setup.league);
        gameplay::SkillManager::Load();
        // This is static state that a new engine does not necessarily reset, so it is set before
        // each battle.
        gameplay::PlayerGodMode::available = -1;
        // The scene builder runs later, during the load, so it holds its own copy of the setup.
        eng().scenes().Register(2, "GamePlay", [setup](engine::World& w) {
            gameplay::BuildBattleScene(w, setup, false);
        });
        EXPECT_TRUE(eng().scenes().LoadScene(2));
        eng().RunFrames(1);
        gameplay::GamePlay* g = gameplay::GamePlay::Instance();
        // ASSERT_NE cannot be used in a function that returns a value, hence the check and the
        // hand-written return.
        EXPECT_NE(g, nullptr);
        if (!g) return {};
        // 20 seconds give 1200 frames; a finished game ends the loop sooner.
        const int frames = static_cast<int>(seconds * 60.f);
        int models = 0;
        for (int f = 0; f < frames && !g->isGameOver(); ++f) {
            if (busyLooks)
                for (gameplay::Player* p : g->AllFighters())
                    if (auto* m =
                            p->gameObject().GetComponentInChildren<gameplay::PlayerCharacter>()) {
                        // The pick is made before the frame runs, so a draw taken from the fight's
                        // stream would shift the random numbers the fighters use in that same
                        // frame.
                        m->PlayAttack();
                        ++models;
                    }
            eng().RunFrames(1);
        }
        // Guards against an empty proof: with no models found, the busy run would simply be the
        // calm one again.
        if (busyLooks) EXPECT_GT(models, 0) << "the battle's fighters have models";
        Snapshot s;
        for (gameplay::Player* p : g->AllFighters()) {
            s.positions.push_back(p->transform().position());
            s.lifes.push_back(p->state().lifes());
        }
        s.knockOuts = g->killCount();
        return s;
    }
};

TEST_F(LookStreamTest, ExtraLookDrawsLeaveTheFightAsItWas) {
    const Snapshot calm = Play(20.f, false);
    const Snapshot busy = Play(20.f, true);
    // Sizes must match before the loop below indexes both lists together.
    ASSERT_EQ(calm.positions.size(), busy.positions.size());
    EXPECT_EQ(calm.lifes, busy.lifes);
    EXPECT_EQ(calm.knockOuts, busy.knockOuts);
    for (size_t i = 0; i < calm.positions.size(); ++i) {
        // Positions are the finest measure: one differing random number early on would grow into
        // visibly different paths, even where lives and knock-outs happened to agree.
        EXPECT_FLOAT_EQ(calm.positions[i].x, busy.positions[i].x) << "fighter " << i;
        EXPECT_FLOAT_EQ(calm.positions[i].y, busy.positions[i].y) << "fighter " << i;
    }
}

}  // namespace
