// One game-minute of a four-fighter league-10 battle with traps and wind (bots in every
// seat; a battle that ends early is followed by the next one of the same seed), against a
// raw Bullet world holding the same bodies and asked the same number of ray, sphere-cast
// and overlap tests per minute. Both in CPU time; the battle should stay within 2x of raw
// Bullet and under 100 ms per game-minute. The /skills pair has every fighter firing its
// skills whenever they are off cooldown; the raw world then also moves as many kinematic
// trigger spheres as the battle had skill objects alive on average.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "battle/battle_scene.h"
#include "battle/game_play.h"
#include "battle/game_stage.h"
#include "bench/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "fighter/player.h"
#include "fighter/player_god_mode.h"
#include "fighter/player_skill_link.h"
#include "progression/skill_manager.h"
#include "skills/player_skill.h"
#include "skills/skill.h"

namespace {

constexpr int kLeague = 10;
constexpr float kFrame = 1.f / 60.f;
constexpr int kMinuteFrames = 60 * 60;
constexpr float kStep = 0.02f;
constexpr int kMinuteSteps = 3000;

struct BodyCopy {
    bool dynamic = false;
    bool capsule = false;
    bool sphere = false;  // a skill object: moves kinematically along x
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
    int skillBodies = 0;  // of `bodies`, the mean number of live skill objects
};

std::filesystem::path BenchDir() {
    return std::filesystem::temp_directory_path() / "dashfall-battle-bench";
}

class BattleRun {
  public:
    BattleRun(uint32_t seed, bool skills) : seed_(seed), skills_(skills) {
        engine::EngineConfig config;
        config.headless = true;
        config.seed = seed;
        config.dataDir = BenchDir();
        config.inMemoryPreferences = true;
        engine_ = std::make_unique<engine::Engine>(config);
        gameplay::SkillManager::Load();  // the bots' skills come from the catalogue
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
        if (skills_ && g) FireReadySkills(*g);
        engine_->Step();
    }
    // Every fighter tries each of its skills; a slot cooling down refuses. The fighters are
    // looked up once they are there (and again when one is replaced) and the slots come from
    // the fighter's own link to them, so the driver itself costs and allocates next to nothing.
    void FireReadySkills(gameplay::GamePlay& g) {
        if (engine::Handle<gameplay::GamePlay>(&g) != battle_ || fighters_.empty()) {
            battle_ = &g;
            fighters_.clear();
            for (gameplay::Player* p : g.AllFighters()) fighters_.emplace_back(p);
        }
        for (const engine::Handle<gameplay::Player>& h : fighters_) {
            gameplay::Player* p = h.Get();
            if (!p) {
                battle_.Reset();  // a fighter was replaced: look again next frame
                continue;
            }
            auto* slots = dynamic_cast<skill::PlayerSkill*>(p->playerSkill());
            if (!slots || p->IsOut()) continue;
            for (int i = 0; i < slots->slotCount(); ++i)
                if (slots->GetSkill(i) && slots->UseSkill(i)) break;
        }
    }
    int LiveSkills() const {
        int n = 0;
        for (skill::Skill* s : engine_->world().FindObjectsOfType<skill::Skill>())
            if (!s->isSkillEnded()) ++n;
        return n;
    }
    BattleLoad Load() const {
        BattleLoad load;
        load.seed = seed_;
        for (engine::Collider* c : engine_->world().FindObjectsOfType<engine::Collider>()) {
            if (!c->isActiveAndEnabled()) continue;
            if (c->gameObject().GetComponent<skill::Skill>()) continue;  // counted apart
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
    bool skills_;
    std::unique_ptr<engine::Engine> engine_;
    engine::Handle<gameplay::GamePlay> battle_;
    std::vector<engine::Handle<gameplay::Player>> fighters_;
};

uint32_t SeedWithTrapsAndWind() {
    for (uint32_t seed = 1;; ++seed) {
        BattleRun run(seed, false);
        if (run.HasTrapsAndWind()) return seed;
    }
}

BattleLoad MeasureLoad(bool skills) {
    engine::log::SetQuiet(true);
    static const uint32_t seed = SeedWithTrapsAndWind();
    BattleRun run(seed, skills);
    for (int f = 0; f < 60; ++f) run.Frame();  // everyone stands on the stage
    BattleLoad l = run.Load();
    const auto before = engine::PhysicsWorld::Current()->queryCounts();
    int64_t liveSkillFrames = 0;
    for (int f = 0; f < kMinuteFrames; ++f) {
        run.Frame();
        if (skills) liveSkillFrames += run.LiveSkills();
    }
    const auto after = engine::PhysicsWorld::Current()->queryCounts();
    l.queries.rays = after.rays - before.rays;
    l.queries.sphereCasts = after.sphereCasts - before.sphereCasts;
    l.queries.overlaps = after.overlaps - before.overlaps;
    const int64_t meanSkills = (liveSkillFrames + kMinuteFrames / 2) / kMinuteFrames;
    for (int64_t i = 0; i < meanSkills; ++i) {
        BodyCopy b;
        b.sphere = true;
        b.trigger = true;
        b.radius = 0.6f;
        b.center = glm::vec3(-8.f + 2.f * static_cast<float>(i), 1.f, 0.f);
        l.bodies.push_back(b);
    }
    l.skillBodies = static_cast<int>(meanSkills);
    return l;
}

const BattleLoad& MeasuredLoad(bool skills) {
    static const BattleLoad plain = MeasureLoad(false);
    if (!skills) return plain;
    static const BattleLoad withSkills = MeasureLoad(true);
    return withSkills;
}

void BM_BattleMinute_Game(benchmark::State& state, bool skills) {
    const BattleLoad& load = MeasuredLoad(skills);
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<BattleRun>(load.seed, skills);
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
    state.counters["skillBodies"] = static_cast<double>(load.skillBodies);
}
BENCHMARK_CAPTURE(BM_BattleMinute_Game, plain, false)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_BattleMinute_Game, skills, true)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// Heap allocations of a skill-firing battle after a warm-up minute: per frame and per skill
// released over the next minute, and per frame over the part of it the warmed-up battle
// lasts (a battle that ends is followed by a fresh one, which builds its world again).
void BM_BattleSkills_SteadyAllocations(benchmark::State& state) {
    const BattleLoad& load = MeasuredLoad(true);
    int64_t allocations = 0, frames = 0, fired = 0, steadyAllocations = 0, steadyFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<BattleRun>(load.seed, true);
        for (int f = 0; f < kMinuteFrames; ++f) run->Frame();
        int firedHere = 0;
        const auto listener = skill::PlayerSkill::onSkillFired.Subscribe(
            [&firedHere](gameplay::Player*, int32_t) { ++firedHere; });
        state.ResumeTiming();
        const uint64_t before = benchsupport::AllocationCount();
        // Frames of the battle that was warmed up, apart from those after it ended (the
        // next battle is loaded and warms up in turn).
        const engine::Handle<gameplay::GamePlay> warmed(gameplay::GamePlay::Instance());
        benchsupport::StartAllocationTrace();
        for (int f = 0; f < kMinuteFrames; ++f) {
            const uint64_t a = benchsupport::AllocationCount();
            run->Frame();
            gameplay::GamePlay* g = gameplay::GamePlay::Instance();
            if (g && g == warmed.Get() && !g->isGameOver()) {
                steadyAllocations += static_cast<int64_t>(benchsupport::AllocationCount() - a);
                ++steadyFrames;
            } else {
                benchsupport::StopAllocationTrace();  // the trace shows the warmed-up battle
            }
        }
        benchsupport::StopAllocationTrace();
        allocations += static_cast<int64_t>(benchsupport::AllocationCount() - before);
        state.PauseTiming();
        skill::PlayerSkill::onSkillFired.Unsubscribe(listener);
        frames += kMinuteFrames;
        fired += firedHere;
        run.reset();
        state.ResumeTiming();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["skills_fired_per_minute"] =
        static_cast<double>(fired) / static_cast<double>(state.iterations());
    state.counters["same_battle_frames"] = static_cast<double>(steadyFrames);
    state.counters["same_battle_allocs_per_frame"] =
        steadyFrames > 0
            ? static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames)
            : 0.0;
    state.counters["allocs_per_skill"] =
        fired > 0 ? static_cast<double>(allocations) / static_cast<double>(fired) : 0.0;
}
BENCHMARK(BM_BattleSkills_SteadyAllocations)->Unit(benchmark::kMillisecond)->Iterations(2);

// What the engine allocates when a skill object's body (kinematic trigger sphere) is
// switched off and on again, as a pool of skill objects would do: per off-on cycle, with
// the steps between them counted apart.
void BM_SkillBody_Reactivation(benchmark::State& state) {
    engine::log::SetQuiet(true);
    engine::EngineConfig config;
    config.headless = true;
    config.dataDir = BenchDir();
    config.inMemoryPreferences = true;
    engine::Engine eng(config);
    engine::GameObject& ground = eng.world().CreateObject("ground");
    ground.AddComponent<engine::BoxCollider>().SetSize({20.f, 1.f, 4.f});
    engine::GameObject& obj = eng.world().CreateObject("skill body");
    obj.transform().SetPosition({0.f, 0.6f, 0.f});
    auto& body = obj.AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    auto& sphere = obj.AddComponent<engine::SphereCollider>();
    sphere.SetIsTrigger(true);
    sphere.SetRadius(0.6f);
    eng.RunFrames(30);
    int64_t cycles = 0, allocations = 0, stepAllocations = 0;
    benchsupport::StartAllocationTrace();
    for (auto _ : state) {
        uint64_t a = benchsupport::AllocationCount();
        obj.SetActive(false);
        uint64_t b = benchsupport::AllocationCount();
        eng.Step();
        uint64_t c = benchsupport::AllocationCount();
        obj.SetActive(true);
        uint64_t d = benchsupport::AllocationCount();
        eng.Step();
        uint64_t e = benchsupport::AllocationCount();
        allocations += static_cast<int64_t>((b - a) + (d - c));
        stepAllocations += static_cast<int64_t>((c - b) + (e - d));
        ++cycles;
    }
    benchsupport::StopAllocationTrace();
    state.counters["allocs_per_cycle"] =
        static_cast<double>(allocations) / static_cast<double>(cycles);
    state.counters["step_allocs_per_cycle"] =
        static_cast<double>(stepAllocations) / static_cast<double>(cycles);
}
BENCHMARK(BM_SkillBody_Reactivation)->Iterations(200);

// Collects every object an overlap touches, like the game's sphere overlap.
struct OverlapAll : btCollisionWorld::ContactResultCallback {
    int hits = 0;
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        ++hits;
        return 0;
    }
};

