// The first SDL game controller as Input's gamepad: left stick (y up), south button and
// right trigger. Opened when it is plugged in (SDL reports controllers present at start as
// plugged in too); its events go to Input as they arrive. Owned by the SDL window.
#pragma once
#include <SDL.h>

#include "engine/input/input.h"

namespace engine {

class SdlGamepad {
  public:
    SdlGamepad();
    ~SdlGamepad();
    SdlGamepad(const SdlGamepad&) = delete;
    SdlGamepad& operator=(const SdlGamepad&) = delete;

    // True for a controller event (handled), false for any other event.
    bool Handle(const SDL_Event& event, Input* input);

  private:
    void Close();

    bool subsystem_ = false;
    SDL_GameController* controller_ = nullptr;  // closed by Close()
    SDL_JoystickID id_ = -1;                    // the controller whose events count
    GamepadState state_;
};

}  // namespace engine
