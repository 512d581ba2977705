// The one persistent sound manager: a looping music source and a one-shot effects source,
// both routed through a mixer whose exposed "SFXVolume" parameter mutes the effects. It
// also picks the theme of each scene (the lobby's and the battle's) and plays it while
// music is on.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace gameplay {

class AudioManager : public engine::Component {
  public:
    static constexpr const char* kSfxVolume = "SFXVolume";
    static constexpr float kOnDb = 0.f;
    static constexpr float kOffDb = -80.f;

    static AudioManager* Instance() { return instance_.Get(); }

    // Scene data (set up in Awake; tests and screens may swap clips).
    std::shared_ptr<engine::AudioMixer> mixer;
    engine::AudioClipPtr clip_StatUp;
    std::vector<engine::AudioClipPtr> bgmList;
    engine::AudioClipPtr lobbyTheme;
    engine::AudioClipPtr battleTheme;

    engine::AudioSource* bgm() const { return sources_[0].Get(); }
    engine::AudioSource* sfx() const { return sources_[1].Get(); }
    float volumeSFX() const;  // the effects source's own volume

    bool BGMOn() const { return _bgmOn; }
    void SetBGMOn(bool on);  // on: the music source plays (resumes); off: StopBGM
    bool SFXOn() const { return _sfxOn; }
    void SetSFXOn(bool on);  // "SFXVolume" 0 dB when on, -80 dB when off

    // Only while effects are on. The pitch stays on the effects source until the next call.
    // A none clip (missing file) is silence.
    void PlayOneShot(const engine::AudioClipPtr& clip, float volumeScale = 1.f, float pitch = 1.f);
    void StopBGM();        // pauses the music source
    void PlayRandomBGM();  // only while music is on: a random track of bgmList
    // Makes `clip` the music track; it plays at once while music is on. The same track
    // already set keeps playing where it is.
    void PlayBGM(const engine::AudioClipPtr& clip);

    void Awake() override;
    void OnDestroy() override;

  private:
    void OnSceneLoaded(int buildIndex);

    static inline engine::Handle<AudioManager> instance_;
    std::array<engine::Handle<engine::AudioSource>, 2> sources_;
    bool _sfxOn = true;
    bool _bgmOn = false;
    engine::ListenerId sceneListener_ = 0;
};

}  // namespace gameplay
