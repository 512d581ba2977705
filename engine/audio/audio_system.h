// AudioSystem: the subsystem behind every AudioSource. It owns the voices (one per Play or
// PlayOneShot), keeps their clocks, pushes volumes to the backend and records each play.
//
// Timing (audio runs in real time, like a device would; the time scale does not touch it):
//   BeginFrame  every unpaused voice advances by unscaledDeltaTime × pitch; a non-looping
//               voice whose position reaches its clip's length ends (the device backend
//               may end it earlier or later, by what it really played)
//   EndFrame    volumes (source volume × one-shot scale × mixer groups, 0 when muted)
//               are pushed to the backend when they changed
//
// So a 0.1 s clip started during frame N reads isPlaying() up to frame N+5 and not from
// frame N+6 on, at 60 frames per second.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/object.h"
#include "engine/core/subsystem.h"

namespace engine {

class AudioSource;

// One play, as recorded for tests and the debug console.
struct AudioPlayRecord {
    std::string clip;  // clip name
    ObjectId source;   // the AudioSource that played it
    float volume = 0;  // effective volume at the start, 0..1
    float pitch = 1;
    bool oneShot = false;
    bool loop = false;
    int64_t frame = 0;  // Time::frameCount at the call
};

class AudioSystem final : public Subsystem {
  public:
    static constexpr size_t kMaxVoices = 32;         // plays beyond this are dropped
    static constexpr size_t kPlayLogCapacity = 512;  // older records are forgotten
    static constexpr float kMinPitch = 0.05f;        // pitch is clamped into this range
    static constexpr float kMaxPitch = 4.f;

    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    static AudioSystem* Current();  // of the live engine; null when not installed

    // Reading (tests, debug) ------------------------------------------------------------
    const char* backendName() const { return backend_->name(); }
    const std::deque<AudioPlayRecord>& playLog() const { return playLog_; }
    void ClearPlayLog() { playLog_.clear(); }
    size_t voiceCount() const { return voices_.size(); }
    // Mixes everything that sounds from now on into a mono buffer at `sampleRate`; false
    // when the backend cannot record (a real device). TakeRecording hands the buffer over.
    bool StartRecording(int sampleRate) { return backend_->StartRecording(sampleRate); }
    std::vector<float> TakeRecording() { return backend_->TakeRecording(); }

    // For AudioSource -------------------------------------------------------------------
    // Starts a voice for `source`; 0 (with a warning) when it cannot sound.
    VoiceId Start(const AudioSource& source, const AudioClipPtr& clip, float volumeScale,
                  bool oneShot);
    void Stop(VoiceId id);
    void StopAll(const AudioSource& source);
    void SetPaused(const AudioSource& source, bool paused);
    bool IsAlive(VoiceId id) const;                    // started and not ended
    bool AnyPlaying(const AudioSource& source) const;  // an unpaused voice of the source
    float Position(VoiceId id) const;                  // seconds into the clip; 0 when ended

    void BeginFrame() override;
    void EndFrame() override;

  private:
    struct Voice {
        VoiceId id = 0;
        ObjectId source;
        AudioClipPtr clip;
        float volumeScale = 1;
        float pitch = 1;
        bool loop = false;
        bool paused = false;
        double position = 0;
        float appliedVolume = -1;
    };
    float EffectiveVolume(const Voice& v) const;
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Voice> voices_;
    std::deque<AudioPlayRecord> playLog_;
    VoiceId nextId_ = 0;
};

}  // namespace engine
