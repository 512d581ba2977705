// AnimatorOverride: a clip-override layer over a controller. Each state plays the clip
// bound to its slot here, or its own clip when the slot is not overridden. Changes apply
// from the animator's next update, without restarting the state.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/animator_controller.h"

namespace engine {

class AnimatorOverride {
  public:
    explicit AnimatorOverride(AnimatorControllerPtr base) : base_(std::move(base)) {
        slots_.reserve(8);  // room for the usual slots: the first Set in play allocates nothing
    }

    const AnimatorControllerPtr& base() const { return base_; }
    // Binds `clip` to `slot` (none: back to the state's own clip). False (with a warning)
    // when no state of the base uses that slot.
    bool Set(std::string_view slot, AnimationClipPtr clip);
    AnimationClipPtr Get(std::string_view slot) const;  // none when not overridden
    void Clear();
    uint64_t version() const { return version_; }  // bumps on every change

  private:
    AnimatorControllerPtr base_;
    std::vector<std::pair<std::string, AnimationClipPtr>> slots_;
    uint64_t version_ = 0;
};

}  // namespace engine
