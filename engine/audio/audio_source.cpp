/*
 * Turns the component's calls into voice requests on the current AudioSystem, which is looked up
 * afresh on each call. Only the id of the clip's voice and a paused flag are kept here. One-shot
 * ids are not stored, so those voices are reached only through the calls that take the whole
 * source.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {
namespace {

AudioSystem* SystemFor(const AudioSource& source, const char* what) {
    AudioSystem* system = AudioSystem::Current();
    if (!system)
        log::Warning(std::string("[audio] ") + source.gameObject().name() + ": " + what +
                     " without an audio system; install the platform");
    return system;
}

}  // namespace

void AudioSource::Play() {
    if (!clip) {
        log::Warning("[audio] " + gameObject().name() + ": Play with no clip; set `clip` first");
        return;
    }
    AudioSystem* system = SystemFor(*this, "Play");
    if (!system) return;
    // paused_ alone is not enough: Pause sets it even when the clip has no voice, for instance
    // while only a one-shot sounds. In that case Play goes on to start a new voice.
    if (paused_ && system->IsAlive(voice_)) {
        UnPause();
        return;
    }
    // Ends only the clip's previous voice; an id of 0 or of an ended voice is ignored by the
    // system.
    system->Stop(voice_);
    paused_ = false;
    voice_ = system->Start(*this, clip, 1.f, false);
}

void AudioSource::Stop() {
    // Cleared before the lookup, so the source forgets its voice even when there is no system.
    // That case logs nothing here, which keeps OnDisable quiet too.
    paused_ = false;
    voice_ = 0;
    if (AudioSystem* system = AudioSystem::Current()) system->StopAll(*this);
}

void AudioSource::Pause() {
    AudioSystem* system = AudioSystem::Current();
    if (!system) return;
    paused_ = true;
    system->SetPaused(*this, true);
}

void AudioSource::UnPause() {
    AudioSystem* system = AudioSystem::Current();
    if (!system) return;
    paused_ = false;
    system->SetPaused(*this, false);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot) {
        log::Warning("[audio] " + gameObject().name() + ": PlayOneShot with no clip");
        return;
    }
    if (AudioSystem* system = SystemFor(*this, "PlayOneShot"))
        system->Start(*this, oneShot, volumeScale, true);
}

bool AudioSource::isPlaying() const {
    AudioSystem* system = AudioSystem::Current();
    return system && system->AnyPlaying(*this);
}

float AudioSource::time() const {
    AudioSystem* system = AudioSystem::Current();
    return system ? system->Position(voice_) : 0.f;
}

void AudioSource::OnEnable() {
    // Testing the clip here lets a source without one be enabled without the warning from Play.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine
