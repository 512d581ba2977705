/*
 * Listens to the Animator on the same object from Awake until OnDestroy and passes on two of its
 * named events, ignoring other names.
 */
#include "fighter/presentation/player_animation_event.h"

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"

namespace gameplay {

void PlayerAnimationEvent::Awake() {
    auto* animator = gameObject().GetComponent<engine::Animator>();
    // Without an Animator nothing is relayed, though both methods can still be called directly.
    if (!animator) return;
    listener_ = animator->onAnimationEvent.Subscribe(
        [this](const std::string& name) {
            if (name == kFireSkill) FireSkill();
            if (name == kSkillEnd) SkillEnd();
        },
        this);
}

void PlayerAnimationEvent::OnDestroy() {
    if (auto* animator = gameObject().GetComponent<engine::Animator>())
        animator->onAnimationEvent.UnsubscribeOwner(this);
}

}  // namespace gameplay
