/*
 * Computes mono samples from a waveform, a linear frequency glide and a fade envelope, or wraps
 * samples handed in by the caller. Tone, Sweep and Noise just fill a SynthParams and pass it to
 * Synthesize, so its checks and default fades apply to them too. Clips are filled in here and then
 * returned as pointers to const.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/log.h"

namespace engine {
namespace {

// Own generator so making a sound never shifts the game's seeded random sequence.
struct XorShift32 {
    // Must not start at 0: the shifts and xors would keep it there and every sample would be -1.
    uint32_t state;
    float Next() {  // -1..1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483647.5f - 1.f;
    }
};

float Wave(Waveform wave, double phase) {  // phase in cycles, 0..1
    switch (wave) {
        case Waveform::Sine:
            return static_cast<float>(std::sin(phase * 2.0 * std::numbers::pi));
        case Waveform::Square:
            return phase < 0.5 ? 1.f : -1.f;
        case Waveform::Triangle:
            // Starts at -1, crosses 0 at phase 0.25, peaks at 1 at 0.5 and falls back through 0 at
            // 0.75.
            return static_cast<float>(1.0 - 4.0 * std::abs(phase - 0.5));
        case Waveform::Saw:
            return static_cast<float>(2.0 * phase - 1.0);
        // Noise has no phase; Synthesize draws it from the generator instead.
        case Waveform::Noise:
            break;
    }
    return 0.f;
}

}  // namespace

float AudioClip::length() const {
    // Counts frames, not samples, so a stereo clip is not reported as twice its length.
    return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.f;
}

AudioClipPtr AudioClip::Synthesize(std::string name, const SynthParams& p) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->channels = 1;
    // Written as a negation so that NaN seconds are caught as well.
    if (!(p.seconds > 0.f) || p.sampleRate <= 0) {
        log::Warning("[audio] clip \"" + clip->name +
                     "\": synth needs seconds > 0 and a sample rate > 0; made it silent");
        clip->sampleRate = p.sampleRate > 0 ? p.sampleRate : 44100;
        return clip;
    }
    clip->sampleRate = p.sampleRate;
    // Rounds to the nearest frame: 0.2 s at 44100 gives 8820.
    const size_t count = static_cast<size_t>(std::lround(p.seconds * p.sampleRate));
    clip->samples.resize(count);
    const float amp = std::clamp(p.amplitude, 0.f, 1.f);
    const double dt = 1.0 / p.sampleRate;
    // A seed of 0 is replaced, so seeds 0 and 1 give the same noise.
    XorShift32 noise{p.seed ? p.seed : 1u};
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) * dt;
        float v = p.wave == Waveform::Noise ? noise.Next() : Wave(p.wave, phase);
        float env = 1.f;
        if (p.attack > 0.f && t < p.attack) env = static_cast<float>(t / p.attack);
        const double left = p.seconds - t;
        // Taking the smaller of the two fades lets them meet in a clip too short for both. With
        // 0.2 s and a release of 0.05, t = 0.175 leaves 0.025 s and a gain of 0.5.
        if (p.release > 0.f && left < p.release)
            env = std::min(env, static_cast<float>(left / p.release));
        clip->samples[i] = v * amp * std::max(env, 0.f);
        // Integrating the frequency keeps a sweep free of clicks.
        const double hz = p.startHz + (p.endHz - p.startHz) * (t / p.seconds);
        phase += hz * dt;
        // Keeps the phase within the one cycle Wave expects. Floor also handles a negative
        // frequency: -0.2 becomes 0.8.
        phase -= std::floor(phase);
    }
    return clip;
}

AudioClipPtr AudioClip::Tone(std::string name, float hz, float seconds, Waveform wave,
                             float amplitude) {
    SynthParams p;
    p.wave = wave;
    p.startHz = p.endHz = hz;
    p.seconds = seconds;
    p.amplitude = amplitude;
    return Synthesize(std::move(name), p);
}

AudioClipPtr AudioClip::Sweep(std::string name, float startHz, float endHz, float seconds,
                              Waveform wave, float amplitude) {
    SynthParams p;
    p.wave = wave;
    p.startHz = startHz;
    p.endHz = endHz;
    p.seconds = seconds;
    p.amplitude = amplitude;
    return Synthesize(std::move(name), p);
}

AudioClipPtr AudioClip::Noise(std::string name, float seconds, float amplitude, uint32_t seed) {
    SynthParams p;
    p.wave = Waveform::Noise;
    p.seconds = seconds;
    p.amplitude = amplitude;
    p.seed = seed;
    return Synthesize(std::move(name), p);
}

AudioClipPtr AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels,
                                    int sampleRate) {
    // Unlike Synthesize this returns null, so callers have to check the result.
    if (channels < 1 || sampleRate < 1) {
        log::Warning("[audio] clip \"" + name + "\": channels and sample rate must be >= 1");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->channels = channels;
    clip->sampleRate = sampleRate;
    clip->samples = std::move(samples);
    // Needs channels set first, because frames() divides by it and rounds down: 5 stereo samples
    // make 2 frames, so 4 samples remain.
    clip->samples.resize(clip->frames() * static_cast<size_t>(channels));  // drop a partial frame
    return clip;
}

}  // namespace engine
