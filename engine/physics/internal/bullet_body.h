// Internal: how colliders and bodies map onto Bullet objects. Only the physics sources
// include this (game code never sees Bullet types).
#pragma once
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/physics/physics_material.h"

namespace engine {
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

namespace engine::physics_internal {

inline btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform ToBt(const glm::vec3& p, const glm::quat& r) {
    return btTransform(ToBt(r), ToBt(p));
}

inline bool AllFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool IsZero(const glm::vec3& v) {
    return v == glm::vec3(0.f);
}
inline float MaxOf(const glm::vec3& v) {
    return std::max(v.x, std::max(v.y, v.z));
}

enum class BodyKind : uint8_t {
    Static,    // one collider without a Rigidbody: a fixed collision object
    Rigid,     // a Rigidbody with its solid colliders (or, when it has only triggers, those)
    Follower,  // a trigger riding on a Rigidbody that also has solid colliders
};

struct Pose {
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 scale{1.f};
    bool operator==(const Pose&) const = default;
};

// Marks collision objects that carry a BodyRecord in their user pointer; their userIndex2
// holds the friction and bounce combine modes (bits 0-3 and 4-7).
inline constexpr int kRecordTag = 0x44415348;

struct BodyRecord {
    BodyKind kind = BodyKind::Static;
    Rigidbody* rigidbody = nullptr;  // Rigid: its body; Follower: the body it rides on
    // Declared shapes first so that the object, which points at them, goes first.
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;  // children of a compound root
    std::unique_ptr<btCollisionShape> shape;                     // root shape of `object`
    std::unique_ptr<btCollisionObject> object;                   // a btRigidBody when Rigid
    // Compound child index -> collider, else exactly one. Null once that collider has left
    // (the body is rebuilt before the next step).
    std::vector<Collider*> colliders;
    // Per collider: the Transform pose last pushed (Static/Follower: world; Rigid: relative
    // to the body) and the world scale the shape was built with.
    std::vector<Pose> colliderPoses;
    // Per collider: its Transform's parent when built. A new parent may mean a new owner.
    std::vector<const Transform*> colliderParents;
    bool compound = false;
    bool trigger = false;      // no contact response
    int layer = 0;             // the layer the collision matrix uses
    uint32_t layerBits = 0;    // the colliders' own layers, for query pre-filtering
    PhysicsMaterial material;  // values last pushed to Bullet
    Pose synced;               // Rigid: the body Transform's pose last pushed or written back
    // Rigid, captured just before each step.
    glm::vec3 preStepPosition{0.f};
    glm::quat preStepRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 preStepVelocity{0.f};
    bool movedByGame = false;  // Rigid kinematic: a MovePosition/Rotation was applied this step
    size_t index = 0;          // slot in WorldImpl::records

    // Back to a fresh record's state; the lists keep their room for the next build.
    void Clear() {
        kind = BodyKind::Static;
        rigidbody = nullptr;
        object.reset();  // before the shapes it points at
        shape.reset();
        childShapes.clear();
        colliders.clear();
        colliderPoses.clear();
        colliderParents.clear();
        compound = false;
        trigger = false;
        layer = 0;
        layerBits = 0;
        material = PhysicsMaterial{};
        synced = Pose{};
        preStepPosition = glm::vec3(0.f);
        preStepRotation = glm::quat(1.f, 0.f, 0.f, 0.f);
        preStepVelocity = glm::vec3(0.f);
        movedByGame = false;
        index = 0;
    }

    btRigidBody* body() const {
        return kind == BodyKind::Rigid ? static_cast<btRigidBody*>(object.get()) : nullptr;
    }
    Collider* ColliderAt(int child) const {
        if (!compound) return colliders.empty() ? nullptr : colliders[0];
        return child >= 0 && child < static_cast<int>(colliders.size()) ? colliders[child]
                                                                        : nullptr;
    }
    Collider* primaryCollider() const {
        for (Collider* c : colliders)
            if (c) return c;
        return nullptr;
    }
};

inline BodyRecord* RecordOf(const btCollisionObject* o) {
    return o && o->getUserIndex() == kRecordTag ? static_cast<BodyRecord*>(o->getUserPointer())
                                                : nullptr;
}

}  // namespace engine::physics_internal
