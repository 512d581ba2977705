// Physics: static facade over the live engine's PhysicsWorld, for game code
// (Physics::Raycast(...) instead of PhysicsWorld::Current()->Raycast(...)). Every call
// logs a warning and does nothing (returns no hit) when no PhysicsWorld is installed.
#pragma once
#include <optional>
#include <vector>

#include "engine/physics/physics_world.h"

namespace engine {

// Gives game code one static entry point for world settings, collision filters between layers or
// collider pairs, and ray, sphere-cast and overlap queries. The class declares no data members, so
// settings live in the world that is current when a call is made, not here. Queries share trailing
// filters: a layer mask, then a trigger mode that by default follows the global setting.
// Single-hit queries return an optional, and an empty one can mean either a miss or that no world
// was installed.
class Physics {
  public:
    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& gravity);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);

    // Without an explicit mask this tests kDefaultRaycastLayers, whereas OverlapSphere starts from
    // kAllLayers, so the two can disagree about the same collider.
    static std::optional<RaycastHit> Raycast(
        const glm::vec3& origin, const glm::vec3& direction,
        float maxDistance = PhysicsWorld::kMaxQueryDistance,
        uint32_t layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
        const Rigidbody* from = nullptr);
    static std::vector<RaycastHit> RaycastAll(
        const glm::vec3& origin, const glm::vec3& direction,
        float maxDistance = PhysicsWorld::kMaxQueryDistance,
        uint32_t layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::optional<RaycastHit> SphereCast(
        const glm::vec3& origin, float radius, const glm::vec3& direction,
        float maxDistance = PhysicsWorld::kMaxQueryDistance,
        uint32_t layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(
        const glm::vec3& origin, float radius, const glm::vec3& direction,
        float maxDistance = PhysicsWorld::kMaxQueryDistance,
        uint32_t layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Here maxDistance has no default because the required `out` follows it, so callers of this
    // overload state the range themselves.
    static size_t SphereCastAll(
        const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
        std::vector<RaycastHit>& out, uint32_t layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The vector holds plain pointers and owns none of the colliders; do not keep it beyond their
    // lifetime.
    static std::vector<Collider*> OverlapSphere(
        const glm::vec3& center, float radius, uint32_t layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same into `out` (cleared first), for callers that reuse a buffer; the count.
    static size_t OverlapSphere(
        const glm::vec3& center, float radius, std::vector<Collider*>& out,
        uint32_t layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static void SyncTransforms();
};

}  // namespace engine
