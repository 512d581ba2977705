// LayoutElement: overrides the layout sizes of its object (any value >= 0 wins over the
// sizes its texts, images or groups report, priority 1), or takes it out of its
// parent's layout group altogether.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/layout_source.h"

namespace engine {

class LayoutElement final : public Component, public LayoutSource {
  public:
    bool ignoreLayout = false;
    float minWidth = -1.f, minHeight = -1.f;  // canvas units; negative: no override
    float preferredWidth = -1.f, preferredHeight = -1.f;
    float flexibleWidth = -1.f, flexibleHeight = -1.f;  // share of spare space
    int priority = 1;

    float minSize(int axis) const override { return axis == 0 ? minWidth : minHeight; }
    float preferredSize(int axis) const override {
        return axis == 0 ? preferredWidth : preferredHeight;
    }
    float flexibleSize(int axis) const override {
        return axis == 0 ? flexibleWidth : flexibleHeight;
    }
    int layoutPriority() const override { return priority; }
    bool ignoresLayout() const override { return ignoreLayout; }
};

}  // namespace engine
