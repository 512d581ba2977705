// The one persistent sound manager: a looping music source and an effects source, with
// the music and effects switches.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace gameplay {

class AudioManager : public engine::Component {
  public:
    static AudioManager* Instance() { return instance_.Get(); }

    bool BGMOn() const { return _bgmOn; }
    void SetBGMOn(bool on);  // resumes or pauses the music
    bool SFXOn() const { return _sfxOn; }
    void SetSFXOn(bool on);  // unmutes or mutes the effects ("SFXVolume" 0 / -80 dB)

    void Awake() override;
    void OnDestroy() override;

  private:
    static inline engine::Handle<AudioManager> instance_;
    bool _sfxOn = true;
    bool _bgmOn = false;
};

}  // namespace gameplay
