// Rigidbody: puts its object under the physics simulation. Each fixed step the body's
// pose is written back to its Transform; moving the Transform (or a parent) from game code
// teleports the body, keeping its velocity. A kinematic body is moved only by game code
// (MovePosition/MoveRotation or its Transform) and pushes dynamic bodies without being
// pushed back.
//
// Settings may be changed at any time; velocities, forces and moves given before the body
// has joined the world (it joins at the next physics step or query) are kept for it.
#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "engine/core/component.h"
#include "engine/physics/physics_types.h"

namespace engine {

namespace physics_internal {
struct WorldImpl;
struct BodyRecord;
}  // namespace physics_internal

class Rigidbody final : public Component {
  public:
    // Mass and damping -----------------------------------------------------------------
    float mass() const { return mass_; }
    void SetMass(float kilograms);  // must be finite and > 0; otherwise refused with a warning
    // Linear drag per second, as a factor 1 / (1 + drag * dt) on the velocity each step.
    float drag() const { return drag_; }
    void SetDrag(float drag);  // >= 0; otherwise refused with a warning
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);  // >= 0; otherwise refused with a warning

    // Motion ---------------------------------------------------------------------------
    glm::vec3 velocity() const;  // m/s
    // Frozen axes (constraints) are left at zero. Non-finite values are refused.
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 angularVelocity() const;  // rad/s about world axes
    void SetAngularVelocity(const glm::vec3& radiansPerSecond);
    // Adds a force at the centre of mass; ignored by kinematic bodies (see ForceMode).
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    // Pose -----------------------------------------------------------------------------
    // The body's pose in the simulation (the Transform's before it has joined the world).
    glm::vec3 position() const;
    glm::quat rotation() const;
    // Moves the body to `position` during the next fixed step: a kinematic body travels
    // there (pushing what it meets), a dynamic one is placed there keeping its velocity.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    // Switches -------------------------------------------------------------------------
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    // Switching either way stops the body (velocity and spin become zero).
    void SetIsKinematic(bool kinematic);
    CollisionDetectionMode collisionDetectionMode() const { return detection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    RigidbodyConstraints constraints() const { return constraints_; }
    // Frozen position axes keep their value exactly; freezing all three rotation axes keeps
    // the rotation exactly.
    void SetConstraints(RigidbodyConstraints constraints);

    // Sleeping -------------------------------------------------------------------------
    // A sleeping body costs nothing until something wakes it (a force, a velocity, a move,
    // a contact with an awake body). Sleep also stops it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

  private:
    void OnEnable() override;
    void OnDisable() override;

    friend struct physics_internal::WorldImpl;
    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    // Kept while the body is outside the world and handed to it when it joins.
    glm::vec3 velocity_{0.f};
    glm::vec3 angularVelocity_{0.f};
    glm::vec3 pendingForce_{0.f};
    bool sleepPending_ = false;
    std::optional<glm::vec3> movePosition_;
    std::optional<glm::quat> moveRotation_;
    physics_internal::WorldImpl* physics_ = nullptr;  // set while in the physics world
    physics_internal::BodyRecord* record_ = nullptr;  // its Bullet body; null while pending
};

}  // namespace engine
