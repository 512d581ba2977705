// Helpers for the stage tests: a headless engine with the battle configuration at a
// chosen league, stages built from their real scene data on a seeded stream, and a
// stand-in battle whose fight start and fighters the test controls.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "battle/game_stage.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "fighter/player.h"
#include "fighter/player_event.h"
#include "fighter/player_factory.h"
#include "progression/game_play_manager.h"
#include "progression/rank_manager.h"
#include "stage/stage_battle.h"
#include "stage/stage_scene_data.h"
#include "tests/support/headless.h"

namespace stage_test {

// A battle whose fight starts when the test says, with the fighters the test adds.
struct ScriptedBattle : engine::Component, gameplay::StageBattle {
    bool started = false;
    std::vector<engine::Handle<gameplay::Player>> fighters;
    int randomPick = 0;  // GetRandomFighter returns this list position

    bool IsFightStarted() const override { return started; }
    int FighterCount() const override { return static_cast<int>(fighters.size()); }
    gameplay::Player* GetFighter(int i) const override {
        return i >= 0 && i < FighterCount() ? fighters[i].Get() : nullptr;
    }
    gameplay::Player* GetRandomFighter() override { return GetFighter(randomPick); }
};

class StageTest : public testsupport::HeadlessTest {
  protected:
    void TearDown() override {
        gameplay::PlayerEvent::ClearAllEvents();
        HeadlessTest::TearDown();
    }

    // A free battle at `battleLeague` for a player of `playerLeague`.
    static void SetLeagues(int battleLeague, int playerLeague) {
        gameplay::GamePlayManager::SetFreePlayMode(battleLeague);
        gameplay::GamePlayManager::isTutorial = false;
        gameplay::RankManager::SetYouLeague(playerLeague);
    }

    // Builds a stage now (as a start-position request would), from the real scene data.
    gameplay::GameStage& Build(int testStageType = -1) {
        gameplay::GameStage& s =
            gameplay::GameStage::Create(world(), random, gameplay::stage_scene::PlainLook());
        s._testStageType = testStageType;
        s.InitStage();
        return s;
    }
    void Dispose(gameplay::GameStage& s) {
        world().Destroy(s.gameObject());
        eng().Step();
    }

    ScriptedBattle& AddBattle(bool started) {
        auto& b = world().CreateObject("battle").AddComponent<ScriptedBattle>();
        b.started = started;
        return b;
    }

    gameplay::Player& AddFighter(glm::vec3 at, float weight = 100.f) {
        gameplay::PlayerDef def;
        def.position = at;
        gameplay::Player& p = gameplay::CreatePlayer(world(), def);
        gameplay::StatManager::Stats stats;
        stats.weight = weight;
        p.SetStats(stats);
        return p;
    }

    engine::random::Stream random{2024};
};

}  // namespace stage_test
