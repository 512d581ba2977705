/*
 * Routes pointer clicks and direct calls through one interactable check.
 */
#include "engine/ui/button.h"

namespace engine {

void UiButton::OnPointerClick(const PointerEventData&) {
    Press();
}

void UiButton::Press() {
    if (IsInteractable()) onClick.Raise();
}

}  // namespace engine
