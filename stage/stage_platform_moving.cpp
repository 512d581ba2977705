/*
 * Slides a platform between two local points by driving a kinematic body. Awake prepares the body,
 * Start draws the period and end point, and a coroutine raises _moving, until which FixedUpdate
 * does nothing. The path is kept in local space and converted at each step, so it follows the
 * parent.
 */
#include "stage/stage_platform_moving.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "stage/stage_battle.h"
#include "stage/stage_layers.h"

namespace gameplay {

void Stage_PlatformMoving::Awake() {
    gameObject().SetLayer(stage_layers::kLayerCarrier);
    body_ = gameObject().GetComponent<engine::Rigidbody>();
    if (!body_) body_ = &gameObject().AddComponent<engine::Rigidbody>();
    body_->SetIsKinematic(true);
    body_->SetUseGravity(false);
}

void Stage_PlatformMoving::Start() {
    gameObject().SetName("platform_moving");
    _time = random_->Range(2.f, 4.f);
    _stPos = transform().localPosition();
    const float v = random_->Value();
    const float w = random_->Value();
    // For example, w = 0.3 and v = 0.7 take a platform at x = 4 to x = 6.
    const float s = w < 0.5f ? kTravel : -kTravel;
    _enPos = _stPos + (v > 0.5f ? glm::vec3(s, 0.f, 0.f) : glm::vec3(0.f, s, 0.f));
    _moving = false;
    StartRoutine(WaitForFight());
}

engine::Routine Stage_PlatformMoving::WaitForFight() {
    while (!battle_.MayAct(world())) co_await engine::NextFrame();
    _moving = true;
}

void Stage_PlatformMoving::FixedUpdate() {
    if (!_moving) return;
    _t += engine::Time::deltaTime();
    // With _time = 3, c is 0.5 at 1.5 s, about 1 at 3 s and about 0 again at 6 s.
    const float c = std::clamp((1.f - std::cos(_t / _time * 3.141f)) * 0.5f, 0.f, 1.f);
    const glm::vec3 local = _stPos + (_enPos - _stPos) * c;
    const engine::Transform* parent = transform().parent();
    body_->MovePosition(parent ? parent->TransformPoint(local) : local);
}

}  // namespace gameplay
