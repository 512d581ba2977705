// A league-10 battle of four bots firing every skill as soon as it is off cooldown (hits,
// knock-backs, falls and respawns included) makes no heap allocation on the main thread
// once it has warmed up: not in the game, the engine or the physics library; nor, with the
// battle screen shown, its status bars, combo counter, skill buttons and damage numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/battle_scene.h"
#include "battle/game_play.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "fighter/player.h"
#include "fighter/player_god_mode.h"
#include "fighter/player_state.h"
#include "progression/skill_manager.h"
#include "skills/player_skill.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/headless.h"

namespace {

// Two minutes: the pools and the physics pair arrays grow to the battle's busiest moment
// within them. At least that, and until every fighter fell once.
constexpr int kWarmUpFrames = 60 * 120;
constexpr int kMaxWarmUpFrames = 60 * 200;
constexpr int kMeasuredFrames = 60 * 10;

class SteadyBattleTest : public testsupport::HeadlessTest,
                         public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        engine::EngineConfig config;
        config.seed = 3;
        config.inMemoryPreferences = true;
        StartEngine(config);
        gameplay::SkillManager::Load();  // the bots' skills come from the catalogue
        gameplay::PlayerGodMode::available = -1;
        gameplay::BattleSetup setup;
        setup.league = 10;
        setup.hasCountdown = false;
        setup.hasWaitForOpps = false;
        setup.botInHumanSeat = true;
        setup.retryAmount = 0;
        const bool withHud = GetParam();
        eng().scenes().Register(2, "GamePlay", [setup, withHud](engine::World& w) {
            gameplay::BuildBattleScene(w, setup, withHud);
        });
        ASSERT_TRUE(eng().scenes().LoadScene(2));
        eng().RunFrames(3);
        battle_ = gameplay::GamePlay::Instance();
        ASSERT_TRUE(battle_);
        for (gameplay::Player* p : battle_->AllFighters()) {
            fighters_.emplace_back(p);
            // Lives enough that no seed's balance ends the battle before it is measured:
            // the steady state is what is tested here, not who wins.
            auto* state = p->gameObject().GetComponent<gameplay::PlayerState>();
            ASSERT_TRUE(state);
            state->_maxLifes = 1000;
            state->ResetLife();
        }
        ASSERT_EQ(fighters_.size(), 4u);
    }

    // Every fighter tries its skills, in slot order; a slot cooling down refuses.
    void FireReadySkills() {
        for (const auto& h : fighters_) {
            gameplay::Player* p = h.Get();
            auto* slots = p ? p->gameObject().GetComponent<skill::PlayerSkill>() : nullptr;
            if (!slots || p->IsOut()) continue;
            for (int i = 0; i < slots->slotCount(); ++i)
                if (slots->GetSkill(i) && slots->UseSkill(i)) break;
        }
    }
    bool SameBattle() const {
        gameplay::GamePlay* g = gameplay::GamePlay::Instance();
        return battle_ && g == battle_.Get() && !g->isGameOver();
    }

    engine::Handle<gameplay::GamePlay> battle_;
    std::vector<engine::Handle<gameplay::Player>> fighters_;
};

TEST_P(SteadyBattleTest, SkillFiringBattleAllocatesNothingPerStepAfterWarmUp) {
    int fired = 0;
    const auto listener = skill::PlayerSkill::onSkillFired.Subscribe(
        [&fired](gameplay::Player*, int32_t) { ++fired; });
    // What a first fall builds (its burst, kept for the next one) belongs to the warm-up.
    std::vector<int> falls(fighters_.size(), 0);
    for (size_t i = 0; i < fighters_.size(); ++i)
        fighters_[i]->event_OnOut.Subscribe([&falls, i] { ++falls[i]; }, fighters_[i].Get());
    auto everyoneFell = [&falls] {
        for (int n : falls)
            if (n == 0) return false;
        return true;
    };
    for (int f = 0; f < kMaxWarmUpFrames && SameBattle() && (f < kWarmUpFrames || !everyoneFell());
         ++f) {
        FireReadySkills();
        eng().Step();
    }
    ASSERT_TRUE(everyoneFell()) << "every fighter has fallen during the warm-up";
    for (int f = 0; f < 120 && SameBattle(); ++f) {  // the last fall's burst plays out
        FireReadySkills();
        eng().Step();
    }
    ASSERT_TRUE(SameBattle()) << "the battle lasts through the warm-up";
    ASSERT_GT(fired, 10) << "skills are being fired";

    const int firedBefore = fired;
    const uint64_t heapBefore = engine::PhysicsWorld::simulationHeapAllocations();
    std::vector<int> frameAllocs;  // made before counting starts: room for every frame
    frameAllocs.reserve(kMeasuredFrames);
    size_t bytes = 0;
    for (int f = 0; f < kMeasuredFrames && SameBattle(); ++f) {
        testsupport::CountAllocations count;
        FireReadySkills();
        eng().Step();
        frameAllocs.push_back(static_cast<int>(count.count()));
        bytes += count.bytes();
    }
    skill::PlayerSkill::onSkillFired.Unsubscribe(listener);
    ASSERT_EQ(frameAllocs.size(), static_cast<size_t>(kMeasuredFrames))
        << "the battle lasts through the measured frames";
    EXPECT_GT(fired - firedBefore, 3) << "skills keep being fired while measured";

    int total = 0, framesAllocating = 0, first = -1;
    for (size_t i = 0; i < frameAllocs.size(); ++i) {
        total += frameAllocs[i];
        if (frameAllocs[i] > 0 && framesAllocating++ == 0) first = static_cast<int>(i);
    }
    EXPECT_EQ(total, 0) << bytes << " bytes in " << framesAllocating << " of " << kMeasuredFrames
                        << " frames, the first at measured frame " << first;
    EXPECT_EQ(engine::PhysicsWorld::simulationHeapAllocations(), heapBefore)
        << "the physics library took new blocks from the heap";
}

INSTANTIATE_TEST_SUITE_P(Screen, SteadyBattleTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithBattleScreen" : "WithoutScreen";
                         });

}  // namespace
