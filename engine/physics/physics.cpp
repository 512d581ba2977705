/*
 * Static front door to whichever physics world is current. Each call looks the world up afresh
 * through World() and forwards its arguments unchanged, so no state is kept here and a replaced
 * world is picked up at the next call. With no world installed, a call logs a warning and then
 * does nothing or returns a neutral value: zero, false, or an empty result.
 */
#include "engine/physics/physics.h"

#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

// Returns null after logging, so each caller must test the result. The name passed in only labels
// the warning, for example "Physics::Raycast"; overloads share one label. The warning repeats on
// every such call.
PhysicsWorld* World(const char* call) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w)
        log::Warning(std::string("[physics] Physics::") + call +
                     ": no PhysicsWorld installed in the live engine");
    return w;
}

}  // namespace

glm::vec3 Physics::gravity() {
    PhysicsWorld* w = World("gravity");
    // Zero here can mean either a weightless world or no world at all; only the log tells them
    // apart.
    return w ? w->gravity() : glm::vec3(0.f);
}

void Physics::SetGravity(const glm::vec3& gravity) {
    // Without a world the value is dropped, not kept for one installed later. The same holds for
    // the other setters below.
    if (PhysicsWorld* w = World("SetGravity")) w->SetGravity(gravity);
}

bool Physics::queriesHitTriggers() {
    PhysicsWorld* w = World("queriesHitTriggers");
    // The test on w comes first, so the call through it is skipped when null. The false returned
    // then differs from the setting a new world starts with, which is true.
    return w && w->queriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsWorld* w = World("SetQueriesHitTriggers")) w->SetQueriesHitTriggers(hit);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* w = World("IgnoreLayerCollision"))
        w->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* w = World("GetIgnoreLayerCollision");
    // False without a world, which reads as "these layers are not ignored".
    return w && w->GetIgnoreLayerCollision(layerA, layerB);
}

void Physics::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
    if (PhysicsWorld* w = World("IgnoreCollision")) w->IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    PhysicsWorld* w = World("GetIgnoreCollision");
    return w && w->GetIgnoreCollision(a, b);
}

std::optional<RaycastHit> Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                           float maxDistance, uint32_t layerMask,
                                           QueryTriggerInteraction triggers,
                                           const Rigidbody* from) {
    PhysicsWorld* w = World("Raycast");
    // No world looks the same to the caller as a ray that hit nothing. This is the one query here
    // that also passes on a body, `from`.
    return w ? w->Raycast(origin, direction, maxDistance, layerMask, triggers, from) : std::nullopt;
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World("RaycastAll");
    return w ? w->RaycastAll(origin, direction, maxDistance, layerMask, triggers)
             : std::vector<RaycastHit>{};
}

std::optional<RaycastHit> Physics::SphereCast(const glm::vec3& origin, float radius,
                                              const glm::vec3& direction, float maxDistance,
                                              uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World("SphereCast");
    return w ? w->SphereCast(origin, radius, direction, maxDistance, layerMask, triggers)
             : std::nullopt;
}

std::vector<RaycastHit> Physics::SphereCastAll(const glm::vec3& origin, float radius,
                                               const glm::vec3& direction, float maxDistance,
                                               uint32_t layerMask,
                                               QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World("SphereCastAll");
    return w ? w->SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers)
             : std::vector<RaycastHit>{};
}

size_t Physics::SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              float maxDistance, std::vector<RaycastHit>& out, uint32_t layerMask,
                              QueryTriggerInteraction triggers) {
    // Cleared before the lookup, so that a missing world leaves no hits from an earlier call in a
    // reused buffer. Clearing keeps the vector's capacity, which lets repeated sweeps avoid new
    // allocations.
    out.clear();
    PhysicsWorld* w = World("SphereCastAll");
    return w ? w->SphereCastAll(origin, radius, direction, maxDistance, out, layerMask, triggers)
             : 0;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius,
                                              uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World("OverlapSphere");
    // Returns a new vector each time; callers that query often can reuse a buffer with the
    // overload below.
    return w ? w->OverlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

size_t Physics::OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                              uint32_t layerMask, QueryTriggerInteraction triggers) {
    // Emptied first for the same reason as in the sweep above: the returned 0 and the list must
    // agree when there is no world.
    out.clear();
    PhysicsWorld* w = World("OverlapSphere");
    return w ? w->OverlapSphere(center, radius, out, layerMask, triggers) : 0;
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = World("SyncTransforms")) w->SyncTransforms();
}

}  // namespace engine
