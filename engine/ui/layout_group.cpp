/*
 * Lays out children one axis at a time, with SizesOf() serving both measuring and placing so that
 * the two agree. Calc() totals the children's sizes, and those totals are also what the group
 * reports as its own layout size. SetLayout() compares them with the rect's current size, so that
 * size must be settled on an axis before the call. Along the stacking axis the children divide the
 * space in turn; across it each one is fitted on its own.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_key.h"

namespace engine {
namespace {

float ClampTo(float v, float lo, float hi) {  // lo wins when lo > hi
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

}  // namespace

// Visits the children that take part in the layout; inactive ones, those without a RectTransform
// and those that opt out leave no gap. Does nothing when the group has no rect of its own.
template <class Fn>
void LinearLayoutGroup::ForEachChild(bool reverse, Fn fn) const {
    const RectTransform* self = rect_.Get(*this);
    if (!self) return;
    const auto& kids = transform().children();
    const size_t n = kids.size();
    for (size_t k = 0; k < n; ++k) {
        const size_t i = reverse ? n - 1 - k : k;
        if (!kids[i]->gameObject().activeSelf()) continue;  // this group's object is active
        RectTransform* rt = self->ChildRect(i);
        if (!rt || layout::IgnoresLayout(*rt)) continue;
        fn(*rt);
    }
}

void LinearLayoutGroup::AddLayoutKey(UiKey& key) const {
    key.Add(padding.left);
    key.Add(padding.right);
    key.Add(padding.top);
    key.Add(padding.bottom);
    key.Add(spacing);
    key.Add(static_cast<int>(childAlignment));
    key.Add(reverseArrangement);
    key.Add(childControlWidth);
    key.Add(childControlHeight);
    key.Add(childForceExpandWidth);
    key.Add(childForceExpandHeight);
    key.Add(childScaleWidth);
    key.Add(childScaleHeight);
}

float LinearLayoutGroup::Alignment(int axis) const {
    return axis == 0 ? AnchorFractionX(childAlignment) : AnchorFractionFromTop(childAlignment);
}

LinearLayoutGroup::ChildSizes LinearLayoutGroup::SizesOf(const RectTransform& child,
                                                         int axis) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    ChildSizes s;
    if (!control) {
        // An uncontrolled child is rigid: its present size is both minimum and preferred, and it
        // starts with no flexibility.
        s.min = s.preferred = child.sizeDelta()[axis];
    } else {
        s.min = layout::MinSize(child, axis);
        s.preferred = layout::PreferredSize(child, axis);
        s.flexible = layout::FlexibleSize(child, axis);
    }
    // Forced expansion sets a floor of 1, so a child with flexibility 3 still gets three times the
    // share of a plain one.
    if (expand) s.flexible = std::max(s.flexible, 1.f);
    return s;
}

LinearLayoutGroup::Totals LinearLayoutGroup::Calc(int axis) const {
    const float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    // A column gives true for x and false for y; a row gives the reverse.
    const bool across = vertical_ != (axis == 1);  // the axis the children do not line up on
    Totals t{pad, pad, 0.f};
    int count = 0;
    ForEachChild(false, [&](const RectTransform& child) {
        ChildSizes s = SizesOf(child, axis);
        if (useScale) {
            const float k = child.localScale()[axis];
            s.min *= k;
            s.preferred *= k;
            s.flexible *= k;
        }
        if (across) {
            t.min = std::max(s.min + pad, t.min);
            t.preferred = std::max(s.preferred + pad, t.preferred);
            t.flexible = std::max(s.flexible, t.flexible);
        } else {
            t.min += s.min + spacing;
            t.preferred += s.preferred + spacing;
            t.flexible += s.flexible;
        }
        ++count;
    });
    // The loop adds spacing after each child, one time too many: three children of 10 with spacing
    // 5 reach 45, and 40 is right. Without children there is nothing to take back, and the totals
    // are just the padding.
    if (!across && count > 0) {
        t.min -= spacing;
        t.preferred -= spacing;
    }
    // Keeps preferred at or above min, which the interpolation in SetLayout() relies on.
    t.preferred = std::max(t.min, t.preferred);
    return t;
}

float LinearLayoutGroup::StartOffset(int axis, float requiredWithoutPadding, float size) const {
    const float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    const float surplus = size - (requiredWithoutPadding + pad);
    // With size 100, no padding and 60 required, centring starts at 20. A negative surplus moves
    // the start back, so centred content overflows evenly on both sides.
    return (axis == 0 ? padding.left : padding.top) + surplus * Alignment(axis);
}

void LinearLayoutGroup::SetLayout(int axis) {
    RectTransform* self = rect_.Get(*this);
    if (!self) return;
    const float size = self->rect().size[axis];
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    const float align = Alignment(axis);
    const bool across = vertical_ != (axis == 1);
    const float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;

    if (across) {
        const float inner = size - pad;
        ForEachChild(false, [&](RectTransform& child) {
            const ChildSizes s = SizesOf(child, axis);
            const float scale = useScale ? child.localScale()[axis] : 1.f;
            // With 80 inside the padding, minimum 20 and preferred 50, a child gets 50, or 80 if
            // flexible. A minimum above 80 still wins and overflows.
            const float required = ClampTo(inner, s.min, s.flexible > 0.f ? size : s.preferred);
            const float start = StartOffset(axis, required * scale, size);
            if (control) {
                child.SetLayoutAxis(axis, start, required, scale);
            } else {
                const float own = child.sizeDelta()[axis];
                // The child keeps its own size and is aligned within its cell: 50 centred in 80
                // moves by 15.
                child.SetLayoutAxis(axis, start + (required - own) * align, own, scale);
            }
        });
        return;
    }

    const Totals t = Calc(axis);
    float pos = axis == 0 ? padding.left : padding.top;
    float flexUnit = 0.f;
    const float surplus = size - t.preferred;
    if (surplus > 0.f) {
        // Spare space goes to flexible children if there are any; otherwise the whole run of
        // children is shifted by the alignment. The zero test also guards the division.
        if (t.flexible == 0.f)
            pos = StartOffset(axis, t.preferred - pad, size);
        else
            flexUnit = surplus / t.flexible;
    }
    float minMaxLerp = 0.f;
    // Tells how far sizes may move from minimum to preferred: totals of 40 and 80 in a size of 60
    // give 0.5. Equal totals would divide by zero.
    if (t.min != t.preferred)
        minMaxLerp = std::clamp((size - t.min) / (t.preferred - t.min), 0.f, 1.f);
    ForEachChild(reverseArrangement, [&](RectTransform& child) {
        const ChildSizes s = SizesOf(child, axis);
        const float scale = useScale ? child.localScale()[axis] : 1.f;
        // The flexible part is nonzero only when the size exceeds the preferred total, so children
        // reach their preferred sizes before any spare space is shared.
        const float childSize = s.min + (s.preferred - s.min) * minMaxLerp + s.flexible * flexUnit;
        if (control) {
            child.SetLayoutAxis(axis, pos, childSize, scale);
        } else {
            const float own = child.sizeDelta()[axis];
            child.SetLayoutAxis(axis, pos + (childSize - own) * align, own, scale);
        }
        // Advances by the cell rather than the child's own size, so an uncontrolled child does not
        // disturb the cells after it.
        pos += childSize * scale + spacing;
    });
}

}  // namespace engine
