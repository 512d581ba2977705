/*
 * Keeps audio voices in memory instead of on a device and, while recording, mixes them into one
 * mono float buffer. StartRecording has to come before Start, because voices are stored only while
 * recording; Stop, SetPaused and SetVolume then look them up by id in that list. Advance appends
 * new frames and moves each unpaused voice on, and TakeRecording hands the frames over.
 */
#include "engine/platform/silent_audio_backend.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Mono sample of `clip` at `seconds`, linearly interpolated; 0 outside the clip.
float SampleAt(const AudioClip& clip, double seconds) {
    const size_t frames = clip.frames();
    if (frames == 0 || clip.sampleRate <= 0) return 0.f;
    const double f = seconds * clip.sampleRate;
    if (f < 0) return 0.f;
    const size_t i = static_cast<size_t>(f);
    if (i >= frames) return 0.f;
    const float frac = static_cast<float>(f - static_cast<double>(i));
    // The last frame has no successor, so it blends with itself instead of reading past the
    // samples.
    const size_t j = std::min(i + 1, frames - 1);
    float a = 0, b = 0;
    for (int c = 0; c < clip.channels; ++c) {
        a += clip.samples[i * clip.channels + c];
        b += clip.samples[j * clip.channels + c];
    }
    return (a + (b - a) * frac) / static_cast<float>(clip.channels);
}
}  // namespace

SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

bool SilentAudioBackend::Start(VoiceId id, const AudioClipPtr& clip, float pitch, bool loop,
                               float volume) {
    // A voice started before recording is not kept and stays out of a later mix, yet the call
    // still reports success.
    if (recording_ && clip) voices_.push_back({id, clip, pitch, loop, false, volume, 0.0});
    return true;
}

void SilentAudioBackend::Stop(VoiceId id) {
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void SilentAudioBackend::SetPaused(VoiceId id, bool paused) {
    if (Voice* v = Find(id)) v->paused = paused;
}

void SilentAudioBackend::SetVolume(VoiceId id, float volume) {
    if (Voice* v = Find(id)) v->volume = volume;
}

bool SilentAudioBackend::StartRecording(int sampleRate) {
    if (sampleRate <= 0) return false;
    recording_ = true;
    rate_ = sampleRate;
    owed_ = 0;
    recorded_.clear();
    return true;
}

std::vector<float> SilentAudioBackend::TakeRecording() {
    std::vector<float> out;
    // Only the buffer is emptied; voices and the carried fraction stay, so the next take continues
    // without a gap.
    out.swap(recorded_);
    return out;
}

void SilentAudioBackend::Advance(double seconds) {
    // Written as a negation so that NaN is turned away too.
    if (!recording_ || !(seconds > 0)) return;
    const double want = seconds * rate_ + owed_;
    const size_t frames = static_cast<size_t>(want);
    // At rate 1000, steps of 0.0166 s want 16.6 frames: 16 are written and 0.6 is owed, so the
    // next step wants 17.2 and writes 17.
    owed_ = want - static_cast<double>(frames);
    const size_t start = recorded_.size();
    recorded_.resize(start + frames, 0.f);
    const double step = 1.0 / rate_;
    for (Voice& v : voices_) {
        if (v.paused) continue;
        const double length = v.clip->length();
        for (size_t k = 0; k < frames; ++k) {
            double t = v.position + k * step * v.pitch;
            if (v.loop && length > 0) t = std::fmod(t, length);
            recorded_[start + k] += v.volume * SampleAt(*v.clip, t);
        }
        // A voice that does not loop stays listed past its end, adding silence until Stop.
        v.position += frames * step * v.pitch;
        if (v.loop && length > 0) v.position = std::fmod(v.position, length);
    }
}

}  // namespace engine
