// Two fighters dashing at each other on the sandbox stage for one game-minute of fixed steps
// (3000 steps of 0.02 s, one frame per step), through the whole engine loop, next to a raw
// Bullet world with the same bodies doing the same number of ray and sphere tests. Target:
// the fighters within 1.5x of raw Bullet, and no heap allocation per fixed step once warm.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/sandbox_scene.h"
#include "bench/alloc_counter.h"
#include "bench/raw_bullet.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "fighter/player.h"
#include "fighter/player_event.h"
#include "fighter/player_state.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kStepsPerMinute = 3000;
constexpr int kWarmSteps = 500;  // 10 s before the timed minute

// Tests the fighters really made in the timed minute (filled by the Dashfall run).
struct QueryCounts {
    int64_t sphereCasts = 0;
    int64_t rays = 0;
    int64_t minutes = 0;
};
QueryCounts g_counts;

// Aims at the rival for 0.3 s whenever it can, then dashes; counts the fighter's own
// physics tests (two sphere sweeps and one ray in each step it is not dashing).
class DuelDriver final : public engine::Component {
  public:
    gameplay::Player* self = nullptr;
    gameplay::Player* rival = nullptr;
    int64_t testSteps = 0;
    float held = 0.f;
    bool hop = false;  // dash straight up instead of at the rival

    void FixedUpdate() override {
        // Runs before the fighter's own step (added first): the same state it will see.
        if (!self->IsDashing() && !self->IsHitStop() && !self->IsBlowOut()) ++testSteps;
    }
    void Update() override {
        if (!self->IsAiming()) {
            held = 0.f;
            if (!self->StartAiming()) return;
        }
        glm::vec3 d = rival->transform().position() - self->transform().position();
        d.y += 0.5f;
        if (hop) d = glm::vec3(0.f, 1.f, 0.f);
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        if (len > 0.01f) d /= len;
        self->OnAiming(d);
        held += engine::Time::deltaTime();
        if (held >= 0.3f) self->StartDash();
    }
};

