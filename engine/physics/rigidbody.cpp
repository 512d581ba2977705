/*
 * Keeps a body's settings and motion in members and mirrors them to a Bullet body whenever one
 * exists. OnEnable only queues the body with the world, which builds the Bullet body later and
 * sets record_; until then setters just store and getters answer from the members or the
 * Transform. A non-null record_ implies a non-null physics_, which is why the setters test only
 * the former. Setters store the member first and then let the world apply it from the record.
 * Invalid numbers are refused before anything changes.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/internal/world_impl.h"
#include "engine/physics/physics_world.h"

namespace engine {

using physics_internal::AllFinite;
using physics_internal::IsZero;
using physics_internal::ToBt;
using physics_internal::ToGlm;

namespace {

// Zeroes the components whose flag is set: (1, 2, 3) with the y flag becomes (1, 0, 3).
glm::vec3 Mask(const glm::vec3& v, RigidbodyConstraints c, RigidbodyConstraints x,
               RigidbodyConstraints y, RigidbodyConstraints z) {
    return {HasConstraints(c, x) ? 0.f : v.x, HasConstraints(c, y) ? 0.f : v.y,
            HasConstraints(c, z) ? 0.f : v.z};
}

glm::vec3 MaskLinear(const glm::vec3& v, RigidbodyConstraints c) {
    using RC = RigidbodyConstraints;
    return Mask(v, c, RC::FreezePositionX, RC::FreezePositionY, RC::FreezePositionZ);
}

glm::vec3 MaskAngular(const glm::vec3& v, RigidbodyConstraints c) {
    using RC = RigidbodyConstraints;
    return Mask(v, c, RC::FreezeRotationX, RC::FreezeRotationY, RC::FreezeRotationZ);
}

}  // namespace

void Rigidbody::OnEnable() {
    auto* w = physics_internal::WorldImpl::Of(PhysicsWorld::Current());
    if (!w) {
        log::Warning("[physics] no PhysicsWorld installed; body on '" + gameObject().name() +
                     "' is not simulated");
        // physics_ stays null, so OnDisable has nothing to undo and the setters still work on the
        // members alone.
        return;
    }
    w->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (physics_) physics_->RemoveBody(*this);
}

// Mass and damping ----------------------------------------------------------------------

void Rigidbody::SetMass(float kilograms) {
    // Bullet treats zero mass as a static body, and AddForce divides by the mass for impulses, so
    // zero must never be stored.
    if (!std::isfinite(kilograms) || kilograms <= 0.f) {
        log::Warning("[physics] body on '" + gameObject().name() + "': mass " +
                     std::to_string(kilograms) + " refused; use a finite value > 0");
        return;
    }
    mass_ = kilograms;
    if (record_) physics_->ApplyMass(*record_);
}

void Rigidbody::SetDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0.f) {
        log::Warning("[physics] body on '" + gameObject().name() + "': drag " +
                     std::to_string(drag) + " refused; use a finite value >= 0");
        return;
    }
    // Stored before ApplyDamping, which is handed only the record. A drag of 2 with a step of 0.02
    // s scales the velocity by 1 / 1.04, about 0.96, each step.
    drag_ = drag;
    if (record_) physics_->ApplyDamping(*record_);
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0.f) {
        log::Warning("[physics] body on '" + gameObject().name() + "': angular drag " +
                     std::to_string(drag) + " refused; use a finite value >= 0");
        return;
    }
    angularDrag_ = drag;
    if (record_) physics_->ApplyDamping(*record_);
}

// Motion --------------------------------------------------------------------------------

glm::vec3 Rigidbody::velocity() const {
    // The member can be out of date while a record exists, since the simulation changes only the
    // Bullet body; RemoveBody copies the value back.
    return record_ ? ToGlm(record_->body()->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (!AllFinite(velocity)) {
        log::Warning("[physics] body on '" + gameObject().name() +
                     "': non-finite velocity refused");
        return;
    }
    velocity_ = MaskLinear(velocity, constraints_);
    // Bullet derives a kinematic body's velocity from its movement, so the value is not pushed to
    // it.
    if (!record_ || isKinematic_) return;
    btRigidBody* b = record_->body();
    b->setLinearVelocity(ToBt(velocity_));
    // Setting zero must not wake a sleeping body.
    if (!IsZero(velocity_)) b->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
    return record_ ? ToGlm(record_->body()->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& spin) {
    if (!AllFinite(spin)) {
        log::Warning("[physics] body on '" + gameObject().name() +
                     "': non-finite angular velocity refused");
        return;
    }
    angularVelocity_ = MaskAngular(spin, constraints_);
    if (!record_ || isKinematic_) return;
    btRigidBody* b = record_->body();
    b->setAngularVelocity(ToBt(angularVelocity_));
    if (!IsZero(angularVelocity_)) b->activate(true);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!AllFinite(force)) {
        log::Warning("[physics] body on '" + gameObject().name() + "': non-finite force refused");
        return;
    }
    // Leaves before the wake-up at the end, so a zero force does not disturb a sleeping body.
    if (isKinematic_ || IsZero(force)) return;
    btRigidBody* b = record_ ? record_->body() : nullptr;
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration: {
            // Multiplying by the mass cancels Bullet's division: an acceleration of 3 on 2 kg
            // becomes a force of 6 and still yields 3. Before the body joins, such forces add up
            // in pendingForce_.
            const glm::vec3 f = mode == ForceMode::Acceleration ? force * mass_ : force;
            if (b)
                b->applyCentralForce(ToBt(f));  // cleared by Bullet after the next step
            else
                pendingForce_ += MaskLinear(f, constraints_);
            break;
        }
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: {
            // Changes the velocity at once instead of waiting for the step: an impulse of 10 on 4
            // kg adds 2.5 m/s. The linear factor drops frozen axes on a live body, as MaskLinear
            // does for a pending one.
            const glm::vec3 dv = mode == ForceMode::Impulse ? force / mass_ : force;
            if (b)
                b->setLinearVelocity(b->getLinearVelocity() + ToBt(dv) * b->getLinearFactor());
            else
                velocity_ += MaskLinear(dv, constraints_);
            break;
        }
    }
    // Applying a force or velocity does not wake a Bullet body, and a sleeping one would not move.
    if (b) b->activate(true);
}

// Pose ----------------------------------------------------------------------------------

glm::vec3 Rigidbody::position() const {
    return record_ ? ToGlm(record_->body()->getWorldTransform().getOrigin())
                   : transform().position();
}

glm::quat Rigidbody::rotation() const {
    return record_ ? ToGlm(record_->body()->getWorldTransform().getRotation())
                   : transform().rotation();
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    if (!AllFinite(position)) {
        log::Warning("[physics] body on '" + gameObject().name() +
                     "': non-finite MovePosition refused");
        return;
    }
    // Only stored until the next fixed step consumes it, so the last of several calls wins and
    // position() does not show the target before then.
    movePosition_ = position;
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    const float len2 = glm::dot(rotation, rotation);
    // A squared length under 1e-12 is a length under 1e-6, too short to normalize reliably. NaN
    // and overflow fail the finite test; a quaternion of length 2 passes and is scaled to 1.
    if (!std::isfinite(len2) || len2 < 1e-12f) {
        log::Warning("[physics] body on '" + gameObject().name() +
                     "': invalid MoveRotation refused");
        return;
    }
    moveRotation_ = glm::normalize(rotation);
}

// Switches ------------------------------------------------------------------------------

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (record_) physics_->ApplyGravity(*record_);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // Leaving early matters: setting the same value again must not stop a moving body.
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    velocity_ = glm::vec3(0.f);
    angularVelocity_ = glm::vec3(0.f);
    // Force gathered while dynamic must not reappear after a switch to kinematic and back.
    pendingForce_ = glm::vec3(0.f);
    if (record_) physics_->ApplyKinematic(*record_);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    detection_ = mode;
    if (record_) physics_->ApplyCcd(*record_);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    // Masks the stored values so that a pending body does not join with motion along a newly
    // frozen axis; a live body is handled by ApplyFactors.
    velocity_ = MaskLinear(velocity_, constraints_);
    angularVelocity_ = MaskAngular(angularVelocity_, constraints_);
    if (record_) physics_->ApplyFactors(*record_);
}

// Sleeping ------------------------------------------------------------------------------

void Rigidbody::Sleep() {
    if (isKinematic_) return;
    velocity_ = glm::vec3(0.f);
    angularVelocity_ = glm::vec3(0.f);
    if (!record_) {
        // Remembered because there is no Bullet body to put to sleep yet.
        sleepPending_ = true;
        return;
    }
    btRigidBody* b = record_->body();
    // Cleared before sleeping, or the body would resume its old motion when woken.
    b->setLinearVelocity(btVector3(0.f, 0.f, 0.f));
    b->setAngularVelocity(btVector3(0.f, 0.f, 0.f));
    b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    // Cleared even without a record, so Sleep followed by WakeUp before joining leaves no sleep
    // request behind.
    sleepPending_ = false;
    if (record_ && !isKinematic_) record_->body()->activate(true);
}

bool Rigidbody::IsSleeping() const {
    if (!record_) return sleepPending_;
    return record_->body()->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
