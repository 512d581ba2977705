/*
 * Merges the size opinions of the layout sources on one object into the values that layout code
 * asks for, and folds a source's own values into a change key. The size queries pass a getter to
 * one shared selection routine, so minimum, preferred and flexible sizes follow the same rules.
 * The source list comes from RectTransform::parts(), and nothing is stored here.
 */
#include "engine/ui/layout_source.h"

#include <algorithm>
#include <climits>

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_key.h"

namespace engine {

void LayoutSource::AddSizeKey(UiKey& key) const {
    for (int axis = 0; axis < 2; ++axis) {
        key.Add(minSize(axis));
        key.Add(preferredSize(axis));
        key.Add(flexibleSize(axis));
    }
    key.Add(layoutPriority());
    key.Add(ignoresLayout());
}

}  // namespace engine

namespace engine::layout {
namespace {

template <class Getter>
float Property(const RectTransform& rect, Getter get) {
    float best = 0.f;
    // With 50 at priority 0 and 30 at priority 1 the result is 30, in either order.
    int bestPriority = INT_MIN;
    const RectTransform::Parts& parts = rect.parts();
    for (int i = 0; i < parts.layoutSourceCount; ++i) {
        const LayoutSource* src = parts.layoutSources[i];
        if (!parts.layoutOwners[i]->isActiveAndEnabled()) continue;
        const float v = get(*src);
        // Skipped before its priority counts, so a source without an opinion cannot hide a lower
        // one that has one.
        if (v < 0.f) continue;
        const int p = src->layoutPriority();
        if (p > bestPriority) {
            best = v;
            bestPriority = p;
        } else if (p == bestPriority) {
            best = std::max(best, v);
        }
    }
    return best;
}

}  // namespace

float MinSize(const RectTransform& rect, int axis) {
    return Property(rect, [axis](const LayoutSource& s) { return s.minSize(axis); });
}

float PreferredSize(const RectTransform& rect, int axis) {
    // The two queries may pick different sources: a minimum of 80 and a preferred size of 50 give
    // 80.
    return std::max(MinSize(rect, axis), Property(rect, [axis](const LayoutSource& s) {
                        return s.preferredSize(axis);
                    }));
}

float FlexibleSize(const RectTransform& rect, int axis) {
    return Property(rect, [axis](const LayoutSource& s) { return s.flexibleSize(axis); });
}

bool IgnoresLayout(const RectTransform& rect) {
    const RectTransform::Parts& parts = rect.parts();
    for (int i = 0; i < parts.layoutSourceCount; ++i)
        if (parts.layoutOwners[i]->isActiveAndEnabled() && parts.layoutSources[i]->ignoresLayout())
            return true;
    return false;
}

}  // namespace engine::layout
