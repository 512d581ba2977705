// PCM format/layout/rate conversion through SDL_AudioCVT, shared by clip decoding and the
// mixer backend.
#pragma once
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace engine::sdl_audio {

struct PcmFormat {
    SDL_AudioFormat format;
    int channels;
    int rate;
};

// Converts `len` bytes of `from` PCM into `out` as `to`. False when SDL cannot (see
// SDL_GetError()).
inline bool Convert(const void* data, size_t len, PcmFormat from, PcmFormat to,
                    std::vector<Uint8>& out) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, from.format, static_cast<Uint8>(from.channels), from.rate,
                          to.format, static_cast<Uint8>(to.channels), to.rate) < 0)
        return false;
    // SDL converts in place and may need up to len_mult times the input.
    out.resize(len * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(out.data(), data, len);
    cvt.len = static_cast<int>(len);
    cvt.buf = out.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return false;
    out.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    return true;
}

}  // namespace engine::sdl_audio
