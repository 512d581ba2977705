// One physics step of 20 bodies (10 capsules, 10 boxes) dropped onto a ground box, through
// our layer (PhysicsWorld: sync, Bullet step, write-back, contact callbacks) and through a
// raw Bullet world set up the same way. The layer should stay within 1.3x of raw Bullet.
// Every 100 steps (2 s) the bodies are put back up, so the average covers falling, impacts
// and resting rather than a world that has gone to sleep.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/raw_bullet.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace {

constexpr int kBodies = 20;
constexpr float kStep = 0.02f;  // s
constexpr int kStepsPerDrop = 100;
constexpr float kCapsuleRadius = 0.4f;
constexpr float kCapsuleHeight = 1.8f;  // full height, caps included

glm::vec3 StartPosition(int i) {
    return {-9.f + 2.f * static_cast<float>(i % 10), i < 10 ? 2.f : 5.f, 0.f};
}

// Matches the layer's defaults: angular drag 0.05 as damping at a 0.02 s step, friction 0.6
// combined by average (raw Bullet multiplies, hence the square root), sleeping thresholds.
float AngularDamping() {
    return 1.f - std::pow(1.f / (1.f + 0.05f * kStep), 1.f / kStep);
}

// A headless engine (physics installed) on its own temporary folder, removed afterwards.
struct BenchEngine {
    static engine::EngineConfig Config(const std::filesystem::path& dir) {
        engine::EngineConfig config;
        config.dataDir = dir;
        return config;
    }
    explicit BenchEngine(const char* folder)
        : dir(std::filesystem::temp_directory_path() / folder), eng(Config(dir)) {}
    ~BenchEngine() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
    engine::Engine eng;
};

// A 40 m ground box with its top at y = 0.
void AddGround(engine::World& world, int layer = 0) {
    auto& ground = world.CreateObject("ground");
    if (layer) ground.SetLayer(layer);
    ground.transform().SetPosition({0.f, -0.5f, 0.f});
    ground.AddComponent<engine::BoxCollider>().SetSize({40.f, 1.f, 40.f});
}

void BM_PhysicsStep_RawBullet(benchmark::State& state) {
    benchsupport::RawBulletWorld raw(false);
    btDiscreteDynamicsWorld& world = raw.world;
    const float friction = std::sqrt(0.6f);

    btBoxShape groundShape(btVector3(20.f, 0.5f, 20.f));
    btRigidBody::btRigidBodyConstructionInfo groundInfo(0.f, nullptr, &groundShape);
    groundInfo.m_startWorldTransform.setOrigin(btVector3(0.f, -0.5f, 0.f));
    groundInfo.m_friction = friction;
    btRigidBody ground(groundInfo);
    world.addRigidBody(&ground);

    btCapsuleShape capsule(kCapsuleRadius, kCapsuleHeight - 2.f * kCapsuleRadius);
    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    box.setMargin(0.04f);
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (int i = 0; i < kBodies; ++i) {
        btCollisionShape* shape = i % 2 ? static_cast<btCollisionShape*>(&box) : &capsule;
        btVector3 inertia;
        shape->calculateLocalInertia(1.f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, shape, inertia);
        info.m_friction = friction;
        info.m_linearSleepingThreshold = 0.1f;
        info.m_angularSleepingThreshold = 0.1f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        bodies.back()->setDamping(0.f, AngularDamping());
        world.addRigidBody(bodies.back().get());
    }
    auto reset = [&] {
        for (int i = 0; i < kBodies; ++i) {
            const glm::vec3 p = StartPosition(i);
            bodies[i]->setCenterOfMassTransform(benchsupport::Placed(btVector3(p.x, p.y, p.z)));
            bodies[i]->setLinearVelocity(btVector3(0.f, 0.f, 0.f));
            bodies[i]->setAngularVelocity(btVector3(0.f, 0.f, 0.f));
            bodies[i]->activate(true);
        }
    };
    reset();
    int step = 0;
    for (auto _ : state) {
        if (++step % kStepsPerDrop == 0) reset();
        world.stepSimulation(kStep, 0, kStep);
    }
    state.SetItemsProcessed(state.iterations());
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeRigidBody(&ground);
}
BENCHMARK(BM_PhysicsStep_RawBullet);

void BM_PhysicsStep_Dashfall(benchmark::State& state) {
    BenchEngine bench("dashfall-physics-bench");
    engine::World& world = bench.eng.world();
    engine::PhysicsWorld& physics = *engine::PhysicsWorld::Current();

    AddGround(world);
    std::vector<engine::Rigidbody*> bodies;
    for (int i = 0; i < kBodies; ++i) {
        auto& go = world.CreateObject("body");
        if (i % 2) {
            go.AddComponent<engine::BoxCollider>();
        } else {
            auto& c = go.AddComponent<engine::CapsuleCollider>();
            c.SetRadius(kCapsuleRadius);
            c.SetHeight(kCapsuleHeight);
        }
        bodies.push_back(&go.AddComponent<engine::Rigidbody>());
    }
    auto reset = [&] {
        for (int i = 0; i < kBodies; ++i) {
            engine::Transform& t = bodies[i]->transform();
            t.SetPosition(StartPosition(i));
            t.SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
            bodies[i]->SetVelocity(glm::vec3(0.f));
            bodies[i]->SetAngularVelocity(glm::vec3(0.f));
        }
    };
    reset();
    physics.SyncTransforms();  // the bodies join the world outside the timed loop
    int step = 0;
    for (auto _ : state) {
        if (++step % kStepsPerDrop == 0) reset();
        physics.FixedStep(kStep);
        physics.AfterFixedStep();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStep_Dashfall);

// A fighter's ground test: a sphere swept down through a scene of 20 fighters (capsule, rigid
// body, trigger attack area on a child) on a ground box. autoSyncTransforms stays off, so
// this prices the cast alone, not the Transform sync walk.
void BM_SphereCast_Dashfall(benchmark::State& state) {
    BenchEngine bench("dashfall-physics-bench-query");
    engine::World& world = bench.eng.world();
    engine::PhysicsWorld& physics = *engine::PhysicsWorld::Current();
    AddGround(world, 8);
    for (int i = 0; i < kBodies; ++i) {
        auto& go = world.CreateObject("fighter");
        go.SetLayer(7);
        go.transform().SetPosition({-9.5f + static_cast<float>(i), 1.f, 0.f});
        go.AddComponent<engine::CapsuleCollider>().SetRadius(0.4f);
        go.AddComponent<engine::Rigidbody>();
        auto& area = world.CreateObject("area", &go.transform());
        area.AddComponent<engine::SphereCollider>().SetIsTrigger(true);
    }
    bench.eng.RunFrames(120);
    const uint32_t groundMask = engine::LayerBit(8);
    for (auto _ : state) {
        auto hit = physics.SphereCast({0.5f, 0.35f, 0.f}, 0.4f, {0.f, -1.f, 0.f}, 0.3f, groundMask);
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SphereCast_Dashfall);

}  // namespace
