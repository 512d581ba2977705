// AudioClip: a sound held as float PCM in memory, shared by every source that plays it.
//
// Contents
//   Synthesis   Tone / Sweep / Noise / Synthesize: the game builds its sounds in code
//   Loading     Load (file) / LoadFromMemory (encoded bytes): WAV or OGG through SDL2_mixer
//   Reading     frames, length
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

// One synthesized voice: frequency glides linearly from startHz to endHz over `seconds`,
// shaped by a linear attack and release. Noise ignores the frequencies.
struct SynthParams {
    Waveform wave = Waveform::Sine;
    float startHz = 440.f;
    float endHz = 440.f;
    float seconds = 0.2f;
    float amplitude = 0.8f;  // peak, 0..1
    float attack = 0.005f;   // seconds of fade-in
    float release = 0.05f;   // seconds of fade-out at the end
    int sampleRate = 44100;
    uint32_t seed = 1;  // noise only: the same seed gives the same samples
};

class AudioClip {
  public:
    std::string name;
    int channels = 1;
    int sampleRate = 44100;
    std::vector<float> samples;  // interleaved, -1..1

    size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
    float length() const;  // seconds

    // Synthesis (any mode) ---------------------------------------------------------
    // Bad parameters (seconds <= 0, rate <= 0) log a warning and give a silent clip of
    // zero length rather than none.
    static AudioClipPtr Synthesize(std::string name, const SynthParams& params);
    static AudioClipPtr Tone(std::string name, float hz, float seconds,
                             Waveform wave = Waveform::Sine, float amplitude = 0.8f);
    static AudioClipPtr Sweep(std::string name, float startHz, float endHz, float seconds,
                              Waveform wave = Waveform::Sine, float amplitude = 0.8f);
    static AudioClipPtr Noise(std::string name, float seconds, float amplitude = 0.5f,
                              uint32_t seed = 1);
    // Wraps ready samples; channels and rate must be >= 1 (else warning, none).
    static AudioClipPtr FromSamples(std::string name, std::vector<float> samples, int channels,
                                    int sampleRate);

    // Loading ---------------------------------------------------------------------------
    // WAV decodes in any mode; OGG needs the open audio device of a windowed run. An
    // unreadable file or undecodable data logs a warning and gives none.
    static AudioClipPtr Load(const std::filesystem::path& path);
    static AudioClipPtr LoadFromMemory(std::string name, std::span<const uint8_t> bytes);
};

}  // namespace engine
