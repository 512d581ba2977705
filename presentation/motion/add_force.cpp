/*
 * Each activation starts a routine that waits, then hands the body to physics and launches it.
 * Disabling during the wait cancels the throw.
 */
#include "presentation/motion/add_force.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "presentation/palette.h"

namespace gameplay {

void AddForce::OnEnable() {
    routine_ = StartRoutine(Throw());
}

void AddForce::OnDisable() {
    StopRoutine(routine_);
    routine_ = 0;
}

engine::Routine AddForce::Throw() {
    co_await engine::WaitForSeconds(kDelay);
    auto* body = gameObject().GetComponent<engine::Rigidbody>();
    if (!body) co_return;
    // Comes before the push, because a kinematic body does not respond to forces.
    body->SetIsKinematic(false);
    body->SetUseGravity(true);
    const glm::quat turn = transform().rotation();
    const glm::vec3 push = relative ? turn * moveForce : moveForce;
    body->AddForce(push, engine::ForceMode::VelocityChange);
    // One factor scales all three axes, so a negative one reverses the spin: (0, 2, 0) with -1.5
    // gives (0, -3, 0).
    const float k =
        randomRotateForce ? engine::random::Named(palette::kLookStream).Range(-3.f, 3.f) : 1.f;
    body->SetAngularVelocity(body->angularVelocity() + turn * (rotateForce * k));
}

}  // namespace gameplay