void RunFighters(benchmark::State& state, bool hop) {
    engine::EngineConfig config;
    config.headless = true;
    config.headlessFrameTime = kStep;
    config.dataDir = std::filesystem::temp_directory_path() / "dashfall-bench-fighter";
    engine::Engine eng(config);
    engine::World& w = eng.world();
    app::BuildSandboxStage(w);
    gameplay::Player* fighters[2];
    DuelDriver* drivers[2];
    for (int i = 0; i < 2; ++i) {
        // The driver goes on an object made before the fighter so it steps first.
        engine::GameObject& holder = w.CreateObject("driver");
        drivers[i] = &holder.AddComponent<DuelDriver>();
        fighters[i] = &app::CreateSandboxFighter(w, i ? "b" : "a", i, {i ? 3.f : -3.f, 0.05f, 0.f},
                                                 glm::vec4(1.f));
    }
    for (int i = 0; i < 2; ++i) {
        drivers[i]->self = fighters[i];
        drivers[i]->rival = fighters[1 - i];
        drivers[i]->hop = hop;
    }
    eng.RunFrames(kWarmSteps);
    int64_t testSteps = 0, allocations = 0, steps = 0, hits = 0, outs = 0;
    gameplay::IDamage::onGotDamage.Subscribe([&](glm::vec3, float, bool) { ++hits; });
    gameplay::PlayerEvent::OnOut.Subscribe([&] { ++outs; });
    for (auto _ : state) {
        const int64_t before = drivers[0]->testSteps + drivers[1]->testSteps;
        const uint64_t allocBefore = benchsupport::AllocationCount();
        eng.RunFrames(kStepsPerMinute);
        allocations += static_cast<int64_t>(benchsupport::AllocationCount() - allocBefore);
        testSteps += drivers[0]->testSteps + drivers[1]->testSteps - before;
        steps += kStepsPerMinute;
    }
    if (!hop) g_counts = {testSteps * 2, testSteps, state.iterations()};
    state.counters["allocs_per_step"] =
        static_cast<double>(allocations) / static_cast<double>(steps);
    state.counters["tests_per_step"] =
        static_cast<double>(testSteps * 3) / static_cast<double>(steps);
    // Hits (sounding the vibration switch in the preference store) and knock-outs (a
    // fighter out of lives is deactivated and rebuilt) are where the allocations are.
    const double minutes = static_cast<double>(state.iterations());
    state.counters["hits_per_minute"] = static_cast<double>(hits) / minutes;
    state.counters["outs_per_minute"] = static_cast<double>(outs) / minutes;
    gameplay::IDamage::onGotDamage.Clear();
    gameplay::PlayerEvent::ClearAllEvents();
    std::error_code ec;
    std::filesystem::remove_all(config.dataDir, ec);
}
void BM_FighterDuel_Dashfall(benchmark::State& state) {
    RunFighters(state, false);
}
BENCHMARK(BM_FighterDuel_Dashfall)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same two fighters dashing straight up and landing again, never meeting: the steady
// state of aiming, dashing, falling and landing. The fighter code allocates nothing here;
// what allocates is Bullet, when the engine applies the dash's layer change by re-creating
// the body's broadphase proxy (a proxy, a tree node and the new pairs' algorithms).
void BM_FighterHop_Dashfall(benchmark::State& state) {
    RunFighters(state, true);
}
BENCHMARK(BM_FighterHop_Dashfall)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same bodies in raw Bullet: ground, the platform and two ledge triggers as static
// objects, two upright capsules on the x/y plane and their two kinematic attack boxes just
// ahead of them. A strict baseline: the capsules only stand (no dashing, no hits), and
// each step makes the same share of sphere sweeps and rays as the fighters did.
void BM_FighterDuel_RawBullet(benchmark::State& state) {
    benchsupport::RawBulletWorld raw(false);
    btDiscreteDynamicsWorld& world = raw.world;

    auto addStatic = [&](btCollisionShape& shape, btVector3 at, bool trigger) {
        auto body = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(0.f, nullptr, &shape));
        body->setWorldTransform(benchsupport::Placed(at));
        if (trigger)
            body->setCollisionFlags(body->getCollisionFlags() |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addRigidBody(body.get());
        return body;
    };
    btBoxShape groundShape(btVector3(7.f, 1.f, 1.5f));
    btBoxShape platformShape(btVector3(1.5f, 0.25f, 1.f));
    btBoxShape ledgeShape(btVector3(0.2f, 0.2f, 0.2f));
    std::vector<std::unique_ptr<btRigidBody>> statics;
    statics.push_back(addStatic(groundShape, {0.f, -1.f, 0.f}, false));
    statics.push_back(addStatic(platformShape, {0.f, 2.75f, 0.f}, false));
    statics.push_back(addStatic(ledgeShape, {-7.25f, -0.1f, 0.f}, true));
    statics.push_back(addStatic(ledgeShape, {7.25f, -0.1f, 0.f}, true));

    btCapsuleShape capsule(0.4f, 0.8f);
    btBoxShape areaShape(btVector3(0.45f, 0.7f, 0.5f));
    std::unique_ptr<btRigidBody> bodies[2], areas[2];
    for (int i = 0; i < 2; ++i) {
        btVector3 inertia(0.f, 0.f, 0.f);
        btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, &capsule, inertia);
        info.m_startWorldTransform.setIdentity();
        info.m_startWorldTransform.setOrigin({i ? 3.f : -3.f, 0.8f, 0.f});
        bodies[i] = std::make_unique<btRigidBody>(info);
        bodies[i]->setLinearFactor({1.f, 1.f, 0.f});
        bodies[i]->setAngularFactor({0.f, 0.f, 0.f});
        bodies[i]->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(bodies[i].get());
        areas[i] = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(0.f, nullptr, &areaShape));
        areas[i]->setCollisionFlags(areas[i]->getCollisionFlags() |
                                    btCollisionObject::CF_KINEMATIC_OBJECT |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
        areas[i]->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(areas[i].get(), btBroadphaseProxy::KinematicFilter,
                           btBroadphaseProxy::AllFilter);
    }
    btSphereShape sweep(0.36f);
    const int64_t sphereTotal =
        g_counts.minutes ? g_counts.sphereCasts / g_counts.minutes : 2LL * 2 * kStepsPerMinute;
    const int64_t rayTotal =
        g_counts.minutes ? g_counts.rays / g_counts.minutes : 2LL * kStepsPerMinute;
    for (auto _ : state) {
        int64_t spheresDone = 0, raysDone = 0;
        for (int s = 0; s < kStepsPerMinute; ++s) {
            // Strict baseline: the bodies only rest and fall back; the attack boxes follow.
            for (int i = 0; i < 2; ++i) {
                btTransform t = bodies[i]->getWorldTransform();
                btVector3 p = t.getOrigin();
                if (std::abs(p.x()) > 6.5f || p.y() < -3.f) {  // back on stage
                    t.setOrigin({i ? 3.f : -3.f, 0.8f, 0.f});
                    bodies[i]->setWorldTransform(t);
                    bodies[i]->setLinearVelocity({0.f, 0.f, 0.f});
                }
                areas[i]->setWorldTransform(
                    benchsupport::Placed(p + btVector3(i ? -0.9f : 0.9f, 0.f, 0.f)));
            }
            world.stepSimulation(kStep, 0, kStep);
            // Spread the fighters' tests evenly over the minute.
            const int64_t spheresDue = sphereTotal * (s + 1) / kStepsPerMinute;
            const int64_t raysDue = rayTotal * (s + 1) / kStepsPerMinute;
            for (; spheresDone < spheresDue; ++spheresDone) {
                const btVector3 from = bodies[spheresDone & 1]->getWorldTransform().getOrigin() +
                                       btVector3(0.f, 0.4f, 0.f);
                const btTransform a = benchsupport::Placed(from);
                const btTransform b = benchsupport::Placed(from - btVector3(0.f, 1.3f, 0.f));
                // Ground layers only, as the fighter's sweeps are: the static objects.
                btCollisionWorld::ClosestConvexResultCallback cb(a.getOrigin(), b.getOrigin());
                cb.m_collisionFilterMask = btBroadphaseProxy::StaticFilter;
                world.convexSweepTest(&sweep, a, b, cb);
                benchmark::DoNotOptimize(cb.hasHit());
            }
            for (; raysDone < raysDue; ++raysDone) {
                const btVector3 from = bodies[raysDone & 1]->getWorldTransform().getOrigin();
                const btVector3 to = from + btVector3(raysDone & 1 ? -1.f : 1.f, 0.f, 0.f);
                btCollisionWorld::ClosestRayResultCallback cb(from, to);
                world.rayTest(from, to, cb);
                benchmark::DoNotOptimize(cb.hasHit());
            }
        }
    }
    state.counters["tests_per_step"] =
        static_cast<double>(sphereTotal + rayTotal) / static_cast<double>(kStepsPerMinute);
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& a : areas) world.removeRigidBody(a.get());
    for (auto& s : statics) world.removeRigidBody(s.get());
}
BENCHMARK(BM_FighterDuel_RawBullet)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
