/*
 * Scrolls a content rectangle inside a view by changing its anchored position. GetBounds measures
 * both rectangles in the view's local units, and ClampOffset turns those bounds plus a planned
 * move into the correction that keeps the view covered; dragging and gliding share this pair. The
 * drag handlers move the content directly, while LateUpdate measures the drag's speed, glides and
 * clamps after release, and raises onValueChanged. It detects moves by comparing with
 * prevPosition_, so moves made by the handlers or the setters are reported there too.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/ui_system.h"

namespace engine {

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return rect_.Get(*this);
}

// Boxes the content's four screen corners in view space, so a rotated or scaled content still
// gives an axis-aligned extent. Returns false when either rectangle is missing or a corner cannot
// be mapped; callers then leave the content alone.
bool ScrollRect::GetBounds(Bounds& b) const {
    RectTransform* view = View();
    RectTransform* c = content.Get();
    if (!view || !c) return false;
    // Resolved once: each rect()/ScreenToLocalPoint would walk the parent chain again.
    const RectTransform::Frame viewFrame = view->Resolve();
    b.view = viewFrame.localRect();
    glm::vec2 mn(0.f), mx(0.f);
    bool first = true;
    for (const glm::vec2& corner : c->GetScreenCorners()) {
        const auto local = viewFrame.ToLocal(corner);
        if (!local) return false;
        mn = first ? *local : glm::min(mn, *local);
        mx = first ? *local : glm::max(mx, *local);
        first = false;
    }
    b.content = {mn, mx - mn};
    // Content smaller than the view counts as view-sized, placed by its pivot.
    const glm::vec2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = b.view.size[axis] - b.content.size[axis];
        if (excess <= 0.f) continue;
        // With a view of 0..100, content at 60..100 and pivot 1, excess is 60 and the centre moves
        // from 80 to 50. The widened content is then 0..100, so content resting against its
        // pivot's edge needs no correction.
        const float centre = b.content.center()[axis] - excess * (pivot[axis] - 0.5f);
        b.content.size[axis] = b.view.size[axis];
        b.content.min[axis] = centre - b.view.size[axis] * 0.5f;
    }
    return true;
}

glm::vec2 ScrollRect::ClampOffset(const Bounds& b, glm::vec2 delta) const {
    glm::vec2 offset(0.f);
    if (movementType == MovementType::Unrestricted) return offset;
    const bool axes[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!axes[a]) continue;
        // GetBounds made the content at least as large as the view, so at most one edge can be
        // uncovered. View 0..100, content -50..150 and delta +80 put the lower edge at 30, giving
        // an offset of -30.
        const float mn = b.content.min[a] + delta[a];
        const float mx = b.content.max()[a] + delta[a];
        if (mn > b.view.min[a])
            offset[a] = b.view.min[a] - mn;
        else if (mx < b.view.max()[a])
            offset[a] = b.view.max()[a] - mx;
    }
    return offset;
}

void ScrollRect::MoveContentTo(glm::vec2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    const glm::vec2 now = c->anchoredPosition();
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    if (p != now) c->SetAnchoredPosition(p);
}

float ScrollRect::NormalizedPosition(int axis) const {
    Bounds b;
    if (!GetBounds(b)) return 0.f;
    const float hidden = b.content.size[axis] - b.view.size[axis];
    if (hidden <= 1e-3f) return b.view.min[axis] > b.content.min[axis] ? 1.f : 0.f;
    // With the view starting at 0, content at -50 and 100 units hidden, this gives 0.5.
    // Unrestricted movement can take it outside 0..1.
    return (b.view.min[axis] - b.content.min[axis]) / hidden;
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
    if (UiSystem* ui = UiSystem::Current()) ui->UpdateLayout();
    Bounds b;
    RectTransform* c = content.Get();
    if (!c || !GetBounds(b) || !std::isfinite(value)) return;
    if (movementType == MovementType::Clamped) value = std::clamp(value, 0.f, 1.f);
    const float hidden = b.content.size[axis] - b.view.size[axis];
    // Solves NormalizedPosition for the content's start: view start 0, 100 hidden and value 0.25
    // want it at -25, so content now at -50 moves by +25.
    const float delta = (b.view.min[axis] - value * hidden) - b.content.min[axis];
    glm::vec2 p = c->anchoredPosition();
    p[axis] += delta;
    // Bypasses MoveContentTo, so code can also position an axis that is locked for dragging.
    if (std::abs(delta) > 1e-4f) c->SetAnchoredPosition(p);
    velocity_[axis] = 0.f;
}

float ScrollRect::horizontalNormalizedPosition() const {
    return NormalizedPosition(0);
}
float ScrollRect::verticalNormalizedPosition() const {
    return NormalizedPosition(1);
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    SetNormalizedPosition(0, v);
}
void ScrollRect::SetVerticalNormalizedPosition(float v) {
    SetNormalizedPosition(1, v);
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData&) {
    velocity_ = glm::vec2(0.f);
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    RectTransform* view = View();
    RectTransform* c = content.Get();
    if (!view || !c) return;
    const auto local = view->ScreenToLocalPoint(e.position);
    if (!local) return;
    pointerStart_ = *local;
    contentStart_ = c->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    RectTransform* view = View();
    RectTransform* c = content.Get();
    if (!dragging_ || !view || !c) return;
    const auto local = view->ScreenToLocalPoint(e.position);
    if (!local) return;
    // Measured from the drag's start rather than step by step, so the content returns under the
    // pointer after being held at an edge.
    glm::vec2 p = contentStart_ + (*local - pointerStart_);
    Bounds b;
    // The bounds describe the content where it is now, so the clamp needs the move relative to the
    // current position.
    if (GetBounds(b)) p += ClampOffset(b, p - c->anchoredPosition());
    MoveContentTo(p);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    // velocity_ is kept: LateUpdate turns it into the glide.
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = glm::vec2(0.f);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    Bounds b;
    if (!c || !GetBounds(b)) return;
    const float dt = Time::unscaledDeltaTime();
    const glm::vec2 current = c->anchoredPosition();
    const glm::vec2 offset = ClampOffset(b, glm::vec2(0.f));
    if (!dragging_ && (offset != glm::vec2(0.f) || velocity_ != glm::vec2(0.f)) && dt > 0.f) {
        glm::vec2 p = current;
        for (int a = 0; a < 2; ++a) {
            if (offset[a] != 0.f) {
                velocity_[a] = 0.f;  // clamped: stop where the edge is
                continue;
            }
            if (inertia) {
                // Raising to the power dt makes the slowdown independent of frame rate: at 0.135,
                // a speed of 1000 is 135 after one second, however many frames that took.
                velocity_[a] *= std::pow(std::clamp(decelerationRate, 0.f, 1.f), dt);
                if (std::abs(velocity_[a]) < 1.f) velocity_[a] = 0.f;
                p[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0.f;
            }
        }
        const glm::vec2 clamp = ClampOffset(b, p - current);
        for (int a = 0; a < 2; ++a)
            if (clamp[a] != 0.f) velocity_[a] = 0.f;
        MoveContentTo(p + clamp);
    }
    if (dragging_ && inertia && dt > 0.f) {
        const glm::vec2 measured = (c->anchoredPosition() - prevPosition_) / dt;
        // Smooths the drag speed so one uneven frame does not decide the glide. With dt 0.02 a
        // fifth of the difference is taken; from 0.1 upwards the measured speed replaces the old
        // one.
        velocity_ += (measured - velocity_) * std::min(dt * 10.f, 1.f);
    }
    if (!horizontal) velocity_.x = 0.f;
    if (!vertical) velocity_.y = 0.f;
    const glm::vec2 now = c->anchoredPosition();
    if (now != prevPosition_) {
        // Stored before raising, so a move made by a handler is seen as a new change in the next
        // LateUpdate.
        prevPosition_ = now;
        onValueChanged.Raise({NormalizedPosition(0), NormalizedPosition(1)});
    }
}

}  // namespace engine
