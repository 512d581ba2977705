// One game-minute of a four-fighter league-10 battle with traps and wind (bots in every
// seat; a battle that ends early is followed by the next one of the same seed), against a
// raw Bullet world holding the same bodies and asked the same number of ray, sphere-cast
// and overlap tests per minute. Both in CPU time; the battle should stay within 2x of raw
// Bullet and under 100 ms per game-minute.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "battle/battle_scene.h"
#include "battle/game_play.h"
#include "battle/game_stage.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "fighter/player_god_mode.h"

namespace {

constexpr int kLeague = 10;
constexpr float kFrame = 1.f / 60.f;
constexpr int kMinuteFrames = 60 * 60;
constexpr float kStep = 0.02f;
constexpr int kMinuteSteps = 3000;

struct BodyCopy {
    bool dynamic = false;
    bool capsule = false;
    bool trigger = false;
    glm::vec3 center{0.f};
    glm::vec3 extents{0.f};
    float radius = 0.f, height = 0.f;
};

// What one battle minute asks of the physics: bodies and query counts.
struct BattleLoad {
    uint32_t seed = 0;
    std::vector<BodyCopy> bodies;
    engine::PhysicsWorld::QueryCounts queries;
};

std::filesystem::path BenchDir() {
    return std::filesystem::temp_directory_path() / "dashfall-battle-bench";
}

class BattleRun {
  public:
    explicit BattleRun(uint32_t seed) : seed_(seed) {
        engine::EngineConfig config;
        config.headless = true;
        config.seed = seed;
        config.dataDir = BenchDir();
        config.inMemoryPreferences = true;
        engine_ = std::make_unique<engine::Engine>(config);
        gameplay::BattleSetup setup;
        setup.league = kLeague;
        setup.hasCountdown = false;
        setup.hasWaitForOpps = false;
        setup.botInHumanSeat = true;
        setup.retryAmount = 0;
        engine_->scenes().Register(2, "GamePlay", [setup](engine::World& w) {
            gameplay::BuildBattleScene(w, setup, false);
        });
        gameplay::PlayerGodMode::available = -1;
        engine_->scenes().LoadScene(2);
        engine_->RunFrames(3);
    }
    engine::Engine& eng() { return *engine_; }
    bool HasTrapsAndWind() const {
        gameplay::GameStage* s = gameplay::GameStage::Instance();
        return s && !s->placedTraps().empty() && s->wind();
    }
    // One frame; a finished battle is replaced by the same battle again.
    void Frame() {
        gameplay::GamePlay* g = gameplay::GamePlay::Instance();
        if (g && g->isGameOver() && !engine_->scenes().loadPending())
            engine_->scenes().LoadScene(2);
        engine_->Step();
    }
    BattleLoad Load() const {
        BattleLoad load;
        load.seed = seed_;
        for (engine::Collider* c : engine_->world().FindObjectsOfType<engine::Collider>()) {
            if (!c->isActiveAndEnabled()) continue;
            BodyCopy b;
            const engine::Rigidbody* rb = c->attachedRigidbody();
            b.dynamic = rb && !rb->isKinematic();
            b.trigger = c->isTrigger();
            const engine::Bounds bounds = c->bounds();
            b.center = bounds.center;
            b.extents = glm::max(bounds.extents, glm::vec3(0.05f));
            if (auto* cap = dynamic_cast<engine::CapsuleCollider*>(c)) {
                b.capsule = true;
                b.radius = cap->radius();
                b.height = cap->height();
            }
            load.bodies.push_back(b);
        }
        return load;
    }

  private:
    uint32_t seed_;
    std::unique_ptr<engine::Engine> engine_;
};

uint32_t SeedWithTrapsAndWind() {
    for (uint32_t seed = 1;; ++seed) {
        BattleRun run(seed);
        if (run.HasTrapsAndWind()) return seed;
    }
}

const BattleLoad& MeasuredLoad() {
    static const BattleLoad load = [] {
        engine::log::SetQuiet(true);
        const uint32_t seed = SeedWithTrapsAndWind();
        BattleRun run(seed);
        for (int f = 0; f < 60; ++f) run.Frame();  // everyone stands on the stage
        BattleLoad l = run.Load();
        const auto before = engine::PhysicsWorld::Current()->queryCounts();
        for (int f = 0; f < kMinuteFrames; ++f) run.Frame();
        const auto after = engine::PhysicsWorld::Current()->queryCounts();
        l.queries.rays = after.rays - before.rays;
        l.queries.sphereCasts = after.sphereCasts - before.sphereCasts;
        l.queries.overlaps = after.overlaps - before.overlaps;
        return l;
    }();
    return load;
}

void BM_BattleMinute_Game(benchmark::State& state) {
    const BattleLoad& load = MeasuredLoad();
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<BattleRun>(load.seed);
        state.ResumeTiming();
        for (int f = 0; f < kMinuteFrames; ++f) run->Frame();
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    state.counters["rays"] = static_cast<double>(load.queries.rays);
    state.counters["sphereCasts"] = static_cast<double>(load.queries.sphereCasts);
    state.counters["overlaps"] = static_cast<double>(load.queries.overlaps);
    state.counters["bodies"] = static_cast<double>(load.bodies.size());
}
BENCHMARK(BM_BattleMinute_Game)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Collects every object an overlap touches, like the game's sphere overlap.
struct OverlapAll : btCollisionWorld::ContactResultCallback {
    int hits = 0;
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        ++hits;
        return 0;
    }
};

