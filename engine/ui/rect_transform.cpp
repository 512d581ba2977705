#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

glm::mat4 LocalMatrix(glm::vec3 position, const Transform& t) {
    return glm::translate(glm::mat4(1.f), position) * glm::toMat4(t.localRotation()) *
           glm::scale(glm::mat4(1.f), t.localScale());
}

// Frame of any node: UI elements resolve through their RectTransform, plain transforms
// inside UI pass their parent's frame on, anything else is a zero-size point.
RectTransform::Frame FrameOf(const Transform& t) {
    if (auto* rt = t.gameObject().GetComponent<RectTransform>()) return rt->Resolve();
    if (t.parent()) return RectTransform::ResolvePlain(t, FrameOf(*t.parent()));
    RectTransform::Frame f;
    f.toScreen = t.localToWorld();
    return f;
}

Canvas* RootCanvasOn(const GameObject& go) {
    Canvas* c = go.GetComponent<Canvas>();
    return c && c->isRootCanvas() ? c : nullptr;
}

}  // namespace

// Layout values ---------------------------------------------------------------------

glm::vec2 RectTransform::anchoredPosition() const {
    Resolve();
    return anchoredPosition_;
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    Resolve();
    anchorMin_ = v;
    Apply();
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
    Resolve();
    anchorMax_ = v;
    Apply();
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    Resolve();
    anchorMin_ = min;
    anchorMax_ = max;
    Apply();
}
void RectTransform::SetPivot(glm::vec2 v) {
    Resolve();
    pivot_ = v;
    Apply();
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
    Resolve();
    sizeDelta_ = v;
    Apply();
}
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    Resolve();
    anchoredPosition_ = v;
    Apply();
}

glm::vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta_ * pivot_;
}
glm::vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (glm::vec2(1.f) - pivot_);
}
void RectTransform::SetOffsetMin(glm::vec2 v) {
    const glm::vec2 offset = v - offsetMin();
    Resolve();
    sizeDelta_ -= offset;
    anchoredPosition_ += offset * (glm::vec2(1.f) - pivot_);
    Apply();
}
void RectTransform::SetOffsetMax(glm::vec2 v) {
    const glm::vec2 offset = v - offsetMax();
    Resolve();
    sizeDelta_ += offset;
    anchoredPosition_ += offset * pivot_;
    Apply();
}

void RectTransform::StretchToParent() {
    Resolve();
    anchorMin_ = glm::vec2(0.f);
    anchorMax_ = glm::vec2(1.f);
    sizeDelta_ = glm::vec2(0.f);
    anchoredPosition_ = glm::vec2(0.f);
    Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const RectTransform* parent = parentRect();
    const float parentSize = parent ? parent->rect().size[axis] : 0.f;
    Resolve();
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
    transform().SetLocalEulerAngles({0.f, 0.f, degrees});
}

// Resolved geometry -----------------------------------------------------------------

RectTransform::Frame RectTransform::Resolve() const {
    if (Canvas* c = RootCanvasOn(gameObject())) return c->frame();
    const Transform* parent = transform().parent();
    if (!parent) {
        Frame none;  // not under a canvas: the parent is a zero-size point at the origin
        none.pivot = glm::vec2(0.f);
        none.toScreen = glm::mat4(1.f);
        return ResolveUnder(none);
    }
    return ResolveUnder(FrameOf(*parent));
}

glm::vec2 RectTransform::AnchorPoint(const Frame& parent) const {
    const glm::vec2 parentMin = -parent.pivot * parent.size;
    const glm::vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return parentMin + parent.size * anchor;
}

void RectTransform::AdoptTransform(const Frame& parent) const {
    const glm::vec3 local = transform().localPosition();
    if (local.x == written_.x && local.y == written_.y) return;
    anchoredPosition_ = glm::vec2(local) - AnchorPoint(parent);
    written_ = glm::vec2(local);
}

