#include "engine/ui/layout_source.h"

#include <algorithm>
#include <climits>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::layout {
namespace {

template <class Getter>
float Property(const RectTransform& rect, Getter get) {
    float best = 0.f;
    int bestPriority = INT_MIN;
    for (const auto& c : rect.gameObject().components()) {
        const auto* src = dynamic_cast<const LayoutSource*>(c.get());
        if (!src || !c->isActiveAndEnabled()) continue;
        const float v = get(*src);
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
    return std::max(MinSize(rect, axis), Property(rect, [axis](const LayoutSource& s) {
                        return s.preferredSize(axis);
                    }));
}

float FlexibleSize(const RectTransform& rect, int axis) {
    return Property(rect, [axis](const LayoutSource& s) { return s.flexibleSize(axis); });
}

bool IgnoresLayout(const RectTransform& rect) {
    for (const auto& c : rect.gameObject().components()) {
        const auto* src = dynamic_cast<const LayoutSource*>(c.get());
        if (src && c->isActiveAndEnabled() && src->ignoresLayout()) return true;
    }
    return false;
}

}  // namespace engine::layout
