/*
 * Chooses a backend for each system in two steps: the SDL one unless headless, then the substitute
 * if the pointer is still null. That single test covers both a headless run and a failed open, so
 * each system is handed a backend.
 */
#include "engine/platform/media_platform.h"

#include "engine/platform/null_haptics_backend.h"
#include "engine/platform/sdl_audio_backend.h"
#include "engine/platform/sdl_rumble_backend.h"
#include "engine/platform/silent_audio_backend.h"

namespace engine {

std::unique_ptr<AudioSystem> CreateAudioSystem(bool headless) {
    std::unique_ptr<AudioBackend> backend;
    if (!headless) backend = OpenSdlAudioBackend();
    if (!backend) backend = std::make_unique<SilentAudioBackend>();
    return std::make_unique<AudioSystem>(std::move(backend));
}

std::unique_ptr<HapticsSystem> CreateHapticsSystem(bool headless) {
    std::unique_ptr<HapticsBackend> backend;
    if (!headless) backend = OpenSdlRumbleBackend();
    if (!backend) backend = std::make_unique<NullHapticsBackend>();
    return std::make_unique<HapticsSystem>(std::move(backend));
}

}  // namespace engine
