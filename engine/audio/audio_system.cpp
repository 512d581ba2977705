/*
 * Maintains the list of voices and mirrors each one in the backend under the same id. Start adds a
 * voice, BeginFrame moves the clocks and drops voices that ended or lost their source, and
 * EndFrame sends changed volumes. Voices name their source by ObjectId and resolve it when needed,
 * so they hold no pointer to a destroyed one. Wherever a voice is removed, the backend is told to
 * stop it first, which keeps both sides in step.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    // Start refuses voices beyond kMaxVoices, so the vector does not reallocate after this.
    voices_.reserve(kMaxVoices);
}

AudioSystem::~AudioSystem() {
    for (const Voice& v : voices_) backend_->Stop(v.id);
}

AudioSystem* AudioSystem::Current() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSubsystem<AudioSystem>() : nullptr;
}

AudioSystem::Voice* AudioSystem::Find(VoiceId id) {
    // Ids are counted up from 1, which leaves 0 free to mean "no voice".
    if (!id) return nullptr;
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const AudioSystem::Voice* AudioSystem::Find(VoiceId id) const {
    return const_cast<AudioSystem*>(this)->Find(id);
}

float AudioSystem::EffectiveVolume(const Voice& v) const {
    const ObjectStore* store = ObjectStore::Current();
    auto* source = store ? dynamic_cast<AudioSource*>(store->Resolve(v.source)) : nullptr;
    // A mute only brings the volume to 0; the voice keeps its clock and still counts as playing.
    if (!source || source->mute) return 0.f;
    // Volume 0.8, scale 0.5 and a group at -20 dB give 0.8 × 0.5 × 0.1 = 0.04. A boosting group
    // can lift a quiet source, but the last clamp stops at 1.
    float volume = std::clamp(source->volume, 0.f, 1.f) * std::max(v.volumeScale, 0.f);
    if (source->outputAudioMixerGroup) volume *= source->outputAudioMixerGroup->linearVolume();
    return std::clamp(volume, 0.f, 1.f);
}

VoiceId AudioSystem::Start(const AudioSource& source, const AudioClipPtr& clip, float volumeScale,
                           bool oneShot) {
    const std::string& who = source.gameObject().name();
    // Paused voices stay in the list and so count toward the limit.
    if (voices_.size() >= kMaxVoices) {
        log::Warning("[audio] " + who + ": " + std::to_string(kMaxVoices) +
                     " voices already sound; \"" + clip->name + "\" dropped");
        return 0;
    }
    float pitch = source.pitch;
    // Written as a negated range test so that NaN lands here as well. A pitch of 10 becomes 4;
    // NaN, which std::clamp cannot repair, becomes 1.
    if (!(pitch >= kMinPitch && pitch <= kMaxPitch)) {
        log::Warning("[audio] " + who + ": pitch " + std::to_string(pitch) +
                     " outside [0.05, 4]; clamped");
        pitch = std::isnan(pitch) ? 1.f : std::clamp(pitch, kMinPitch, kMaxPitch);
    }
    Voice v;
    v.id = ++nextId_;
    v.source = source.id();
    v.clip = clip;
    v.volumeScale = volumeScale;
    v.pitch = pitch;
    // A one-shot does not loop even when its source does, so it ends by its own clock.
    v.loop = !oneShot && source.loop;
    // Worked out before the backend starts, so the first sound already has the right level. If the
    // start fails, the id is used up but no voice or play record remains.
    const float volume = EffectiveVolume(v);
    if (!backend_->Start(v.id, clip, pitch, v.loop, volume)) {
        log::Warning("[audio] " + who + ": \"" + clip->name + "\" could not start");
        return 0;
    }
    // The backend already has this volume, so EndFrame will not send it again unless it changes.
    v.appliedVolume = volume;
    voices_.push_back(std::move(v));

    if (playLog_.size() >= kPlayLogCapacity) playLog_.pop_front();
    // v has been moved into the vector by now, so its loop flag is read back from voices_.back().
    playLog_.push_back(
        {clip->name, source.id(), volume, pitch, oneShot, voices_.back().loop, Time::frameCount()});
    return voices_.back().id;
}

void AudioSystem::Stop(VoiceId id) {
    const Voice* v = Find(id);
    if (!v) return;
    backend_->Stop(id);
    // v points into the vector, so subtracting data() gives its index. v is invalid after the
    // erase.
    voices_.erase(voices_.begin() + (v - voices_.data()));
}

void AudioSystem::StopAll(const AudioSource& source) {
    const ObjectId owner = source.id();
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.source != owner) return false;
        backend_->Stop(v.id);
        return true;
    });
}

void AudioSystem::SetPaused(const AudioSource& source, bool paused) {
    for (Voice& v : voices_)
        if (v.source == source.id() && v.paused != paused) {
            v.paused = paused;
            backend_->SetPaused(v.id, paused);
        }
}

bool AudioSystem::IsAlive(VoiceId id) const {
    return Find(id) != nullptr;
}

bool AudioSystem::AnyPlaying(const AudioSource& source) const {
    for (const Voice& v : voices_)
        if (v.source == source.id() && !v.paused) return true;
    return false;
}

float AudioSystem::Position(VoiceId id) const {
    const Voice* v = Find(id);
    return v ? static_cast<float>(v->position) : 0.f;
}

void AudioSystem::BeginFrame() {
    const double dt = Time::unscaledDeltaTime();
    // The backend advances by the same step before it is asked below which voices still play.
    backend_->Advance(dt);
    const ObjectStore* store = ObjectStore::Current();
    std::erase_if(voices_, [&](Voice& v) {
        bool clockPlaying = true;
        if (!v.paused) {
            const double length = v.clip->length();
            // Position counts seconds of the clip, not of real time: at pitch 2, a step of 0.1 s
            // moves it by 0.2 s.
            v.position += dt * v.pitch;
            if (v.loop) {
                // Keeps the overshoot, so a 1 s loop at 1.05 s continues from 0.05 s. A clip of
                // length 0 is held at 0 because fmod by zero gives NaN.
                v.position = length > 0 ? std::fmod(v.position, length) : 0.0;
            } else if (v.position + 1e-6 >= length) {
                // The small slack in the test above lets frame steps whose rounded sum falls just
                // short of the length still end the clip on the expected frame.
                clockPlaying = false;
                v.position = length;
            }
        }
        const bool sourceGone = !store || !store->Resolve(v.source);
        // The clock's verdict is only passed in; the backend's answer decides. A paused voice
        // passes true, since its clock did not move.
        if (!sourceGone && backend_->IsPlaying(v.id, clockPlaying)) return false;
        backend_->Stop(v.id);
        return true;
    });
}

void AudioSystem::EndFrame() {
    for (Voice& v : voices_) {
        const float volume = EffectiveVolume(v);
        // Compared with the last volume sent, not with last frame's, so slow fades add up: at
        // 0.00004 per frame, the third frame passes the threshold and is sent.
        if (std::abs(volume - v.appliedVolume) > 1e-4f) {
            backend_->SetVolume(v.id, volume);
            v.appliedVolume = volume;
        }
    }
    backend_->EndFrame();
}

}  // namespace engine
