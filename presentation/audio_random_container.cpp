/*
 * Each Play draws one entry, sets the source's volume and pitch for it and fires the clip as a
 * one-shot.
 */
#include "presentation/audio_random_container.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "presentation/palette.h"

namespace gameplay {

void AudioRandomContainer::Play() {
    if (clips.empty()) return;
    if (!_source) _source = gameObject().GetComponent<engine::AudioSource>();
    engine::AudioSource* source = _source.Get();
    if (!source) return;
    engine::random::Stream& random = engine::random::Named(palette::kLookStream);
    const ClipInfo& pick = clips[random.Range(0, static_cast<int>(clips.size()))];
    // Starts afresh from the entry, so random factors do not build up: 0.8 with a drawn 0.5 gives
    // 0.4.
    source->volume = pick.volume;
    if (randomVolume) source->volume *= random.Range(volumeMin, volumeMax);
    source->pitch = randomPitch ? random.Range(pitchMin, pitchMax) : 1.f;
    if (pick.clip) source->PlayOneShot(pick.clip);
}

}  // namespace gameplay
