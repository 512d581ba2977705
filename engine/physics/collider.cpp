/*
 * Tells the physics world when a collider arrives, leaves or changes, and keeps its material.
 * Enabling registers it with the current world; after that a non-null physics_ gates removal and
 * change notices, so setters used outside a world only store their value. The material stays
 * shared until material() makes a private copy.
 */
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/internal/world_impl.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

const PhysicsMaterial kDefaultMaterial{};

}  // namespace

Collider::~Collider() {
    // Forget pairs set up with IgnoreCollision; the ids are unique, so this is tidiness.
    if (auto* w = physics_internal::WorldImpl::Of(PhysicsWorld::Current())) w->ForgetCollider(id());
}

void Collider::OnEnable() {
    auto* w = physics_internal::WorldImpl::Of(PhysicsWorld::Current());
    if (!w) {
        log::Warning("[physics] no PhysicsWorld installed; collider on '" + gameObject().name() +
                     "' is not simulated");
        return;
    }
    w->AddCollider(*this);
}

void Collider::OnDisable() {
    // Goes to the world that took the collider in, not to the current one; null when enabling
    // found no world.
    if (physics_) physics_->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    // Stored before the notice, because the world is handed only the collider and no new value.
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
    if (!physics_internal::AllFinite(center)) {
        log::Warning("[physics] collider on '" + gameObject().name() +
                     "': non-finite centre refused");
        return;
    }
    if (center == center_) return;
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (physics_) physics_->ColliderChanged(*this);
}

PhysicsMaterial& Collider::material() {
    // Copies once; later calls return the same object, and sharedMaterial() then returns it too.
    if (!ownsMaterial_) {
        material_ = std::make_shared<PhysicsMaterial>(material_ ? *material_ : kDefaultMaterial);
        ownsMaterial_ = true;
    }
    return *material_;
}

void Collider::SetSharedMaterial(std::shared_ptr<PhysicsMaterial> material) {
    material_ = std::move(material);
    // Makes the next material() call copy again instead of editing the shared object.
    ownsMaterial_ = false;
}

const PhysicsMaterial& Collider::effectiveMaterial() const {
    return material_ ? *material_ : kDefaultMaterial;
}

Rigidbody* Collider::attachedRigidbody() const {
    if (record_) return record_->rigidbody;
    // Without a record, search upwards from the collider's own object; a disabled body is passed
    // over for an enabled one higher up.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (auto& comp : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->isActiveAndEnabled())
                return rb;
    return nullptr;
}

}  // namespace engine
