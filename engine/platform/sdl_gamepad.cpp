/*
 * Turns SDL controller events into a GamepadState and hands Input the whole state, not just the
 * change. `id_` picks the one controller that counts; stick and button events from others are
 * swallowed without effect. When that controller is removed the state is reset, so Input is not
 * left with a held button or stick.
 */
#include "engine/platform/sdl_gamepad.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

float Axis(Sint16 value) {
    // The Sint16 range is lopsided: -32768 / 32767 falls just below -1, hence the clamp.
    return std::clamp(static_cast<float>(value) / 32767.f, -1.f, 1.f);
}

}  // namespace

SdlGamepad::SdlGamepad() {
    subsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!subsystem_)
        log::Warning(std::string("[input] no game controller support: ") + SDL_GetError());
}

SdlGamepad::~SdlGamepad() {
    // The handle is closed before the subsystem it belongs to is shut down.
    Close();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepad::Close() {
    if (controller_) SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    id_ = -1;
    state_ = GamepadState{};
}

bool SdlGamepad::Handle(const SDL_Event& event, Input* input) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // In this event `which` is a device index; the later ones carry an instance id, so
            // that is what `id_` stores.
            if (!controller_ && subsystem_) {
                controller_ = SDL_GameControllerOpen(event.cdevice.which);
                if (controller_) {
                    id_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
                    state_ = GamepadState{};
                    state_.connected = true;
                    log::Info(std::string("[input] game controller: ") +
                              (SDL_GameControllerName(controller_)
                                   ? SDL_GameControllerName(controller_)
                                   : "unnamed"));
                }
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (event.cdevice.which == id_) Close();
            break;
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const SDL_JoystickID which =
                event.type == SDL_CONTROLLERAXISMOTION ? event.caxis.which : event.cbutton.which;
            if (id_ < 0) id_ = which;  // a controller opened elsewhere still drives the pad
            if (which != id_) return true;
            state_.connected = true;
            if (event.type == SDL_CONTROLLERAXISMOTION) {
                const float v = Axis(event.caxis.value);
                if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) state_.leftStick.x = v;
                if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) state_.leftStick.y = -v;  // y up
                if (event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
                    state_.rightTrigger = std::max(v, 0.f);
            } else if (event.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
                state_.south = event.type == SDL_CONTROLLERBUTTONDOWN;
            }
            break;
        }
        default:
            return false;
    }
    // Reached even when nothing changed, as when a second controller is plugged in. Without an
    // Input the state is still kept, and goes out with the next event that has one.
    if (input) input->FeedGamepad(state_);
    return true;
}

}  // namespace engine
