// Silent audio backend: nothing reaches a device; voices end when the system's clock
// says so. Used headless and when no audio device can be opened.
//
// It can record: after StartRecording every Advance mixes the live voices (at their pitch,
// volume and loop setting, paused ones held) into a mono buffer, so a test can check what
// a player would have heard.
#pragma once
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class SilentAudioBackend final : public AudioBackend {
  public:
    const char* name() const override { return "silent"; }
    bool Start(VoiceId id, const AudioClipPtr& clip, float pitch, bool loop, float volume) override;
    void Stop(VoiceId id) override;
    void SetPaused(VoiceId id, bool paused) override;
    void SetVolume(VoiceId id, float volume) override;
    bool IsPlaying(VoiceId, bool clockSaysPlaying) override { return clockSaysPlaying; }

    bool StartRecording(int sampleRate) override;
    std::vector<float> TakeRecording() override;
    void Advance(double seconds) override;

  private:
    struct Voice {
        VoiceId id = 0;
        AudioClipPtr clip;
        float pitch = 1;
        bool loop = false;
        bool paused = false;
        float volume = 0;
        double position = 0;  // seconds into the clip
    };
    Voice* Find(VoiceId id);

    std::vector<Voice> voices_;  // kept only while recording
    bool recording_ = false;
    int rate_ = 0;
    double owed_ = 0;  // fraction of an output frame carried to the next Advance
    std::vector<float> recorded_;
};

}  // namespace engine
