// UiToggle: a click flips isOn and raises onValueChanged(isOn). The optional `graphic`
// (a check mark) is shown while on and hidden while off, through its rendererColor alpha.
#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class UiToggle final : public UiSelectable, public PointerClickHandler {
  public:
    Handle<UiGraphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);  // sets the value quietly (restoring saved settings)

    void OnEnable() override;  // shows or hides the graphic for the current value
    // UI pass: the graphic follows isOn (it may have been set after enabling), then the tint.
    void RefreshVisuals(bool groupsInteractable, bool pressed) override;
    void OnPointerClick(const PointerEventData& e) override;  // flips when interactable

  private:
    void ShowGraphic();
    bool isOn_ = false;
};

}  // namespace engine
