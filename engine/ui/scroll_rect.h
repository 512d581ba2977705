// ScrollRect: drags its `content` rectangle inside a `viewport` rectangle (none: its own
// object's) with the pointer. The content must be a child of the viewport. With
// Clamped movement the content never uncovers the viewport where it is larger, and stays
// put where it is smaller. With inertia the content glides on after release, slowing by
// decelerationRate per second. Times are unscaled, so a paused game still scrolls.
//
// Normalized positions: 0 shows the content's left (bottom) end, 1 its right (top) end.
// There is no elastic movement (overscroll that springs back).
#pragma once
#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class ScrollRect final : public Component, public DragHandler {
  public:
    enum class MovementType { Unrestricted, Clamped };

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;  // none: this object's RectTransform
    bool horizontal = true;
    bool vertical = false;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;  // fraction of the speed kept after one second
    Event<glm::vec2> onValueChanged;  // normalized position after each move

    glm::vec2 velocity() const { return velocity_; }  // canvas units per second
    void StopMovement() { velocity_ = glm::vec2(0.f); }

    // 0..1 along each axis; content that fits the view reads 0 (1 if pushed past its start).
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    // Moves the content to show the given fraction (clamped to 0..1 when Clamped); lays
    // the UI out first so that freshly built content has its size.
    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);

    void Awake() override { RequireRectTransform(gameObject()); }
    void LateUpdate() override;  // inertia and clamping; raises onValueChanged after a move
    void OnDisable() override;   // a drag or glide in progress stops
    // Pointer routing: a press stops the glide; the drag moves the content with the pointer.
    void OnInitializePotentialDrag(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

  private:
    OwnRect rect_;  // its own, the view when no viewport is set
    struct Bounds {
        UiRect view, content;  // viewport local units
    };
    RectTransform* View() const;
    bool GetBounds(Bounds& out) const;
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(int axis, float value);
    // How far the content must move to stop uncovering the view (zero when fine).
    glm::vec2 ClampOffset(const Bounds& b, glm::vec2 delta) const;
    void MoveContentTo(glm::vec2 anchoredPosition);

    bool dragging_ = false;
    glm::vec2 pointerStart_{0.f};  // viewport local
    glm::vec2 contentStart_{0.f};  // content anchored position at drag start
    glm::vec2 prevPosition_{0.f};
    glm::vec2 velocity_{0.f};
};

}  // namespace engine
