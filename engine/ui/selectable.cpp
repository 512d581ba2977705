#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_system.h"

namespace engine {

bool UiSelectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() &&
           CanvasGroup::Accumulate(gameObject()).interactable;
}

UiSelectable::State UiSelectable::state() const {
    if (!IsInteractable()) return State::Disabled;
    const UiSystem* ui = UiSystem::Current();
    if (ui && ui->IsPressing(*this)) return State::Pressed;
    return State::Normal;
}

void UiSelectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<UiGraphic>();
}

// Again at Start: the graphic may have been added after the control.
void UiSelectable::Start() {
    Awake();
}

void UiSelectable::OnDisable() {
    ApplyTint(glm::vec4(1.f));
}

void UiSelectable::LateUpdate() {
    if (transition != Transition::ColorTint) return;
    switch (state()) {
        case State::Normal:
            ApplyTint(normalColor * colorMultiplier);
            break;
        case State::Pressed:
            ApplyTint(pressedColor * colorMultiplier);
            break;
        case State::Disabled:
            ApplyTint(disabledColor * colorMultiplier);
            break;
    }
}

void UiSelectable::ApplyTint(const glm::vec4& tint) {
    if (UiGraphic* g = targetGraphic.Get()) g->rendererColor = glm::clamp(tint, 0.f, 1.f);
}

}  // namespace engine
