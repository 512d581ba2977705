/*
 * Turns anchors, pivot, size and offset into a frame in screen pixels, and keeps the Transform's
 * local position equal to the resolved pivot position. Resolve climbs to the root canvas, or to
 * the top when there is none, and the frames are then computed on the way back down. ResolveUnder
 * first adopts a position that other code wrote to the Transform, which it detects by comparing
 * with written_. Setters of layout values run Sync, change the field, then Apply; SetLayoutAxis
 * leaves out Apply because the UI pass resolves next. Component and child lookups are cached and
 * checked against the current lists on each call.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_source.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_key.h"

namespace engine {
namespace {

// The element's placement in its parent's plane: rotation and scale seen along z.
UiAffine LocalMap(glm::vec2 position, const Transform& t) {
    const glm::vec3 s = t.localScale();
    const glm::quat& q = t.localRotation();
    UiAffine m;
    // Shortcut for an unrotated element; the general branch would give the same axes at the cost
    // of two quaternion products.
    if (q == glm::quat(1.f, 0.f, 0.f, 0.f)) {
        m.x = {s.x, 0.f};
        m.y = {0.f, s.y};
    } else {
        m.x = glm::vec2(q * glm::vec3(s.x, 0.f, 0.f));
        m.y = glm::vec2(q * glm::vec3(0.f, s.y, 0.f));
    }
    m.t = position;
    return m;
}

UiAffine FromMatrix(const glm::mat4& m) {
    // Columns 0 and 1 are the x and y axes and column 3 is the translation; depth is dropped.
    return {glm::vec2(m[0]), glm::vec2(m[1]), glm::vec2(m[3])};
}

// Frame of any node: UI elements resolve through their RectTransform, plain transforms
// inside UI pass their parent's frame on, anything else is a zero-size point.
RectTransform::Frame FrameOf(const Transform& t) {
    if (auto* rt = t.gameObject().GetComponent<RectTransform>()) return rt->Resolve();
    if (t.parent()) return RectTransform::ResolvePlain(t, FrameOf(*t.parent()));
    RectTransform::Frame f;
    f.toScreen = FromMatrix(t.localToWorld());
    return f;
}

Canvas* RootCanvasOn(const RectTransform& rt) {
    Canvas* c = rt.parts().canvas;
    // A canvas that is not a root gives null here, so its object is resolved like an ordinary
    // element.
    return c && c->isRootCanvas() ? c : nullptr;
}

}  // namespace

// Layout values ---------------------------------------------------------------------

glm::vec2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    // Sync has to come before the change. Otherwise Apply would find the pending Transform write
    // and adopt it against the new anchors, or overwrite a newly set anchoredPosition with it. The
    // setters below rely on the same order.
    Sync();
    anchorMin_ = v;
    Apply();
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
    Sync();
    anchorMax_ = v;
    Apply();
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    Sync();
    anchorMin_ = min;
    anchorMax_ = max;
    Apply();
}
void RectTransform::SetPivot(glm::vec2 v) {
    Sync();
    // anchoredPosition is kept, so when both anchors coincide the pivot point stays put and the
    // rectangle shifts around it.
    pivot_ = v;
    Apply();
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
    Sync();
    sizeDelta_ = v;
    Apply();
}
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    Sync();
    anchoredPosition_ = v;
    Apply();
}

glm::vec2 RectTransform::offsetMin() const {
    // With sizeDelta 100, pivot 0.5 and anchoredPosition 0 the offsets are -50 and 50.
    return anchoredPosition() - sizeDelta_ * pivot_;
}
glm::vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (glm::vec2(1.f) - pivot_);
}
void RectTransform::SetOffsetMin(glm::vec2 v) {
    // Moves the bottom-left edges and leaves the top-right ones in place. From offsets -50 and 50
    // with pivot 0.5, setting -30 gives offset 20, sizeDelta 80 and anchoredPosition 10, so
    // offsetMax is still 10 + 40 = 50.
    const glm::vec2 offset = v - offsetMin();
    Sync();
    sizeDelta_ -= offset;
    anchoredPosition_ += offset * (glm::vec2(1.f) - pivot_);
    Apply();
}
void RectTransform::SetOffsetMax(glm::vec2 v) {
    // The mirror case: the size grows by the offset, and the pivot moves by its share of it, which
    // holds offsetMin still.
    const glm::vec2 offset = v - offsetMax();
    Sync();
    sizeDelta_ += offset;
    anchoredPosition_ += offset * pivot_;
    Apply();
}

void RectTransform::StretchToParent() {
    Sync();
    anchorMin_ = glm::vec2(0.f);
    anchorMax_ = glm::vec2(1.f);
    sizeDelta_ = glm::vec2(0.f);
    anchoredPosition_ = glm::vec2(0.f);
    Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const RectTransform* parent = parentRect();
    const float parentSize = parent ? parent->rect().size[axis] : 0.f;
    Sync();
    // The anchors already contribute their span of the parent. For a parent 400 wide, anchors 0 to
    // 0.5 and a wanted size of 300, sizeDelta becomes 300 - 200 = 100. A parent without a
    // RectTransform counts as size 0, as it does in ResolvePlain.
    sizeDelta_[axis] = size - parentSize * (anchorMax_[axis] - anchorMin_[axis]);
    Apply();
}

// Transform values ------------------------------------------------------------------

glm::vec3 RectTransform::localScale() const {
    return transform().localScale();
}
void RectTransform::SetLocalScale(glm::vec3 s) {
    transform().SetLocalScale(s);
}
float RectTransform::rotation() const {
    return transform().localEulerAngles().z;
}
void RectTransform::SetRotation(float degrees) {
    // Replaces the whole rotation, so any tilt about x or y is reset to zero.
    transform().SetLocalEulerAngles({0.f, 0.f, degrees});
}

// Resolved geometry -----------------------------------------------------------------

RectTransform::Frame RectTransform::Resolve() const {
    // The root canvas supplies its own frame, which ends the climb; its anchors and offsets are
    // not used.
    if (Canvas* c = RootCanvasOn(*this)) return c->frame();
    const Transform* parent = transform().parent();
    if (!parent) {
        Frame none;  // not under a canvas: the parent is a zero-size point at the origin
        none.pivot = glm::vec2(0.f);
        return ResolveUnder(none);
    }
    return ResolveUnder(FrameOf(*parent));
}

glm::vec2 RectTransform::AnchorPoint(const Frame& parent) const {
    // The parent's local origin is its pivot, so its minimum corner lies at -pivot * size. For a
    // parent of size 200 with pivot 0.5 and both anchors at 0.25, the result is -100 + 50 = -50.
    const glm::vec2 parentMin = -parent.pivot * parent.size;
    const glm::vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return parentMin + parent.size * anchor;
}

void RectTransform::AdoptTransform(const Frame& parent) const {
    const glm::vec3 local = transform().localPosition();
    // Exact comparison works because written_ holds the very value last stored in the Transform.
    // Only x and y count, so a change of z is not a move.
    if (local.x == written_.x && local.y == written_.y) return;
    // Inverts the pivot formula: with the anchor point at -50, a Transform moved to 10 gives
    // anchoredPosition 60.
    anchoredPosition_ = glm::vec2(local) - AnchorPoint(parent);
    written_ = glm::vec2(local);
}

RectTransform::Frame RectTransform::ResolveUnder(const Frame& parent) const {
    if (Canvas* c = RootCanvasOn(*this)) return c->frame();
    // Must run before pos is computed, or the write below would discard a position set directly on
    // the Transform.
    AdoptTransform(parent);
    Frame f;
    f.size = (anchorMax_ - anchorMin_) * parent.size + sizeDelta_;
    f.pivot = pivot_;
    const glm::vec2 pos = AnchorPoint(parent) + anchoredPosition_;
    Transform& t = transform();
    const float z = t.localPosition().z;
    // Written only on a real change. When the parent resizes, pos differs while the Transform
    // still equals written_, so the move is not mistaken for a direct write. Depth is carried over
    // unchanged.
    if (pos != written_) {
        t.SetLocalPosition({pos, z});
        written_ = pos;
    }
    f.toScreen = parent.toScreen * LocalMap(pos, t);
    return f;
}

RectTransform::Frame RectTransform::ResolvePlain(const Transform& t, const Frame& parent) {
    Frame f;
    f.toScreen = parent.toScreen * LocalMap(glm::vec2(t.localPosition()), t);
    // With no size, the anchors of children all fall on this point and their size comes from
    // sizeDelta alone.
    f.size = glm::vec2(0.f);
    f.pivot = glm::vec2(0.5f);
    return f;
}

void RectTransform::Apply() {
    // The returned frame is dropped; the call is made for its side effect of writing the
    // Transform.
    Resolve();
}

void RectTransform::Sync() const {
    const glm::vec3 local = transform().localPosition();
    // The parent chain is walked only when a direct write is pending, which keeps repeated setter
    // calls cheaper.
    if (local.x != written_.x || local.y != written_.y) Resolve();
}

UiRect RectTransform::rect() const {
    return Resolve().localRect();
}
glm::mat4 RectTransform::localToScreen() const {
    const UiAffine a = Resolve().toScreen;
    glm::mat4 m(1.f);
    m[0] = glm::vec4(a.x, 0.f, 0.f);
    m[1] = glm::vec4(a.y, 0.f, 0.f);
    m[3] = glm::vec4(a.t, 0.f, 1.f);
    return m;
}

std::array<glm::vec2, 4> RectTransform::GetScreenCorners() const {
    const Frame f = Resolve();
    const UiRect r = f.localRect();
    const glm::vec2 mn = r.min, mx = r.max();
    const glm::vec2 local[4] = {{mn.x, mn.y}, {mx.x, mn.y}, {mx.x, mx.y}, {mn.x, mx.y}};
    std::array<glm::vec2, 4> out;
    for (int i = 0; i < 4; ++i) out[i] = f.toScreen.Apply(local[i]);
    return out;
}

UiRect RectTransform::screenRect() const {
    const auto c = GetScreenCorners();
    // Starts from a real corner, since starting at zero would stretch the bounds to the screen
    // origin.
    glm::vec2 mn = c[0], mx = c[0];
    for (const auto& p : c) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    return {mn, mx - mn};
}

glm::vec2 RectTransform::LocalToScreenPoint(glm::vec2 local) const {
    return Resolve().ToScreen(local);
}

std::optional<glm::vec2> RectTransform::ScreenToLocalPoint(glm::vec2 screen) const {
    return Resolve().ToLocal(screen);
}

bool RectTransform::Contains(glm::vec2 screenPoint) const {
    return Resolve().Contains(screenPoint);
}

glm::vec2 RectTransform::Frame::ToScreen(glm::vec2 local) const {
    return toScreen.Apply(local);
}

std::optional<glm::vec2> RectTransform::Frame::ToLocal(glm::vec2 screen) const {
    // Only the x/y plane matters: invert the 2D part of the matrix.
    const float a = toScreen.x.x, b = toScreen.y.x, c = toScreen.x.y, d = toScreen.y.y;
    const float det = a * d - b * c;
    // A zero scale on either axis makes the determinant zero, and dividing by it would give no
    // usable point. Contains then reports false for every point.
    if (std::abs(det) < 1e-12f) return std::nullopt;
    const glm::vec2 p = screen - toScreen.t;
    // For axes (2, 0) and (0, 2) the determinant is 4, so a screen offset of (10, 6) maps to (5,
    // 3).
    return glm::vec2((d * p.x - b * p.y) / det, (-c * p.x + a * p.y) / det);
}

bool RectTransform::Frame::Contains(glm::vec2 screen) const {
    const auto local = ToLocal(screen);
    return local && localRect().Contains(*local);
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // Goes on to the top instead of stopping at the first hit, so the outermost canvas wins over
    // nested ones.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

RectTransform* RectTransform::parentRect() const {
    const Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

// Parts ---------------------------------------------------------------------------------

const RectTransform::Parts& RectTransform::parts() const {
    const auto& comps = gameObject().components();
    const ObjectId last = comps.empty() ? ObjectId{} : comps.back()->id();
    // Adding changes the last id; removing changes the count or the last id.
    if (partsCount_ == comps.size() && partsLast_ == last && partsCount_ > 0) return parts_;
    partsCount_ = comps.size();
    partsLast_ = last;
    Parts p;
    const auto first = [](auto*& slot, auto* found) {
        // Later components of a kind already found are ignored, so component order decides.
        if (!slot) slot = found;
    };
    for (const auto& c : comps) {
        Component* k = c.get();
        first(p.canvas, dynamic_cast<Canvas*>(k));
        first(p.graphic, dynamic_cast<UiGraphic*>(k));
        first(p.group, dynamic_cast<CanvasGroup*>(k));
        first(p.mask, dynamic_cast<RectMask2D*>(k));
        first(p.selectable, dynamic_cast<UiSelectable*>(k));
        first(p.layoutGroup, dynamic_cast<LinearLayoutGroup*>(k));
        first(p.fitter, dynamic_cast<ContentSizeFitter*>(k));
        // LayoutSource is not a Component, so the same index also stores the component, which is
        // where the enabled state is read. Sources past the limit are dropped in component order.
        if (const auto* src = dynamic_cast<const LayoutSource*>(k);
            src && p.layoutSourceCount < Parts::kMaxLayoutSources) {
            p.layoutSources[p.layoutSourceCount] = src;
            p.layoutOwners[p.layoutSourceCount++] = k;
        }
    }
    parts_ = p;
    return parts_;
}

RectTransform* RectTransform::ChildRect(size_t index) const {
    const auto& kids = transform().children();
    if (index >= kids.size()) return nullptr;
    if (childRects_.size() != kids.size()) childRects_.resize(kids.size());
    ChildEntry& e = childRects_[index];
    // Comparing the stored Transform catches reordered or replaced children even when their number
    // is the same.
    RectTransform* rt = e.transform == kids[index] ? e.rect.Get() : nullptr;
    if (!rt) {  // a new child, a plain one, or its RectTransform went: look again
        e.transform = kids[index];
        rt = kids[index]->gameObject().GetComponent<RectTransform>();
        e.rect = rt;
    }
    return rt;
}

// Layout groups -----------------------------------------------------------------------

void RectTransform::SetLayoutAxis(int axis, float inset, float size, float scale) {
    Sync();
    const float anchor = axis == 0 ? 0.f : 1.f;
    // The pivot lies its share of the drawn length from the edge. With inset 10, size 100, pivot
    // 0.5 and scale 1, x gives 60 and y gives -60, since y is measured down from the top; at scale
    // 2, x gives 110.
    const float pos = axis == 0 ? inset + size * pivot_[axis] * scale
                                : -inset - size * (1.f - pivot_[axis]) * scale;
    if (anchorMin_[axis] == anchor && anchorMax_[axis] == anchor && sizeDelta_[axis] == size &&
        anchoredPosition_[axis] == pos)
        return;  // laid out again each pass: skip the unchanged
    anchorMin_[axis] = anchorMax_[axis] = anchor;
    sizeDelta_[axis] = size;
    anchoredPosition_[axis] = pos;  // the UI pass resolves (and writes the Transform) next
}

void RectTransform::AddLayoutKey(UiKey& key) const {
    key.Add(anchorMin_);
    key.Add(anchorMax_);
    key.Add(pivot_);
    key.Add(sizeDelta_);
    key.Add(anchoredPosition_);
}

RectTransform* OwnRect::Get(const Component& owner) const {
    // The handle yields null once its target is gone, which leads to the search below; an object
    // without a RectTransform is searched on every call.
    if (RectTransform* r = rect_.Get()) return r;
    RectTransform* r = owner.gameObject().GetComponent<RectTransform>();
    rect_ = r;
    return r;
}

// Creation ----------------------------------------------------------------------------

GameObject& CreateUiObject(World& world, std::string name, Transform* parent) {
    GameObject& go = world.CreateObject(std::move(name), parent);
    // Added before returning, so callers can rely on finding a RectTransform.
    go.AddComponent<RectTransform>();
    return go;
}

RectTransform& RequireRectTransform(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return object.AddComponent<RectTransform>();
}

}  // namespace engine
