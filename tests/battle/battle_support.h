// Shared set-up for battle tests: a headless engine whose battle scene plays a given
// set-up, and helpers to run it.
#pragma once
#include <gtest/gtest.h>

#include <optional>

#include "battle/battle_scene.h"
#include "battle/battle_setup.h"
#include "battle/game_play.h"
#include "engine/core/engine.h"
#include "fighter/player.h"
#include "fighter/player_god_mode.h"
#include "fighter/player_state.h"
#include "progression/game_play_manager.h"
#include "tests/support/headless.h"

namespace battle_test {

constexpr int kBattleScene = 2;

// A quick battle: no waiting cards, no countdown.
inline gameplay::BattleSetup QuickSetup(int players = 4, int league = 1) {
    gameplay::BattleSetup s;
    s.totalPlayers = players;
    s.league = league;
    s.hasCountdown = false;
    s.hasWaitForOpps = false;
    return s;
}

class BattleTest : public testsupport::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        gameplay::PlayerGodMode::available = -1;  // no god-mode start unless a test asks
    }
    // Loads the battle scene with `setup` (none: read the configuration) and runs until
    // the fighters exist.
    gameplay::GamePlay& Load(std::optional<gameplay::BattleSetup> setup, bool untilPlay = true) {
        return LoadBuilt([setup](engine::World& w) { gameplay::BuildBattleScene(w, setup); },
                         untilPlay);
    }
    // The same with a scene built by `build` (a battle scene and whatever goes with it).
    gameplay::GamePlay& LoadBuilt(engine::SceneBuilder build, bool untilPlay = true) {
        eng().scenes().Register(kBattleScene, "GamePlay", std::move(build));
        EXPECT_TRUE(eng().scenes().LoadScene(kBattleScene));
        eng().RunFrames(1);
        gameplay::GamePlay* g = gameplay::GamePlay::Instance();
        EXPECT_NE(g, nullptr);
        if (untilPlay) {
            EXPECT_TRUE(eng().RunUntil([g] { return g->isPlay(); }, 60 * 10));
        }
        return *g;
    }
    gameplay::Player& Fighter(int id) {
        for (gameplay::Player* p : gameplay::GamePlay::Instance()->AllFighters())
            if (p->playerID() == id) return *p;
        ADD_FAILURE() << "no fighter " << id;
        return *gameplay::GamePlay::Instance()->AllFighters().front();
    }
    // Throws fighter `id` out of the stage; the battle notices after this frame's updates.
    void KnockOut(int id) {
        gameplay::Player& p = Fighter(id);
        p.transform().SetPosition(glm::vec3(0.f, -40.f, 0.f));
    }
};

}  // namespace battle_test
