// Factories for the audio and vibration subsystems: the SDL backends when windowed (each
// falling back to its silent/null twin when the device cannot be opened), the twins
// headless. Headless runs make no SDL call here.
#pragma once
#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/haptics/vibration.h"

namespace engine {

std::unique_ptr<AudioSystem> CreateAudioSystem(bool headless);
std::unique_ptr<HapticsSystem> CreateHapticsSystem(bool headless);

}  // namespace engine
