/*
 * Plays voices on a fixed set of SDL2_mixer channels. Start gets a converted chunk from the cache,
 * takes an idle channel and records the voice in `owner_`; the other voice calls search `owner_`
 * for the id and leave the mixer alone when it is gone. Chunks stay cached after a voice ends,
 * until a sweep in EndFrame finds them unused. The device must be open before the backend is
 * built, since chunks are converted to the format it reports.
 */
#include "engine/platform/sdl_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/sdl_audio_convert.h"

namespace engine {
namespace {

constexpr int kChannels = 32;
constexpr int kPitchSteps = 100;   // pitch is cached in steps of 0.01
constexpr int kSweepFrames = 120;  // unused chunks are freed about every two seconds

// One clip at one pitch, in device format. `chunk` points into `pcm`, so that buffer must not be
// resized or freed while the chunk may play.
struct CachedChunk {
    AudioClipPtr clip;  // keeps the key's clip alive while the chunk exists
    std::vector<Uint8> pcm;
    Mix_Chunk* chunk = nullptr;
};

class SdlAudioBackend final : public AudioBackend {
  public:
    SdlAudioBackend(int rate, Uint16 format, int channels)
        : rate_(rate), format_(format), channels_(channels) {
        Mix_AllocateChannels(kChannels);
        owner_.assign(kChannels, 0);
    }
    ~SdlAudioBackend() override {
        // Playback stops before the chunks go, and they are freed while the mixer is still open;
        // the `pcm` buffers they point into die later, with `cache_`.
        Mix_HaltChannel(-1);
        for (auto& [key, c] : cache_) Mix_FreeChunk(c.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    const char* name() const override { return "sdl2_mixer"; }

    bool Start(VoiceId id, const AudioClipPtr& clip, float pitch, bool loop,
               float volume) override {
        if (clip->frames() == 0) return true;  // nothing to hear; the clock ends it
        Mix_Chunk* chunk = ChunkFor(clip, pitch);
        if (!chunk) return false;
        const int channel = FreeChannel();
        if (channel < 0) return false;
        Mix_Volume(channel, ToMixVolume(volume));  // before it starts: no loud first buffer
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
            log::Warning(std::string("[audio] Mix_PlayChannel failed: ") + Mix_GetError());
            return false;
        }
        // Recorded only once playback has begun; after a failure above, the channel stays marked
        // 0.
        owner_[channel] = id;
        return true;
    }

    void Stop(VoiceId id) override {
        if (int c = ChannelOf(id); c >= 0) {
            Mix_HaltChannel(c);
            owner_[c] = 0;
        }
    }

    void SetPaused(VoiceId id, bool paused) override {
        if (int c = ChannelOf(id); c >= 0) paused ? Mix_Pause(c) : Mix_Resume(c);
    }

    void SetVolume(VoiceId id, float volume) override {
        if (int c = ChannelOf(id); c >= 0) Mix_Volume(c, ToMixVolume(volume));
    }

    bool IsPlaying(VoiceId id, bool) override {
        const int c = ChannelOf(id);
        return c >= 0 && Mix_Playing(c) != 0;  // a paused channel still counts as playing
    }

    void EndFrame() override {
        if (++frames_ % kSweepFrames) return;
        for (auto it = cache_.begin(); it != cache_.end();) {
            // A count of 1 means the cache alone still holds the clip. The chunk may be sounding
            // all the same, hence the second check.
            if (it->second.clip.use_count() == 1 && !InUse(it->second.chunk)) {
                Mix_FreeChunk(it->second.chunk);
                it = cache_.erase(it);
            } else {
                ++it;
            }
        }
    }

  private:
    static int ToMixVolume(float v) {
        // The mixer's volume runs from 0 to 128: 0.5 gives 64, and 1.5 is clamped to 128.
        return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
    }

    int ChannelOf(VoiceId id) const {
        for (int c = 0; c < kChannels; ++c)
            if (owner_[c] == id) return c;
        return -1;
    }

    int FreeChannel() {
        // SDL_mixer counts paused channels as playing, so a paused voice keeps its channel.
        for (int c = 0; c < kChannels; ++c)
            if (!Mix_Playing(c)) {
                owner_[c] = 0;  // its voice finished on the device: it reads as ended
                return c;
            }
        return -1;
    }

    bool InUse(const Mix_Chunk* chunk) const {
        for (int c = 0; c < kChannels; ++c)
            if (Mix_Playing(c) && Mix_GetChunk(c) == chunk) return true;
        return false;
    }

    Mix_Chunk* ChunkFor(const AudioClipPtr& clip, float pitch) {
        // Close pitches share a chunk: 1.004 rounds to step 100, just like 1.0. At pitch 1.5 the
        // step is 150, so a 44100 Hz clip is declared as 66150 Hz and, on a 44100 Hz device, comes
        // out at two thirds of its length.
        const int step = static_cast<int>(std::lround(pitch * kPitchSteps));
        const auto key = std::make_pair(clip.get(), step);
        if (auto it = cache_.find(key); it != cache_.end()) return it->second.chunk;

        // Declaring the clip faster than it is makes the resampler shorten it: pitch up.
        const int srcRate =
            std::max(1, static_cast<int>(std::lround(clip->sampleRate * static_cast<double>(step) /
                                                     kPitchSteps)));
        CachedChunk entry;
        entry.clip = clip;
        if (!sdl_audio::Convert(clip->samples.data(), clip->samples.size() * sizeof(float),
                                {AUDIO_F32SYS, clip->channels, srcRate},
                                {format_, channels_, rate_}, entry.pcm)) {
            log::Warning("[audio] cannot convert \"" + clip->name + "\": " + SDL_GetError());
            return nullptr;
        }
        const Uint32 outLen = static_cast<Uint32>(entry.pcm.size());
        entry.chunk = Mix_QuickLoad_RAW(entry.pcm.data(), outLen);  // borrows `pcm`
        if (!entry.chunk) {
            log::Warning("[audio] cannot make a chunk of \"" + clip->name +
                         "\": " + Mix_GetError());
            return nullptr;
        }
        // Moving the entry leaves the vector's heap buffer where it is, so the chunk's pointer
        // into `pcm` stays valid.
        return cache_.emplace(key, std::move(entry)).first->second.chunk;
    }

    int rate_;
    Uint16 format_;
    int channels_;
    std::vector<VoiceId> owner_;  // voice playing on each channel, 0 when none
    std::map<std::pair<const AudioClip*, int>, CachedChunk> cache_;
    uint64_t frames_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenSdlAudioBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Warning(std::string("[audio] no audio device (") + SDL_GetError() + "); sound is off");
        return nullptr;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log::Warning(std::string("[audio] cannot open the audio device (") + Mix_GetError() +
                     "); sound is off");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The device may settle on another rate or channel count than the one asked for, so chunks
    // follow what the mixer reports.
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    log::Info("[audio] device open: " + std::to_string(rate) + " Hz, " + std::to_string(channels) +
              " channels");
    return std::make_unique<SdlAudioBackend>(rate, format, channels);
}

}  // namespace engine
