// Pointer event interfaces. A component that also derives from one of these receives the
// matching events from the UiSystem while it is active and enabled. Events go to the
// first object, from the hit graphic up through its parents, that handles them.
//
// Press sequence (primary pointer):
//   down  -> OnPointerDown on the press target (the first down handler, else the first
//            click handler); OnInitializePotentialDrag on the first drag handler
//   move  -> past UiSystem::dragThreshold pixels: OnBeginDrag, then OnDrag every frame;
//            if the drag target is not the press target, the press target gets
//            OnPointerUp at once and no click
//   up    -> OnPointerUp on the press target; OnPointerClick when the first click
//            handler under the pointer is the press target; OnEndDrag when dragging
#pragma once
#include <glm/vec2.hpp>

namespace engine {

struct PointerEventData {
    glm::vec2 position{0.f};       // screen pixels, origin bottom-left
    glm::vec2 pressPosition{0.f};  // where the pointer went down
    glm::vec2 delta{0.f};          // movement since the previous frame, pixels
};

class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};

class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};

class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void OnInitializePotentialDrag(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
    virtual void OnDrag(const PointerEventData& e) = 0;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

}  // namespace engine