void BM_BattleMinute_RawBullet(benchmark::State& state, bool skills) {
    const BattleLoad& load = MeasuredLoad(skills);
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
        std::vector<btRigidBody*> flyers;  // kinematic skill spheres
        for (const BodyCopy& b : load.bodies) {
            if (b.sphere)
                shapes.push_back(std::make_unique<btSphereShape>(b.radius));
            else if (b.capsule)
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
            if (b.sphere) {
                body->setCollisionFlags(body->getCollisionFlags() |
                                        btCollisionObject::CF_KINEMATIC_OBJECT);
                body->setActivationState(DISABLE_DEACTIVATION);
                flyers.push_back(body);
            }
            world.addRigidBody(body);
        }
        btSphereShape probe(0.4f);
        state.ResumeTiming();

        const int64_t rays = load.queries.rays, sweeps = load.queries.sphereCasts,
                      overlaps = load.queries.overlaps;
        int64_t raysDone = 0, sweepsDone = 0, overlapsDone = 0;
        for (int step = 0; step < kMinuteSteps; ++step) {
            // Skill spheres fly across the stage and wrap around.
            for (btRigidBody* f : flyers) {
                btTransform t = f->getWorldTransform();
                btVector3 o = t.getOrigin() + btVector3(8.f * kStep, 0, 0);
                if (o.x() > 12.f) o.setX(-12.f);
                t.setOrigin(o);
                f->setWorldTransform(t);
                f->getMotionState()->setWorldTransform(t);
            }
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
                // stage only; the sweep, then whether the sphere starts in what it hit.
                a.setOrigin(from - btVector3(0, 0.55f, 0));
                b.setOrigin(from - btVector3(0, 0.85f, 0));
                btCollisionWorld::ClosestConvexResultCallback cb(a.getOrigin(), b.getOrigin());
                cb.m_collisionFilterMask = btBroadphaseProxy::StaticFilter;
                world.convexSweepTest(&probe, a, b, cb);
                if (cb.hasHit()) {
                    btCollisionObject start;
                    start.setCollisionShape(&probe);
                    start.setWorldTransform(a);
                    OverlapAll inside;
                    world.contactPairTest(
                        &start, const_cast<btCollisionObject*>(cb.m_hitCollisionObject), inside);
                    benchmark::DoNotOptimize(inside.hits);
                }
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
BENCHMARK_CAPTURE(BM_BattleMinute_RawBullet, plain, false)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_BattleMinute_RawBullet, skills, true)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace
