/*
 * Holds replacement clips as a short list of slot and clip pairs, searched linearly, with a
 * version counter that lets a reader notice a stale cached clip.
 */
#include "engine/animation/animator_override.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

bool AnimatorOverride::Set(std::string_view slot, AnimationClipPtr clip) {
    if (!base_ || !base_->HasSlot(slot)) {
        log::Warning("[animator] override: no state uses the slot \"" + std::string(slot) + "\"");
        return false;
    }
    // Also moves when the same clip is bound again or nothing was there to remove.
    ++version_;
    auto it = std::find_if(slots_.begin(), slots_.end(), [&](auto& s) { return s.first == slot; });
    if (!clip) {
        if (it != slots_.end()) slots_.erase(it);
        return true;
    }
    if (it != slots_.end())
        it->second = std::move(clip);
    else
        slots_.emplace_back(std::string(slot), std::move(clip));
    return true;
}

// Null always means not overridden, since Set erases instead of storing a null clip.
AnimationClipPtr AnimatorOverride::Get(std::string_view slot) const {
    for (const auto& s : slots_)
        if (s.first == slot) return s.second;
    return nullptr;
}

void AnimatorOverride::Clear() {
    slots_.clear();
    ++version_;
}

}  // namespace engine
