// SDL vibration backend: rumbles the first connected game controller (or joystick).
#pragma once
#include <memory>

#include "engine/haptics/haptics_backend.h"

namespace engine {

// Starts SDL's controller support; none (with a warning) when it cannot start.
std::unique_ptr<HapticsBackend> OpenSdlRumbleBackend();

}  // namespace engine
