// UiSelectable: base of the pressable controls. It tints its target graphic by state:
//
//   state     when                                             tint (default)
//   Normal    interactable, not pressed                        normalColor (white)
//   Pressed   pointer went down on it and is still over it     pressedColor (0.78 grey)
//   Disabled  not interactable (itself or an enclosing group)  disabledColor (0.78, half alpha)
//
// The UI system applies the tint to the graphic's rendererColor in its Render pass (for
// controls under a canvas), so it matches the frame being drawn. A non-interactable
// control still catches presses (nothing below gets them) but reacts to none.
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
    State state() const;  // as of now (walks the enclosing groups)
    bool isPressed() const { return state() == State::Pressed; }

    void Awake() override;      // adds the RectTransform when missing; takes the graphic
    void Start() override;      // takes the graphic if it was added after the control
    void OnDisable() override;  // the target loses its tint
    // Handling presses is what makes a control the press target; the pressed state itself
    // is read from the UiSystem.
    void OnPointerDown(const PointerEventData&) override {}
    void OnPointerUp(const PointerEventData&) override {}

    // UI pass: shows the state, given whether the enclosing groups allow interaction and
    // whether the control holds the press with the pointer over it.
    virtual void RefreshVisuals(bool groupsInteractable, bool pressed);

  private:
    void ApplyTint(const glm::vec4& tint);
};

}  // namespace engine
