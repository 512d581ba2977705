/*
 * Turns fed pointer and key events into state that holds for one frame. Feeds move the position at
 * once but only mark presses, releases and keys as pending. BeginFrame first replays the scripted
 * actions that are due through those same feeds, then turns the pending marks into the down, held
 * and up flags that game code reads until the next BeginFrame.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

Input* Input::Current() {
    return SubsystemSlot<Input>::Get();
}

void Input::OnInstalled() {
    SubsystemSlot<Input>::Install(this);
}

void Input::OnRemoved() {
    SubsystemSlot<Input>::Remove(this);
}

bool Input::GetKeyDown(Key key) const {
    return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

void Input::FeedPointerDown(glm::vec2 p) {
    position_ = p;
    pendingDown_ = true;
}
void Input::FeedPointerMove(glm::vec2 p) {
    position_ = p;
}
void Input::FeedPointerUp(glm::vec2 p) {
    position_ = p;
    pendingUp_ = true;
}
void Input::FeedKeyDown(Key key) {
    pendingKeys_.push_back(key);
}

void Input::Script(std::vector<ScriptedPointer> actions) {
    for (auto& a : actions) script_.push_back(a);
    // Stable, so actions due in the same frame keep the order they were queued in.
    std::stable_sort(script_.begin(), script_.end(),
                     [](auto& a, auto& b) { return a.frame < b.frame; });
}

void Input::BeginFrame() {
    const int64_t frame = Time::frameCount();
    while (!script_.empty() && script_.front().frame <= frame) {
        const ScriptedPointer a = script_.front();
        script_.pop_front();
        switch (a.action) {
            case ScriptedPointer::Action::Down:
                FeedPointerDown(a.position);
                break;
            case ScriptedPointer::Action::Move:
                FeedPointerMove(a.position);
                break;
            case ScriptedPointer::Action::Up:
                FeedPointerUp(a.position);
                break;
        }
    }
    down_ = pendingDown_ && !held_;
    // A release counts only if the pointer was held or went down this frame; a stray one is
    // dropped.
    up_ = pendingUp_ && (held_ || down_);
    if (down_) held_ = true;
    if (up_) held_ = false;
    // A press and release inside one frame: down now, up next frame.
    if (down_ && pendingUp_) {
        // pendingUp_ stays set here, so the next BeginFrame finds held_ true and reports the
        // release.
        up_ = false;
        held_ = true;
        pendingDown_ = false;
    } else {
        pendingDown_ = false;
        pendingUp_ = false;
    }
    keysDown_ = std::move(pendingKeys_);
    pendingKeys_.clear();
}

void Input::EndFrame() {}

}  // namespace engine
