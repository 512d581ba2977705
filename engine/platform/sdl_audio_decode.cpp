// AudioClip loading: WAV through SDL (works without a device), anything else SDL2_mixer
// decodes (OGG...) once its device is open. Everything ends as float PCM.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <optional>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/platform/sdl_audio_convert.h"
#include "engine/storage/files.h"

namespace engine {
namespace {

// Converts `len` bytes of `format` PCM to interleaved floats at the same rate and layout.
bool ToFloat(const Uint8* data, Uint32 len, SDL_AudioFormat format, int channels, int rate,
             std::vector<float>& out) {
    // Rate and layout stay the same, so only the sample type changes: 4 bytes of 16-bit stereo
    // hold 2 samples and become 8 bytes, hence 2 floats. `out` counts the samples of all channels
    // together.
    std::vector<Uint8> buf;
    if (!sdl_audio::Convert(data, len, {format, channels, rate}, {AUDIO_F32SYS, channels, rate},
                            buf))
        return false;
    out.resize(buf.size() / sizeof(float));
    std::memcpy(out.data(), buf.data(), out.size() * sizeof(float));
    return true;
}

// Parses WAV data with SDL and keeps the file's own rate and channel count. `name` is moved from
// only after the conversion worked, so a failed parse leaves it for the next decoder and the
// warning.
AudioClipPtr DecodeWav(std::string& name, std::span<const uint8_t> bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 len = 0;
    // The 1 makes SDL close `rw` even when loading fails.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &data, &len)) return nullptr;
    std::vector<float> samples;
    const bool ok = ToFloat(data, len, spec.format, spec.channels, spec.freq, samples);
    SDL_FreeWAV(data);
    if (!ok) return nullptr;
    return AudioClip::FromSamples(std::move(name), std::move(samples), spec.channels, spec.freq);
}

// The mixer converts to the device format while loading, so the samples are read in the format
// from Mix_QuerySpec, not the file's own, and the clip takes the device's rate and channels.
AudioClipPtr DecodeWithMixer(std::string& name, std::span<const uint8_t> bytes) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels)) return nullptr;  // no device open
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) return nullptr;
    std::vector<float> samples;
    const bool ok = ToFloat(chunk->abuf, chunk->alen, format, channels, rate, samples);
    Mix_FreeChunk(chunk);
    if (!ok) return nullptr;
    return AudioClip::FromSamples(std::move(name), std::move(samples), channels, rate);
}

}  // namespace

AudioClipPtr AudioClip::LoadFromMemory(std::string name, std::span<const uint8_t> bytes) {
    if (bytes.empty()) {
        log::Warning("[audio] \"" + name + "\": no data to decode");
        return nullptr;
    }
    // WAV goes first because the mixer would convert it to the device's rate and layout.
    if (auto clip = DecodeWav(name, bytes)) return clip;
    if (auto clip = DecodeWithMixer(name, bytes)) return clip;
    log::Warning("[audio] \"" + name +
                 "\": cannot decode (not WAV, or not decodable without an open audio device)");
    return nullptr;
}

AudioClipPtr AudioClip::Load(const std::filesystem::path& path) {
    const std::optional<std::string> bytes = files::ReadText(path);
    if (!bytes) {
        log::Warning("[audio] cannot read " + path.string());
        return nullptr;
    }
    // The clip is named after the file without folder or extension: "sfx/jump.ogg" gives "jump".
    // The span borrows from `bytes`, which outlives the call.
    return LoadFromMemory(path.stem().string(),
                          {reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()});
}

}  // namespace engine
