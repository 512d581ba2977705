// Silent audio backend: nothing reaches a device; voices end when the system's clock
// says so. Used headless and when no audio device can be opened.
#pragma once
#include "engine/audio/audio_backend.h"

namespace engine {

class SilentAudioBackend final : public AudioBackend {
  public:
    const char* name() const override { return "silent"; }
    bool Start(VoiceId, const AudioClipPtr&, float, bool, float) override { return true; }
    void Stop(VoiceId) override {}
    void SetPaused(VoiceId, bool) override {}
    void SetVolume(VoiceId, float) override {}
    bool IsPlaying(VoiceId, bool clockSaysPlaying) override { return clockSaysPlaying; }
};

}  // namespace engine
