// UiButton: raises onClick when the pointer goes down and comes up on it (a click), while
// it is interactable. Presses that turn into a drag of an enclosing scroll area do not click.
#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class UiButton final : public UiSelectable, public PointerClickHandler {
  public:
    Event<> onClick;

    void OnPointerClick(const PointerEventData& e) override;  // Press()
    // Raises onClick as a click would (ignored when not interactable).
    void Press();
};

}  // namespace engine
