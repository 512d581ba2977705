// UiSelectable: base of the pressable controls. It tints its target graphic by state:
//
//   state     when                                             tint (default)
//   Normal    interactable, not pressed                        normalColor (white)
//   Pressed   pointer went down on it and is still over it     pressedColor (0.78 grey)
//   Disabled  not interactable (itself or an enclosing group)  disabledColor (0.78, half alpha)
//
// The tint goes to the graphic's rendererColor in LateUpdate, so it is current when the
// frame is drawn. A non-interactable control still catches presses (nothing below gets
// them) but reacts to none.
#pragma once
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class UiSelectable : public Component, public PointerDownHandler, public PointerUpHandler {
  public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Handle<UiGraphic> targetGraphic;  // none: the graphic on this object, taken at Awake/Start
    glm::vec4 normalColor{1.f};
    glm::vec4 pressedColor{0.784f, 0.784f, 0.784f, 1.f};
    glm::vec4 disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1.f;

    // Interactable, active and enabled, and allowed by every enclosing canvas group.
    bool IsInteractable() const;
    State state() const;
    bool isPressed() const { return state() == State::Pressed; }

    void Awake() override;
    void Start() override;
    void OnDisable() override;   // the target loses its tint
    void LateUpdate() override;  // applies the tint of the current state
    // Handling presses is what makes a control the press target; the pressed state itself
    // is read from the UiSystem.
    void OnPointerDown(const PointerEventData&) override {}
    void OnPointerUp(const PointerEventData&) override {}

  private:
    void ApplyTint(const glm::vec4& tint);
};

}  // namespace engine
