// PhysicsWorld: the rigid-body simulation (Bullet behind this interface), a platform
// subsystem installed for every configuration. Reach it with PhysicsWorld::Current() or
// through the static Physics facade (engine/physics/physics.h).
//
// One fixed step (FixedStep, after every FixedUpdate):
//   1. colliders and bodies added or changed since the last step join the world, and
//      colliders whose object got a new parent find their new owner
//   2. moved Transforms, kinematic moves, layers and materials are pushed to the simulation
//   3. one simulation step of exactly `dt` (no sub-steps)
//   4. dynamic bodies write their pose back to their Transform
//   5. the step's contacts are compared with the last step's
// AfterFixedStep then calls OnTriggerEnter/Stay/Exit (one of the two colliders is a trigger)
// or OnCollisionEnter/Stay/Exit on every component of both objects (and of the Rigidbody's
// object when the collider sits on a child). A pair is reported only when at least one side
// has a Rigidbody, and collisions only when one side is dynamic. A collider that leaves the
// world (disabled, deactivated, destroyed) ends its contacts at once: the other side gets
// the Exit callback right away, unless its own object is being destroyed.
//
// Queries see colliders where the last step (or SyncTransforms) left them; colliders added,
// enabled or resized since are seen at once. Moving a Transform from game code reaches
// queries after SyncTransforms(), the next step, or at once with autoSyncTransforms on
// (which costs a walk over every collider per query). Layer changes take effect at the next
// step. Distances are metres.
#pragma once
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/physics/physics_types.h"

namespace engine {

namespace physics_internal {
struct WorldImpl;
}

class PhysicsWorld final : public Subsystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The live engine's physics world; null when there is no engine or none is installed.
    static PhysicsWorld* Current();
    void OnInstalled() override;  // sets the slot Current() reads
    void OnRemoved() override;
    FramePart framePart() const override { return FramePart::Physics; }

    // Settings -------------------------------------------------------------------------
    glm::vec3 gravity() const;                  // m/s², default (0, -9.81, 0)
    void SetGravity(const glm::vec3& gravity);  // non-finite values are refused with a warning
    // Whether queries with QueryTriggerInteraction::UseGlobal return triggers (default true).
    bool queriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);
    // Whether every query first pushes moved Transforms (default false).
    bool autoSyncTransforms() const;
    void SetAutoSyncTransforms(bool sync);

    // Collision filtering --------------------------------------------------------------
    // Layers 0..31; out-of-range layers are refused with a warning. Symmetric.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // The layers that `layer` collides with, as a mask (0 for an out-of-range layer).
    uint32_t GetLayerCollisionMask(int layer) const;
    // Stops (or restarts) contacts between two colliders. Kept until undone or until
    // either collider is destroyed.
    void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

    // Queries --------------------------------------------------------------------------
    // A direction need not be unit length; a zero or non-finite direction, a negative
    // distance or radius hits nothing. A ray starting inside a collider does not hit it.
    // The nearest hit along the ray. `from`: a body whose solid colliders all hold the
    // origin, so that the ray cannot hit them: they are left out of the test altogether.
    std::optional<RaycastHit> Raycast(
        const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kMaxQueryDistance,
        uint32_t layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
        const Rigidbody* from = nullptr);
    // Every collider the ray hits (one hit each), nearest first.
    std::vector<RaycastHit> RaycastAll(
        const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kMaxQueryDistance,
        uint32_t layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Sweeps a sphere from `origin`; the nearest collider it touches. Colliders that the
    // sphere already overlaps at the origin are not reported.
    std::optional<RaycastHit> SphereCast(
        const glm::vec3& origin, float radius, const glm::vec3& direction,
        float maxDistance = kMaxQueryDistance, uint32_t layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same sweep; every collider it touches (one hit each), nearest first.
    std::vector<RaycastHit> SphereCastAll(
        const glm::vec3& origin, float radius, const glm::vec3& direction,
        float maxDistance = kMaxQueryDistance, uint32_t layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same into `out` (cleared first), for callers that reuse a buffer; returns the count.
    size_t SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                         float maxDistance, std::vector<RaycastHit>& out,
                         uint32_t layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the sphere, each once, in a stable order.
    std::vector<Collider*> OverlapSphere(
        const glm::vec3& center, float radius, uint32_t layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same into `out` (cleared first), for callers that reuse a buffer; returns the count.
    size_t OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                         uint32_t layerMask = kAllLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Pushes pending colliders and moved Transforms to the simulation now (steps do this
    // on their own).
    void SyncTransforms();

    // Diagnostics ----------------------------------------------------------------------
    int objectCount() const;   // Bullet collision objects in the world
    int contactCount() const;  // collider pairs touching after the last step
    // Queries asked since the world was made (benchmarks replay the same load).
    struct QueryCounts {
        int64_t rays = 0;         // Raycast and RaycastAll
        int64_t sphereCasts = 0;  // SphereCast and SphereCastAll
        int64_t overlaps = 0;     // OverlapSphere
    };
    const QueryCounts& queryCounts() const { return queryCounts_; }
    // Blocks the simulation library has taken from the heap in this process; steady play
    // takes none (freed blocks are reused).
    static uint64_t simulationHeapAllocations();

    // Subsystem hooks ------------------------------------------------------------------
    void FixedStep(float dt) override;
    void AfterFixedStep() override;

    static constexpr float kMaxQueryDistance = 100000.f;  // metres; longer casts are clamped

  private:
    friend struct physics_internal::WorldImpl;
    std::unique_ptr<physics_internal::WorldImpl> impl_;
    QueryCounts queryCounts_;
};

}  // namespace engine
