#include "engine/render/debug_overlay.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace engine {

DebugOverlay* DebugOverlay::Current() {
    return SubsystemSlot<DebugOverlay>::Get();
}

void DebugOverlay::OnInstalled() {
    SubsystemSlot<DebugOverlay>::Install(this);
}

void DebugOverlay::OnRemoved() {
    SubsystemSlot<DebugOverlay>::Remove(this);
}

int DebugOverlay::Add(DrawCallback callback) {
    const int id = nextId_++;
    // Inside the walk the list must not move under the running callback.
    (running_ ? added_ : entries_).push_back({id, std::move(callback)});
    return id;
}

void DebugOverlay::Remove(int id) {
    auto match = [&](auto& e) { return e.id == id; };
    std::erase_if(added_, match);
    auto it = std::find_if(entries_.begin(), entries_.end(), match);
    if (it == entries_.end()) return;
    // Inside the walk the slot is only emptied; it is compacted afterwards.
    if (running_) {
        it->removed = true;  // the callback may be the one running now
    } else {
        entries_.erase(it);
    }
}

size_t DebugOverlay::callbackCount() const {
    return added_.size() + static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                             [](auto& e) { return !e.removed; }));
}

void DebugOverlay::BeginFrame() {
    if (const Input* input = Input::Current())
        if (input->GetKeyDown(Key::F1) || input->GetKeyDown(Key::Backquote)) Toggle();
}

void DebugOverlay::RunCallbacks() {
    running_ = true;
    for (Entry& e : entries_)
        if (!e.removed && e.callback) e.callback();
    running_ = false;
    std::erase_if(entries_, [](auto& e) { return e.removed; });
    for (Entry& e : added_) entries_.push_back(std::move(e));
    added_.clear();
}

}  // namespace engine
