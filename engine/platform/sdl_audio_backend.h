// SDL2_mixer audio backend: each voice is a mixer channel playing a chunk converted to the
// device format (and resampled for pitch, one cached chunk per clip and pitch step).
#pragma once
#include <memory>

#include "engine/audio/audio_backend.h"

namespace engine {

// Opens the default audio device; none (with a warning) when it cannot be opened, e.g.
// no sound card: the caller then falls back to the silent backend.
std::unique_ptr<AudioBackend> OpenSdlAudioBackend();

}  // namespace engine
