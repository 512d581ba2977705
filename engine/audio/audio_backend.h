// The device side of the audio system: starts, pauses and stops voices. The SDL2_mixer
// backend plays them; the silent one (headless, or no sound card) only answers.
// Internal to the audio system; game code never sees it.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

using VoiceId = uint64_t;  // 0 means none

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;  // "sdl2_mixer" or "silent"
    // Starts `clip` at `pitch` (already validated, > 0) and `volume` (0..1); false when it
    // cannot sound (no free channel, conversion failed).
    virtual bool Start(VoiceId id, const AudioClipPtr& clip, float pitch, bool loop,
                       float volume) = 0;
    virtual void Stop(VoiceId id) = 0;  // unknown or finished ids are ignored
    virtual void SetPaused(VoiceId id, bool paused) = 0;
    virtual void SetVolume(VoiceId id, float volume) = 0;  // 0..1
    // Whether the voice still sounds. `clockSaysPlaying` is the system's own estimate from
    // clip length, pitch and elapsed real time; a device may know better.
    virtual bool IsPlaying(VoiceId id, bool clockSaysPlaying) = 0;
    virtual void EndFrame() {}  // housekeeping, once per frame

    // Recording (the silent backend only): mixes what would sound into a mono buffer, so
    // tests can listen to a run. Advance renders `seconds` of the current voices.
    virtual bool StartRecording(int /*sampleRate*/) { return false; }
    virtual std::vector<float> TakeRecording() { return {}; }
    virtual void Advance(double /*seconds*/) {}
};

}  // namespace engine
