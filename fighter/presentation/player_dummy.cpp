#include "fighter/presentation/player_dummy.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "progression/stat_manager.h"

namespace gameplay {

float PlayerDummy::weight() const {
    return StatManager::base_weight * 5.f;
}

void PlayerDummy::Start() {
    _rigid = gameObject().GetComponent<engine::Rigidbody>();
}

float PlayerDummy::GotDamage(glm::vec3 attackDir, float atkDmgPoint, float impactPoint,
                             bool critical) {
    // Nonsense numbers (NaN, infinities) would spin the dummy for ever: ignore the hit.
    if (!std::isfinite(atkDmgPoint) || !std::isfinite(impactPoint)) return 0.f;
    _totalDmgTaken += atkDmgPoint;
    blowPow = impactPoint / 20.f + _totalDmgTaken / weight() * 10.f + 5.f;
    if (!_rigid) _rigid = gameObject().GetComponent<engine::Rigidbody>();
    if (engine::Rigidbody* body = _rigid.Get()) {
        const float spin = attackDir.x > 0.f ? blowPow * 5.f : -blowPow * 5.f;
        body->SetAngularVelocity(body->angularVelocity() + glm::vec3(0.f, 0.f, spin));
    }
    onGotDamage.Raise(transform().position(), atkDmgPoint, critical);
    StopRoutine(reset_);
    reset_ = StartRoutine(ResetLater());
    return atkDmgPoint;
}

engine::Routine PlayerDummy::ResetLater() {
    co_await engine::WaitForSeconds(kResetDelay);
    ResetStats();
}

}  // namespace gameplay
