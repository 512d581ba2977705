// RectTransform: the rectangle of a user-interface object, relative to its parent's
// rectangle. Every UI object (a GameObject parented under a Canvas object) carries one.
//
//   size            = (anchorMax - anchorMin) * parent size + sizeDelta
//   anchor point    = parent rect min + parent size * lerp(anchorMin, anchorMax, pivot)
//   pivot position  = anchor point + anchoredPosition     (parent local units)
//
// Scale and rotation are the Transform's (localScale, localRotation), so motion helpers
// that scale or spin a Transform move UI too. The Transform's local position is kept equal
// to the pivot position; writing the Transform's local position directly is adopted as a
// new anchoredPosition on the next query.
// Local points are relative to the pivot, in the element's own units; screen points are
// framebuffer pixels, origin bottom-left.
#pragma once
#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui_types.h"

namespace engine {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class GameObject;
class LayoutSource;
class LinearLayoutGroup;
class RectMask2D;
class UiGraphic;
class UiSelectable;
class World;
struct UiKey;

class RectTransform final : public Component {
  public:
    // Layout values ----------------------------------------------------------------
    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    glm::vec2 anchoredPosition() const;  // adopts a direct Transform write first
    // Setters take effect at once: the Transform's local position follows.
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    // Edges relative to the anchors: offsetMin = bottom-left, offsetMax = top-right.
    glm::vec2 offsetMin() const;
    glm::vec2 offsetMax() const;
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    // Fills the parent rectangle (anchors 0..1, no offsets).
    void StretchToParent();
    // Sets the size along one axis (0 x, 1 y) without moving the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // Transform values ---------------------------------------------------------------
    glm::vec3 localScale() const;     // the Transform's
    void SetLocalScale(glm::vec3 s);  // scales about the pivot
    float rotation() const;           // about z, degrees
    void SetRotation(float degrees);  // about z, degrees

    // Resolved geometry (computed now from the whole parent chain) -----------------
    UiRect rect() const;              // local units, relative to the pivot
    glm::mat4 localToScreen() const;  // local units -> screen pixels (z kept as is)
    // Corners in screen pixels: bottom-left, bottom-right, top-right, top-left.
    std::array<glm::vec2, 4> GetScreenCorners() const;
    UiRect screenRect() const;  // axis-aligned bounds of the corners, pixels
    glm::vec2 LocalToScreenPoint(glm::vec2 local) const;  // pivot-relative units -> pixels
    // Pixels -> pivot-relative units; none when the element is collapsed (a zero scale).
    std::optional<glm::vec2> ScreenToLocalPoint(glm::vec2 screen) const;
    bool Contains(glm::vec2 screenPoint) const;  // edges included
    Canvas* canvas() const;             // the root canvas above (or on) this object; may be null
    RectTransform* parentRect() const;  // the parent's RectTransform; null at a root

    // Engine (UI pass) ---------------------------------------------------------------
    struct Frame {
        UiAffine toScreen;    // local (pivot-relative) units -> screen pixels
        glm::vec2 size{0.f};  // local units
        glm::vec2 pivot{0.5f};
        UiRect localRect() const { return {-pivot * size, size}; }
        glm::vec2 ToScreen(glm::vec2 local) const;                 // local -> pixels
        std::optional<glm::vec2> ToLocal(glm::vec2 screen) const;  // none when collapsed
        bool Contains(glm::vec2 screen) const;                     // edges included
    };
    Frame Resolve() const;  // walks up to the canvas
    // This element's frame inside its parent's already-resolved frame.
    Frame ResolveUnder(const Frame& parent) const;
    // A frame for a plain Transform (no RectTransform) inside a UI parent.
    static Frame ResolvePlain(const Transform& t, const Frame& parent);
    // The UI components on this object (the first of each kind), looked up again only when
    // its component list changed. Transient: do not keep the pointers.
    struct Parts {
        Canvas* canvas = nullptr;
        UiGraphic* graphic = nullptr;
        CanvasGroup* group = nullptr;
        RectMask2D* mask = nullptr;
        UiSelectable* selectable = nullptr;
        LinearLayoutGroup* layoutGroup = nullptr;
        ContentSizeFitter* fitter = nullptr;
        static constexpr int kMaxLayoutSources = 4;
        std::array<const LayoutSource*, kMaxLayoutSources> layoutSources{};
        std::array<const Component*, kMaxLayoutSources> layoutOwners{};
        int layoutSourceCount = 0;
    };
    const Parts& parts() const;
    // The RectTransform of child `index` of this object's Transform (null for a plain
    // child), remembered between passes. Transient: do not keep the pointer.
    RectTransform* ChildRect(size_t index) const;
    // Layout groups: anchors axis 0 (x) to the parent's left edge or axis 1 (y) to its top
    // edge and places the element `inset` units inside it, `size` long, drawn at `scale`.
    void SetLayoutAxis(int axis, float inset, float size, float scale);
    // UI system's change check: the layout values as stored (a direct write of the
    // Transform shows in the Transform's own values).
    void AddLayoutKey(UiKey& key) const;

  private:
    glm::vec2 AnchorPoint(const Frame& parent) const;
    void AdoptTransform(const Frame& parent) const;
    void Apply();       // re-resolves so the Transform follows a changed value
    void Sync() const;  // adopts a direct write of the Transform's local position

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.f};
    // Resolving keeps these two in step with the Transform's local position, which game
    // code may also write; they change only to mirror such a write.
    mutable glm::vec2 anchoredPosition_{0.f};
    mutable glm::vec2 written_{0.f};  // the local position this component last wrote
    // Parts cache, keyed by the component count and the id of the last component.
    mutable Parts parts_;
    mutable size_t partsCount_ = 0;
    mutable ObjectId partsLast_;
    struct ChildEntry {
        const Transform* transform = nullptr;
        Handle<RectTransform> rect;
    };
    mutable std::vector<ChildEntry> childRects_;
};

// A UI component's own RectTransform, kept as a handle so that the per-frame passes do not
// search the object's components; looked up again only when it went (null if none).
class OwnRect {
  public:
    RectTransform* Get(const Component& owner) const;

  private:
    mutable Handle<RectTransform> rect_;
};

// Creates a UI object (GameObject + RectTransform) under `parent` (local values kept).
GameObject& CreateUiObject(World& world, std::string name, Transform* parent);
// The RectTransform of `object`, added when missing.
RectTransform& RequireRectTransform(GameObject& object);

}  // namespace engine
