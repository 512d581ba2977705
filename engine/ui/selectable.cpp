/*
 * Derives a control's state from its own flag, its enclosing canvas groups and the UI system's
 * current press, and shows it as a tint on the target graphic. No state is stored: state() works
 * it out on request, while RefreshVisuals is handed the group and press results by its caller.
 */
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
    RequireRectTransform(gameObject());
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<UiGraphic>();
}

void UiSelectable::Start() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<UiGraphic>();
}

void UiSelectable::OnDisable() {
    ApplyTint(glm::vec4(1.f));
}

void UiSelectable::RefreshVisuals(bool groupsInteractable, bool pressed) {
    if (transition != Transition::ColorTint) return;
    const bool usable = interactable && groupsInteractable && isActiveAndEnabled();
    // Disabled wins over pressed. The multiplier also scales alpha, and ApplyTint clamps the
    // result: 0.784 times 2 becomes 1.
    const glm::vec4& tint = !usable ? disabledColor : pressed ? pressedColor : normalColor;
    ApplyTint(tint * colorMultiplier);
}

void UiSelectable::ApplyTint(const glm::vec4& tint) {
    if (UiGraphic* g = targetGraphic.Get()) g->rendererColor = glm::clamp(tint, 0.f, 1.f);
}

}  // namespace engine
