// Plays one clip picked at random from a small set, with optional random volume and
// pitch, on the audio source of its own object (the fighters' grunts).
#pragma once
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace gameplay {

class AudioRandomContainer : public engine::Component {
  public:
    struct ClipInfo {
        engine::AudioClipPtr clip;
        float volume = 1.f;
    };

    bool randomVolume = false;
    float volumeMin = 1.f;
    float volumeMax = 1.f;
    bool randomPitch = false;
    float pitchMin = 1.f;
    float pitchMax = 1.f;
    std::vector<ClipInfo> clips;

    // Nothing when there are no clips; an entry without a clip (missing file) is silence.
    void Play();

  private:
    engine::Handle<engine::AudioSource> _source;  // found on the same object at first use
};

}  // namespace gameplay
