// Collider: the shape of an object for collisions, triggers and queries (Box, Sphere and
// Capsule below). A collider belongs to the nearest enabled Rigidbody on its object or a
// parent; without one it is static, and moving its Transform moves it.
//
// Colliders of a Rigidbody (on its object or on children without a Rigidbody of their own)
// are joined into that body: its solid colliders form one compound shape, its triggers ride
// along as separate trigger volumes. A body with only triggers is itself a trigger. For the
// joined solid colliders, the layer matrix and IgnoreCollision use the body object's layer
// and act on the body as a whole, and the first collider's material applies.
//
// Ownership is looked up again when a Rigidbody joins or leaves, or when the collider's own
// object gets a new parent (re-parenting a further ancestor is not noticed).
//
// The collider is in the physics world while it is enabled and its object is active;
// disabling either removes it (ending its trigger and collision contacts at once). The
// Transform's lossy scale scales the shape (its absolute value; shear is ignored).
#pragma once
#include <glm/vec3.hpp>
#include <memory>

#include "engine/core/component.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/physics_types.h"

namespace engine {

class Rigidbody;
namespace physics_internal {
struct WorldImpl;
struct BodyRecord;
}  // namespace physics_internal

class Collider : public Component {
  public:
    enum class Shape { Box, Sphere, Capsule };

    ~Collider() override;
    Shape shape() const { return shape_; }

    // Settings -------------------------------------------------------------------------
    bool isTrigger() const { return isTrigger_; }
    // A trigger reports overlaps (OnTrigger*) and pushes nothing.
    void SetIsTrigger(bool trigger);
    // Centre of the shape in the object's local space (scaled with the Transform).
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& center);  // non-finite values are refused with a warning

    // Materials ------------------------------------------------------------------------
    // This collider's own material: on first use a private copy of the shared one (or of the
    // default), so edits change this collider only.
    PhysicsMaterial& material();
    // The shared material; null means the default (friction 0.6, bounciness 0, Average).
    const std::shared_ptr<PhysicsMaterial>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<PhysicsMaterial> material);
    // The values in use: the material, or the default when there is none.
    const PhysicsMaterial& effectiveMaterial() const;

    // State ----------------------------------------------------------------------------
    // World-space box around the shape at the Transform's current pose.
    virtual Bounds bounds() const = 0;
    // The Rigidbody this collider moves with; null when static.
    Rigidbody* attachedRigidbody() const;
    // True while the collider takes part in the physics world (enabled, active, installed).
    bool simulated() const { return physics_ != nullptr; }

  protected:
    explicit Collider(Shape shape) : shape_(shape) {}
    // Subclasses call this after changing their size so that the shape is rebuilt.
    void ShapeChanged();

  private:
    void OnEnable() final;
    void OnDisable() final;

    friend struct physics_internal::WorldImpl;
    Shape shape_;
    bool isTrigger_ = false;
    glm::vec3 center_{0.f};
    std::shared_ptr<PhysicsMaterial> material_;
    bool ownsMaterial_ = false;                       // material() made a private copy
    physics_internal::WorldImpl* physics_ = nullptr;  // set while in the physics world
    physics_internal::BodyRecord* record_ =
        nullptr;           // the Bullet object holding it; null while pending
    int childIndex_ = -1;  // slot in the record's compound
    uint32_t epoch_ = 0;   // bumped at each removal, so queued contact events for it lapse
};

}  // namespace engine
