// RectMask2D: clips everything below its object to its rectangle (to the screen-aligned
// bounds of it when rotated). Presses outside the rectangle miss the graphics below it.
// Rotated quads are not cut: they are dropped when wholly outside, else kept whole.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class RectMask2D final : public Component {
  public:
    void Awake() override { RequireRectTransform(gameObject()); }
};

}  // namespace engine
