// The SDL2_mixer backend on SDL's dummy audio driver (no sound card needed), and the
// fallback to silence when no device opens.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/platform/media_platform.h"
#include "tests/support/headless.h"
#include "tests/support/log_capture.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSourceSettings;
using engine::AudioSystem;

// Points SDL at one audio driver for the test's duration.
class AudioDriver {
  public:
    explicit AudioDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    ~AudioDriver() { unsetenv("SDL_AUDIODRIVER"); }
};

class SdlAudioTest : public testsupport::HeadlessTest {
  protected:
    void SetUp() override {
        engine::EngineConfig config;
        config.installPlatform = false;
        StartEngine(config);
    }
};

TEST_F(SdlAudioTest, DeviceThatCannotOpenFallsBackToSilence) {
    AudioDriver driver("no-such-driver");
    testsupport::LogCapture log;
    auto& audio = eng().AddSubsystem(engine::CreateAudioSystem(/*headless=*/false));
    EXPECT_STREQ(audio.backendName(), "silent");
    EXPECT_TRUE(log.Contains("[audio]"));
    auto& src = world().CreateObject("s").AddComponent<AudioSource>(
        AudioSourceSettings{.clip = AudioClip::Tone("t", 440.f, 0.1f)});
    EXPECT_TRUE(src.isPlaying()) << "the silent twin still keeps play state";
}

TEST_F(SdlAudioTest, VoicesPlayAndEndOnTheDevice) {
    AudioDriver driver("dummy");
    auto& audio = eng().AddSubsystem(engine::CreateAudioSystem(/*headless=*/false));
    if (std::string(audio.backendName()) != "sdl2_mixer") GTEST_SKIP() << "no dummy audio driver";

    auto& go = world().CreateObject("s");
    auto& src = go.AddComponent<AudioSource>(
        AudioSourceSettings{.clip = AudioClip::Tone("t", 440.f, 0.05f), .playOnAwake = false});
    auto loop = AudioClip::Sweep("loop", 200.f, 400.f, 0.05f);
    for (float pitch : {1.f, 0.5f, 2.f, 1.f}) {  // 1 twice: the second reuses the cached chunk
        src.pitch = pitch;
        src.PlayOneShot(src.clip);
    }
    src.Play();
    auto& looper = world().CreateObject("l").AddComponent<AudioSource>(
        AudioSourceSettings{.clip = loop, .loop = true});
    EXPECT_EQ(audio.voiceCount(), 6u);
    eng().Step();
    EXPECT_TRUE(src.isPlaying());

    // The device, not the simulated frame clock, decides when a voice is over.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    eng().Step();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_TRUE(looper.isPlaying());
    looper.Pause();
    looper.UnPause();
    looper.mute = true;
    eng().Step();
    looper.Stop();
    EXPECT_EQ(audio.voiceCount(), 0u);
}

}  // namespace
