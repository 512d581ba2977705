// Pointer input: the primary pointer (mouse button 0 or the first touch) and a few keys.
// Platform backends (SDL) and test scripts feed it; game code reads it.
//
// Frame by frame: a press fed during frame N reads as GetPointerDown() in frame N only,
// GetPointer() from N until the release, GetPointerUp() in the release frame only.
// Positions are window pixels, origin at the bottom-left (y up), like screen space.
#pragma once
#include <deque>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/subsystem.h"

namespace engine {

enum class Key { Unknown, Escape, F1, F2, F3, Backquote, Space, Return, D };

// One scripted pointer action, applied at the start of the frame it is due.
struct ScriptedPointer {
    enum class Action { Down, Move, Up };
    int64_t frame;  // frame number (Time::frameCount) at which it applies
    Action action;
    glm::vec2 position;
};

// The first game controller: sticks in -1..1 with y up, trigger 0..1. Fed by the SDL window
// (controller events) or by tests; all zero while no controller is connected.
struct GamepadState {
    bool connected = false;
    glm::vec2 leftStick{0.f};
    bool south = false;  // the bottom face button (A / Cross)
    float rightTrigger = 0.f;
};

class Input final : public Subsystem {
  public:
    static Input* Current();  // of the live engine; null when not installed

    // Reading (game code) --------------------------------------------------------
    bool GetPointerDown() const { return down_; }
    bool GetPointer() const { return held_; }
    bool GetPointerUp() const { return up_; }
    glm::vec2 pointerPosition() const { return position_; }
    bool GetKeyDown(Key key) const;
    glm::vec2 screenSize() const { return screenSize_; }
    const GamepadState& gamepad() const { return gamepad_; }

    // Feeding (backends, tests) ---------------------------------------------------
    void FeedPointerDown(glm::vec2 position);
    void FeedPointerMove(glm::vec2 position);
    void FeedPointerUp(glm::vec2 position);
    void FeedKeyDown(Key key);
    void SetScreenSize(glm::vec2 size) { screenSize_ = size; }
    void FeedGamepad(const GamepadState& state) { gamepad_ = state; }
    // Queues actions by frame; they are applied in BeginFrame of their frame.
    void Script(std::vector<ScriptedPointer> actions);
    void ClearScript() { script_.clear(); }

    void BeginFrame() override;  // applies scripted actions, clears last frame's edges
    void EndFrame() override;

  private:
    bool down_ = false, held_ = false, up_ = false;
    bool pendingDown_ = false, pendingUp_ = false;
    glm::vec2 position_{0.f};
    glm::vec2 screenSize_{1280.f, 720.f};
    GamepadState gamepad_;
    std::vector<Key> keysDown_, pendingKeys_;
    std::deque<ScriptedPointer> script_;
};

}  // namespace engine
