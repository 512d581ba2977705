// Layout groups: place the active children of their object in a column (vertical) or a
// row (horizontal), top to bottom / left to right, inside the padding, `spacing` apart.
// With childControl* the group sets the children's sizes from their layout sizes
// (layout_source.h): minimum, then preferred, then spare space shared by flexibility;
// childForceExpand* makes every child flexible. Without control a child keeps its size
// and is placed by childAlignment inside its cell. childScale* counts the children's
// scale in their sizes. Children are re-placed every UI pass (x first, then y).
#pragma once
#include "engine/core/component.h"
#include "engine/ui/layout_source.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_types.h"

namespace engine {

class RectTransform;
struct UiKey;

class LinearLayoutGroup : public Component, public LayoutSource {
  public:
    UiPadding padding;
    float spacing = 0.f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool reverseArrangement = false;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childScaleWidth = false;
    bool childScaleHeight = false;

    bool vertical() const { return vertical_; }
    void Awake() override { RequireRectTransform(gameObject()); }

    // UI pass: sizes and places the children along axis 0 (x) or 1 (y).
    void SetLayout(int axis);

    // Its settings, for the UI system's change check (the children are hashed apart).
    void AddLayoutKey(UiKey& key) const;
    void AddSizeKey(UiKey&) const override {}

    float minSize(int axis) const override { return Calc(axis).min; }
    float preferredSize(int axis) const override { return Calc(axis).preferred; }
    float flexibleSize(int axis) const override { return Calc(axis).flexible; }

  protected:
    explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}

  private:
    struct Totals {
        float min = 0.f, preferred = 0.f, flexible = 0.f;
    };
    struct ChildSizes {
        float min = 0.f, preferred = 0.f, flexible = 0.f;
    };
    Totals Calc(int axis) const;
    ChildSizes SizesOf(const RectTransform& child, int axis) const;
    template <class Fn>
    void ForEachChild(bool reverse, Fn fn) const;
    float StartOffset(int axis, float requiredWithoutPadding, float size) const;
    float Alignment(int axis) const;

    bool vertical_;
    OwnRect rect_;
};

class VerticalLayoutGroup final : public LinearLayoutGroup {
  public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

class HorizontalLayoutGroup final : public LinearLayoutGroup {
  public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

}  // namespace engine
