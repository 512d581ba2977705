/*
 * Connects to a device on demand: each Rumble call checks that the open device is still attached
 * and otherwise looks for another, so a controller plugged in later is picked up. At most one of
 * the two handles is set, and it decides whether the controller or the joystick call is used. The
 * backend is created even with no device present; Rumble then returns false.
 */
#include "engine/platform/sdl_rumble_backend.h"

#include <SDL.h>

#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

class SdlRumbleBackend final : public HapticsBackend {
  public:
    ~SdlRumbleBackend() override {
        // Handles are closed before the subsystem they belong to.
        Close();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    const char* name() const override { return "sdl_rumble"; }

    bool Rumble(int milliseconds, int amplitude) override {
        if (!Connect()) return false;
        // Scales 0..255 to SDL's 16-bit range, the same for both motors: 128 gives 32896 and 255
        // gives 65535.
        const Uint16 strength = static_cast<Uint16>(amplitude * 0xFFFF / 255);
        const Uint32 ms = static_cast<Uint32>(milliseconds);
        return controller_ ? SDL_GameControllerRumble(controller_, strength, strength, ms) == 0
                           : SDL_JoystickRumble(joystick_, strength, strength, ms) == 0;
    }

  private:
    // Opens the first device when none is open or the open one was unplugged.
    bool Connect() {
        if (controller_ && !SDL_GameControllerGetAttached(controller_)) Close();
        if (joystick_ && !SDL_JoystickGetAttached(joystick_)) Close();
        if (controller_ || joystick_) return true;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_IsGameController(i)) {
                // A device that fails to open leaves the handle null, and the search goes on to
                // the next.
                if ((controller_ = SDL_GameControllerOpen(i))) return true;
            } else if ((joystick_ = SDL_JoystickOpen(i))) {
                return true;
            }
        }
        return false;
    }
    void Close() {
        if (controller_) SDL_GameControllerClose(controller_);
        if (joystick_) SDL_JoystickClose(joystick_);
        controller_ = nullptr;
        joystick_ = nullptr;
    }

    SDL_GameController* controller_ = nullptr;  // SDL handles, closed by Close()
    SDL_Joystick* joystick_ = nullptr;
};

}  // namespace

std::unique_ptr<HapticsBackend> OpenSdlRumbleBackend() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        log::Warning(std::string("[haptics] no controller support (") + SDL_GetError() +
                     "); vibration is only recorded");
        return nullptr;
    }
    return std::make_unique<SdlRumbleBackend>();
}

}  // namespace engine
