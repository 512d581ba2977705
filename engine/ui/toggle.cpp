/*
 * Both setters store the value and then push it into the graphic's alpha; SetIsOn alone stops on
 * an equal value and raises the event, last, so listeners find value and graphic already updated.
 */
#include "engine/ui/toggle.h"

namespace engine {

void UiToggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    ShowGraphic();
    onValueChanged.Raise(isOn_);
}

void UiToggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

void UiToggle::OnEnable() {
    ShowGraphic();
}

void UiToggle::RefreshVisuals(bool groupsInteractable, bool pressed) {
    ShowGraphic();
    UiSelectable::RefreshVisuals(groupsInteractable, pressed);
}

void UiToggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void UiToggle::ShowGraphic() {
    if (UiGraphic* g = graphic.Get()) g->rendererColor.a = isOn_ ? 1.f : 0.f;
}

}  // namespace engine