RectTransform::Frame RectTransform::ResolveUnder(const Frame& parent) const {
    if (Canvas* c = RootCanvasOn(gameObject())) return c->frame();
    AdoptTransform(parent);
    Frame f;
    f.size = (anchorMax_ - anchorMin_) * parent.size + sizeDelta_;
    f.pivot = pivot_;
    const glm::vec2 pos = AnchorPoint(parent) + anchoredPosition_;
    Transform& t = transform();
    const float z = t.localPosition().z;
    if (pos != written_) {
        t.SetLocalPosition({pos, z});
        written_ = pos;
    }
    f.toScreen = parent.toScreen * LocalMatrix({pos, z}, t);
    return f;
}

RectTransform::Frame RectTransform::ResolvePlain(const Transform& t, const Frame& parent) {
    Frame f;
    f.toScreen = parent.toScreen * LocalMatrix(t.localPosition(), t);
    f.size = glm::vec2(0.f);
    f.pivot = glm::vec2(0.5f);
    return f;
}

void RectTransform::Apply() {
    Resolve();
}

UiRect RectTransform::rect() const {
    return Resolve().localRect();
}
glm::mat4 RectTransform::localToScreen() const {
    return Resolve().toScreen;
}

std::array<glm::vec2, 4> RectTransform::GetScreenCorners() const {
    const Frame f = Resolve();
    const UiRect r = f.localRect();
    const glm::vec2 mn = r.min, mx = r.max();
    const glm::vec2 local[4] = {{mn.x, mn.y}, {mx.x, mn.y}, {mx.x, mx.y}, {mn.x, mx.y}};
    std::array<glm::vec2, 4> out;
    for (int i = 0; i < 4; ++i) out[i] = glm::vec2(f.toScreen * glm::vec4(local[i], 0.f, 1.f));
    return out;
}

UiRect RectTransform::screenRect() const {
    const auto c = GetScreenCorners();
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
    return glm::vec2(toScreen * glm::vec4(local, 0.f, 1.f));
}

std::optional<glm::vec2> RectTransform::Frame::ToLocal(glm::vec2 screen) const {
    // Only the x/y plane matters: invert the 2D part of the matrix.
    const float a = toScreen[0][0], b = toScreen[1][0], c = toScreen[0][1], d = toScreen[1][1];
    const float det = a * d - b * c;
    if (std::abs(det) < 1e-12f) return std::nullopt;
    const glm::vec2 p = screen - glm::vec2(toScreen[3][0], toScreen[3][1]);
    return glm::vec2((d * p.x - b * p.y) / det, (-c * p.x + a * p.y) / det);
}

bool RectTransform::Frame::Contains(glm::vec2 screen) const {
    const auto local = ToLocal(screen);
    return local && localRect().Contains(*local);
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

RectTransform* RectTransform::parentRect() const {
    const Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

// Layout groups -----------------------------------------------------------------------

void RectTransform::SetLayoutAxis(int axis, float inset, float size, float scale) {
    Resolve();
    const float anchor = axis == 0 ? 0.f : 1.f;
    const float pos = axis == 0 ? inset + size * pivot_[axis] * scale
                                : -inset - size * (1.f - pivot_[axis]) * scale;
    if (anchorMin_[axis] == anchor && anchorMax_[axis] == anchor && sizeDelta_[axis] == size &&
        anchoredPosition_[axis] == pos)
        return;  // laid out again each pass: skip the unchanged
    anchorMin_[axis] = anchorMax_[axis] = anchor;
    sizeDelta_[axis] = size;
    anchoredPosition_[axis] = pos;
    Apply();
}

// Creation ----------------------------------------------------------------------------

GameObject& CreateUiObject(World& world, std::string name, Transform* parent) {
    GameObject& go = world.CreateObject(std::move(name), parent);
    go.AddComponent<RectTransform>();
    return go;
}

RectTransform& RequireRectTransform(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return object.AddComponent<RectTransform>();
}

}  // namespace engine
