// Value types of the physics API: layer masks, force modes, body constraints, bounds and
// query results. Units: metres, seconds, kilograms, radians; everything is world space.
#pragma once
#include <cstdint>
#include <glm/vec3.hpp>

namespace engine {

class Collider;
class Rigidbody;

// Layer masks ----------------------------------------------------------------------------
// Bit n set = layer n included. Layers are the GameObject layers 0..31.
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr int kIgnoreRaycastLayer = 2;  // left out of the default ray mask
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
// The mask of one layer; 0 for layers outside 0..31.
constexpr uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}

// Body settings --------------------------------------------------------------------------
enum class ForceMode {
    Force,           // newtons, spread over the next fixed step (mass matters)
    Acceleration,    // metres per second squared over the next step (mass ignored)
    Impulse,         // newton-seconds, at once (mass matters)
    VelocityChange,  // metres per second, at once (mass ignored)
};

enum class CollisionDetectionMode {
    Discrete,    // overlap tests at each step; fast small bodies may tunnel
    Continuous,  // bodies that move more than about half their size in a step are swept
};

// Which results a query returns for trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal,  // PhysicsWorld::queriesHitTriggers() decides (default: yes)
    Ignore,
    Collide,
};

// World-space axes a body may not move along or turn about. Combine with |.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
// True when every flag of `flags` is set in `c`.
constexpr bool HasConstraints(RigidbodyConstraints c, RigidbodyConstraints flags) {
    return (c & flags) == flags;
}

// Axis-aligned box ----------------------------------------------------------------------
struct Bounds {
    glm::vec3 center{0.f};
    glm::vec3 extents{0.f};  // half the size on each axis, >= 0

    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.f; }
    bool Contains(const glm::vec3& p) const;     // inclusive of the faces
    bool Intersects(const Bounds& other) const;  // touching counts
};

// Query results -------------------------------------------------------------------------
// Transient: the pointers are valid for the current frame only; keep a Handle across frames.
struct RaycastHit {
    glm::vec3 point{0.f};   // where the ray or swept sphere touched the collider
    glm::vec3 normal{0.f};  // surface normal at the point, unit length, facing the caster
    float distance = 0.f;   // along the cast direction from the origin
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body; null for a static collider
};

}  // namespace engine
