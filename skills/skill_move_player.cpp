/*
 * Moves a fighter through its rigidbody each fixed step and keeps its collision layer in line with
 * that until disabled.
 */
#include "skills/skill_move_player.h"

#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "fighter/player.h"

namespace skill {

void SkillMovePlayer::FixedUpdate() {
    gameplay::Player* p = player.Get();
    if (!p || p->IsOut()) return;
    // Set again on each step, so a layer change made elsewhere in between does not last.
    p->gameObject().SetLayer(gameplay::Player::layer_dashing);
    const glm::vec3 delta =
        (p->transform().forward() * forwardSpeed + glm::vec3(0.f, 1.f, 0.f) * upSpeed) *
        engine::Time::fixedDeltaTime();
    p->MovePosition(p->rb().position() + delta);
}

void SkillMovePlayer::OnDisable() {
    gameplay::Player* p = player.Get();
    // A dash still in progress keeps the layer, and a layer set by other code is left alone.
    if (p && p->gameObject().layer() == gameplay::Player::layer_dashing && !p->IsDashing())
        p->gameObject().SetLayer(gameplay::Player::layer_player);
}

}  // namespace skill