void BM_BattleMinute_RawBullet(benchmark::State& state) {
    const BattleLoad& load = MeasuredLoad();
    for (auto _ : state) {
        state.PauseTiming();
        btDefaultCollisionConfiguration config;
        btCollisionDispatcher dispatcher(&config);
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
        world.setGravity(btVector3(0.f, -9.81f, 0.f));
        std::vector<std::unique_ptr<btCollisionShape>> shapes;
        std::vector<std::unique_ptr<btDefaultMotionState>> motions;
        std::vector<std::unique_ptr<btRigidBody>> bodies;
        std::vector<btRigidBody*> movers;
        for (const BodyCopy& b : load.bodies) {
            if (b.capsule)
                shapes.push_back(std::make_unique<btCapsuleShape>(
                    b.radius, std::max(0.01f, b.height - 2.f * b.radius)));
            else
                shapes.push_back(
                    std::make_unique<btBoxShape>(btVector3(b.extents.x, b.extents.y, b.extents.z)));
            btVector3 inertia(0, 0, 0);
            const float mass = b.dynamic ? 1.f : 0.f;
            if (b.dynamic) shapes.back()->calculateLocalInertia(mass, inertia);
            btTransform t;
            t.setIdentity();
            t.setOrigin(btVector3(b.center.x, b.center.y, b.center.z));
            motions.push_back(std::make_unique<btDefaultMotionState>(t));
            btRigidBody::btRigidBodyConstructionInfo info(mass, motions.back().get(),
                                                          shapes.back().get(), inertia);
            bodies.push_back(std::make_unique<btRigidBody>(info));
            btRigidBody* body = bodies.back().get();
            if (b.dynamic) {
                body->setAngularFactor(btVector3(0, 0, 0));
                body->setLinearFactor(btVector3(1, 1, 0));
                body->setActivationState(DISABLE_DEACTIVATION);
                movers.push_back(body);
            }
            if (b.trigger)
                body->setCollisionFlags(body->getCollisionFlags() |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
            world.addRigidBody(body);
        }
        btSphereShape probe(0.4f);
        state.ResumeTiming();

        const int64_t rays = load.queries.rays, sweeps = load.queries.sphereCasts,
                      overlaps = load.queries.overlaps;
        int64_t raysDone = 0, sweepsDone = 0, overlapsDone = 0;
        for (int step = 0; step < kMinuteSteps; ++step) {
            world.stepSimulation(kStep, 0);
            // The game's queries, spread evenly over the minute, from the fighters.
            const int64_t wantRays = rays * (step + 1) / kMinuteSteps;
            const int64_t wantSweeps = sweeps * (step + 1) / kMinuteSteps;
            const int64_t wantOverlaps = overlaps * (step + 1) / kMinuteSteps;
            size_t k = 0;
            for (; raysDone < wantRays; ++raysDone, ++k) {
                const btVector3 from =
                    movers.empty() ? btVector3(0, 1, 0)
                                   : movers[k % movers.size()]->getWorldTransform().getOrigin();
                btCollisionWorld::ClosestRayResultCallback cb(from, from + btVector3(1, 0, 0));
                world.rayTest(from, from + btVector3(1, 0, 0), cb);
            }
            for (; sweepsDone < wantSweeps; ++sweepsDone, ++k) {
                btTransform a, b;
                a.setIdentity();
                b.setIdentity();
                const btVector3 from =
                    movers.empty() ? btVector3(0, 1, 0)
                                   : movers[k % movers.size()]->getWorldTransform().getOrigin();
                // Like the fighter's ground test: from just above the feet, against the
                // stage only; what the sphere starts in, then the sweep.
                a.setOrigin(from - btVector3(0, 0.55f, 0));
                b.setOrigin(from - btVector3(0, 0.85f, 0));
                btCollisionObject start;
                start.setCollisionShape(&probe);
                start.setWorldTransform(a);
                OverlapAll inside;
                inside.m_collisionFilterMask = btBroadphaseProxy::StaticFilter;
                world.contactTest(&start, inside);
                btCollisionWorld::ClosestConvexResultCallback cb(a.getOrigin(), b.getOrigin());
                cb.m_collisionFilterMask = btBroadphaseProxy::StaticFilter;
                world.convexSweepTest(&probe, a, b, cb);
            }
            for (; overlapsDone < wantOverlaps; ++overlapsDone, ++k) {
                btSphereShape view(6.f);
                btCollisionObject obj;
                obj.setCollisionShape(&view);
                btTransform t;
                t.setIdentity();
                t.setOrigin(movers.empty()
                                ? btVector3(0, 1, 0)
                                : movers[k % movers.size()]->getWorldTransform().getOrigin());
                obj.setWorldTransform(t);
                OverlapAll cb;
                world.contactTest(&obj, cb);
                benchmark::DoNotOptimize(cb.hits);
            }
        }
        state.PauseTiming();
        for (auto& b : bodies) world.removeRigidBody(b.get());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BattleMinute_RawBullet)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
