// AudioSource: a component that plays clips through the AudioSystem.
//
//   Play()         plays `clip` from its start (a paused clip resumes where it was);
//                  replaces the clip voice, leaves one-shots alone
//   PlayOneShot()  plays a clip once on top, at volume × volumeScale and the current pitch,
//                  without touching `clip`
//   Pause/UnPause  pause and resume every voice of the source
//   Stop()         ends every voice of the source, one-shots included
//   isPlaying()    some voice of the source sounds (paused voices do not count)
//
// Settings are read at play time (pitch, loop) or every frame (volume, mute, group).
// With playOnAwake the clip plays whenever the source becomes enabled and active; being
// disabled or destroyed stops it. Without an AudioSystem, plays warn and do nothing.
#pragma once
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"

namespace engine {

struct AudioSourceSettings {
    AudioClipPtr clip{};
    float volume = 1.f;  // 0..1
    float pitch = 1.f;   // playback rate; clamped to [0.05, 4] with a warning
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    AudioMixerGroupPtr outputAudioMixerGroup{};  // none: straight to the output
};

class AudioSource final : public Component, public AudioSourceSettings {
  public:
    AudioSource() = default;
    explicit AudioSource(AudioSourceSettings settings) : AudioSourceSettings(std::move(settings)) {}

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // `clip` none: warning, nothing plays.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.f);

    bool isPlaying() const;
    float time() const;  // seconds into `clip`'s current play; 0 when it is not playing

    void OnEnable() override;
    void OnDisable() override;

  private:
    VoiceId voice_ = 0;  // the voice of `clip`
    bool paused_ = false;
};

}  // namespace engine
