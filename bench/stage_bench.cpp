// One game-minute (3600 frames at 60 fps, 3000 physics steps) of a league-10 stage with
// traps and wind and four fighters standing on it, through the whole engine loop (hazard
// routines, triggers, kinematic movers, the fighters' own updates); and the same bodies in
// a raw Bullet world stepped as many times, for comparison. Fighters knocked off the stage
// are put back at a respawn point, as the battle would.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "battle/game_stage.h"
#include "bench/raw_bullet.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "fighter/player.h"
#include "fighter/player_event.h"
#include "fighter/player_factory.h"
#include "progression/game_play_manager.h"
#include "progression/rank_manager.h"
#include "stage/stage_scene_data.h"

namespace {

constexpr int kFramesPerMinute = 3600;
constexpr int kStepsPerMinute = 3000;  // 0.02 s steps
constexpr int kFighters = 4;

// Bullet's closest-hit callbacks that skip the caster's own body, as the engine's queries do
// for colliders they start inside.
struct SweepNotMe : btCollisionWorld::ClosestConvexResultCallback {
    SweepNotMe(const btCollisionObject* me, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), me_(me) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != me_ && ClosestConvexResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* me_;
};
struct RayNotMe : btCollisionWorld::ClosestRayResultCallback {
    RayNotMe(const btCollisionObject* me, const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to), me_(me) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != me_ && ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* me_;
};

// Puts fighters that left the stage back at a respawn point.
struct Respawner : engine::Component {
    std::vector<engine::Handle<gameplay::Player>> fighters;
    void Update() override {
        gameplay::GameStage* stage = gameplay::GameStage::Instance();
        if (!stage) return;
        for (auto& h : fighters)
            if (gameplay::Player* p = h.Get()) {
                const glm::vec3 at = p->transform().position();
                if (at.y < -15.f || std::abs(at.x) > 20.f || at.y > 22.f) {
                    p->rb().SetVelocity(glm::vec3(0.f));
                    p->MovePosition(stage->GetRandomRespawnPosition());
                }
            }
    }
};

// A league-10 stage whose seed gave it wind and at least three traps.
gameplay::GameStage& BuildBusyStage(engine::World& w, engine::random::Stream& random) {
    for (uint32_t seed = 1;; ++seed) {
        random.Reseed(seed);
        gameplay::GameStage& s =
            gameplay::GameStage::Create(w, random, gameplay::stage_scene::PlainLook());
        s.InitStage();
        if (s.wind() && s.placedTraps().size() >= 3) return s;
        w.Destroy(s.gameObject());
        w.FlushDestroys();
    }
}

void BM_StageMinute_League10(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "dashfall_stage_bench";
    int traps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::EngineConfig config;
        config.dataDir = dir;
        auto engine = std::make_unique<engine::Engine>(config);
        gameplay::GamePlayManager::SetFreePlayMode(10);
        gameplay::GamePlayManager::isTutorial = false;
        gameplay::RankManager::SetYouLeague(10);
        engine::World& w = engine->world();
        engine::random::Stream random{12345u};
        gameplay::GameStage& stage = BuildBusyStage(w, random);
        traps = static_cast<int>(stage.placedTraps().size());
        auto& respawn = w.CreateObject("respawn").AddComponent<Respawner>();
        for (int i = 0; i < kFighters; ++i) {
            gameplay::PlayerDef def;
            def.position = stage.GetPlayerStartPosition(i);
            gameplay::Player& p = gameplay::CreatePlayer(w, def);
            gameplay::StatManager::Stats stats;
            stats.weight = 100.f;
            p.SetStats(stats);
            respawn.fighters.emplace_back(&p);
        }
        state.ResumeTiming();
        engine->RunFrames(kFramesPerMinute);
        state.PauseTiming();
        gameplay::PlayerEvent::ClearAllEvents();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["traps"] = traps;
    state.counters["frames/s"] =
        benchmark::Counter(kFramesPerMinute, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_StageMinute_League10)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same kind of world in raw Bullet: a ground, seven platforms of which three move
// kinematically, four trap volumes that collide with nothing, and four capsules, each of
// which makes the fighter's two queries every step (a sphere swept down for the ground, a
// ray ahead for ledges and opponents); stepped 3000 times.
void BM_StageMinute_RawBullet(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        benchsupport::RawBulletWorld raw;
        btDiscreteDynamicsWorld& world = raw.world;
        btBoxShape groundShape(btVector3(12.f, 1.f, 1.5f));
        btBoxShape platformShape(btVector3(1.5f, 0.3f, 1.5f));
        btCapsuleShape capsule(0.4f, 0.8f);
        std::vector<std::unique_ptr<btRigidBody>> bodies;
        auto add = [&](btCollisionShape* shape, float mass, btVector3 at, bool kinematic) {
            btVector3 inertia(0, 0, 0);
            if (mass > 0.f) shape->calculateLocalInertia(mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
            info.m_startWorldTransform.setOrigin(at);
            auto body = std::make_unique<btRigidBody>(info);
            if (kinematic) {
                body->setCollisionFlags(body->getCollisionFlags() |
                                        btCollisionObject::CF_KINEMATIC_OBJECT);
                body->setActivationState(DISABLE_DEACTIVATION);
            }
            if (mass > 0.f) body->setAngularFactor(btVector3(0, 0, 0));
            world.addRigidBody(body.get());
            bodies.push_back(std::move(body));
            return bodies.back().get();
        };
        add(&groundShape, 0.f, {0, -1, 0}, false);
        const btVector3 slots[] = {{-8, 3.2f, 0},    {0, 3.2f, 0},     {8, 3.2f, 0},
                                   {-9.5f, 6.2f, 0}, {-3.5f, 6.2f, 0}, {3.5f, 6.2f, 0},
                                   {9.5f, 6.2f, 0}};
        std::vector<btRigidBody*> movers;
        for (int i = 0; i < 7; ++i) {
            btRigidBody* b = add(&platformShape, 0.f, slots[i], i < 3);
            if (i < 3) movers.push_back(b);
        }
        btBoxShape trapShape(btVector3(0.7f, 1.1f, 0.7f));
        for (int i = 0; i < 4; ++i) {
            btRigidBody* trap = add(&trapShape, 0.f, {-9.f + 6.f * i, 1.1f, 0}, false);
            trap->setCollisionFlags(trap->getCollisionFlags() |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }
        std::vector<btRigidBody*> fighters;
        for (int i = 0; i < kFighters; ++i)
            fighters.push_back(add(&capsule, 1.f, {-6.f + 4.f * i, 0.8f, 0}, false));
        btSphereShape probe(0.36f);
        state.ResumeTiming();
        for (int step = 0; step < kStepsPerMinute; ++step) {
            const float c = (1.f - std::cos(step * 0.02f / 3.f * 3.141f)) * 0.5f;
            for (size_t m = 0; m < movers.size(); ++m) {
                movers[m]->setWorldTransform(
                    benchsupport::Placed(slots[m] + btVector3(2.f * c, 0, 0)));
            }
            world.stepSimulation(0.02f, 0);
            for (btRigidBody* f : fighters) {
                const btVector3 at = f->getWorldTransform().getOrigin();
                const btTransform from = benchsupport::Placed(at);
                const btTransform to = benchsupport::Placed(at - btVector3(0, 0.6f, 0));
                SweepNotMe down(f, from.getOrigin(), to.getOrigin());
                world.convexSweepTest(&probe, from, to, down);
                RayNotMe ahead(f, at, at + btVector3(1, 0, 0));
                world.rayTest(at, at + btVector3(1, 0, 0), ahead);
                benchmark::DoNotOptimize(down.m_closestHitFraction + ahead.m_closestHitFraction);
            }
        }
        state.PauseTiming();
        for (auto& b : bodies) world.removeRigidBody(b.get());
        state.ResumeTiming();
    }
    state.counters["steps/s"] =
        benchmark::Counter(kStepsPerMinute, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_StageMinute_RawBullet)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
