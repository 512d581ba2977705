// ContentSizeFitter: sizes its own RectTransform to its layout size (e.g. a text's
// preferred size, or a layout group's total) along the chosen axes, every UI pass.
// Typical use: the content of a ScrollRect holding a layout group.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace engine {

struct UiKey;

class ContentSizeFitter final : public Component {
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Awake() override { RequireRectTransform(gameObject()); }
    // UI pass: applies the fit along axis 0 (x) or 1 (y).
    void SetLayout(int axis);
    void AddLayoutKey(UiKey& key) const;  // its settings

  private:
    OwnRect rect_;
};

}  // namespace engine
