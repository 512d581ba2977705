/*
 * Measures the object's minimum or preferred layout size on one axis and resizes its own
 * RectTransform to match.
 */
#include "engine/ui/content_size_fitter.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/layout_source.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_key.h"

namespace engine {

void ContentSizeFitter::AddLayoutKey(UiKey& key) const {
    key.Add(static_cast<int>(horizontalFit));
    key.Add(static_cast<int>(verticalFit));
}

void ContentSizeFitter::SetLayout(int axis) {
    const FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    if (fit == FitMode::Unconstrained) return;
    RectTransform* rt = rect_.Get(*this);
    if (!rt) return;
    const float size =
        fit == FitMode::MinSize ? layout::MinSize(*rt, axis) : layout::PreferredSize(*rt, axis);
    // Differences up to 0.0001 are ignored, so float rounding alone does not rewrite the rect on
    // each pass.
    if (std::abs(rt->rect().size[axis] - size) > 1e-4f) rt->SetSizeWithCurrentAnchors(axis, size);
}

}  // namespace engine
