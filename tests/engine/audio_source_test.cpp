// Audio sources on the silent backend, driven through the real frame loop.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "tests/support/headless.h"
#include "tests/support/log_capture.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSourceSettings;
using engine::AudioSystem;

// Plays clips through sources while the engine is stepped frame by frame, checking when voices
// start, pause, end and are dropped. One fixture uses the silent backend, where a voice's end can
// be predicted from clip length, pitch and frame time. The other installs a recording backend to
// see which calls reach the device. A source starts voices in the audio system, whose voice count
// and play log show what the source's own state does not, such as layered one-shots.
class AudioSourceTest : public testsupport::HeadlessTest {
  protected:
    AudioSource& MakeSource(AudioSourceSettings s = {}) {
        // Forced off whatever the caller passes, so that playback begins at the test's own Play
        // call.
        s.playOnAwake = false;
        return world().CreateObject("speaker").AddComponent<AudioSource>(std::move(s));
    }
    AudioSystem& audio() { return *AudioSystem::Current(); }
    float frame() const { return engine_->config().headlessFrameTime; }
    // Frames after which a clip of `length` seconds played at `pitch` has ended.
    int FramesToEnd(float length, float pitch) const {
        // The small subtraction absorbs float error: 0.1 s at 1/60 s per frame could come out just
        // above 6, and ceil would then give 7.
        return static_cast<int>(std::ceil(length / (pitch * frame()) - 1e-3));
    }
};

TEST_F(AudioSourceTest, HeadlessUsesTheSilentBackend) {
    ASSERT_NE(AudioSystem::Current(), nullptr);
    EXPECT_STREQ(audio().backendName(), "silent");
}

struct TimingCase {
    float length;
    float pitch;
    float timeScale;
};

TEST_F(AudioSourceTest, NonLoopingClipStopsAfterItsLengthInRealTime) {
    const TimingCase cases[] = {
        {0.1f, 1.f, 1.f},   // plain
        {0.1f, 2.f, 1.f},   // higher pitch plays faster
        {0.5f, 0.5f, 1.f},  // lower pitch plays slower
        {0.2f, 1.f, 0.f},   // a stopped game clock does not stop sound
        {0.2f, 1.f, 3.f},   // nor does a fast one speed it up
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " pitch " << c.pitch
                                        << " timeScale " << c.timeScale);
        // Set before Play so the whole clip runs under this scale. The expected frame count below
        // ignores it, because sound follows real time.
        engine::Time::SetTimeScale(c.timeScale);
        AudioSource& src =
            MakeSource({.clip = AudioClip::Tone("beep", 440.f, c.length), .pitch = c.pitch});
        src.Play();
        EXPECT_TRUE(src.isPlaying());
        const int end = FramesToEnd(c.length, c.pitch);
        // Checked one frame before the end and again at the end, so a clip that stops early fails
        // as well as one that stops late.
        eng().RunFrames(end - 1);
        EXPECT_TRUE(src.isPlaying()) << "still sounding one frame before its end";
        eng().Step();
        EXPECT_FALSE(src.isPlaying());
        // A clip that ran out goes back to position 0, unlike a paused one.
        EXPECT_EQ(src.time(), 0.f);
    }
}

TEST_F(AudioSourceTest, LoopingClipPlaysUntilStopped) {
    AudioSource& src = MakeSource({.clip = AudioClip::Tone("hum", 110.f, 0.1f), .loop = true});
    src.Play();
    // Five clip lengths, long enough that a clip that did not loop would have ended.
    eng().RunFrames(FramesToEnd(0.1f, 1.f) * 5);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_LT(src.time(), 0.1f) << "position wraps inside the clip";
    src.Stop();
    EXPECT_FALSE(src.isPlaying());
    // Stop must release the voice as well as change the source's state, or voices would pile up
    // toward the limit.
    EXPECT_EQ(audio().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndPlayResumesFromIt) {
    AudioSource& src = MakeSource({.clip = AudioClip::Tone("music", 220.f, 1.f), .loop = true});
    src.Play();
    eng().RunFrames(10);
    src.Pause();
    const float pausedAt = src.time();
    EXPECT_GT(pausedAt, 0.f);
    EXPECT_FALSE(src.isPlaying());
    eng().RunFrames(10);
    // Exact equality, since a paused position must not move at all.
    EXPECT_EQ(src.time(), pausedAt);

    src.Play();  // resumes rather than restarting
    EXPECT_TRUE(src.isPlaying());
    EXPECT_EQ(src.time(), pausedAt);
    eng().Step();
    // One step after resuming moves the position by one frame, so the ten paused frames are not
    // made up.
    EXPECT_NEAR(src.time(), pausedAt + frame(), 1e-4);

    src.Pause();
    src.UnPause();
    EXPECT_TRUE(src.isPlaying());

    src.Stop();
    src.Play();  // after Stop, from the start
    EXPECT_EQ(src.time(), 0.f);
}

TEST_F(AudioSourceTest, PlayOneShotLayersWithoutTouchingTheClip) {
    auto music = AudioClip::Tone("music", 220.f, 1.f);
    auto hit = AudioClip::Noise("hit", 0.05f);
    AudioSource& src = MakeSource({.clip = music, .volume = 0.5f, .pitch = 1.25f});
    // Empties the log so that the two records counted below are the one-shots.
    audio().ClearPlayLog();
    src.PlayOneShot(hit, 0.4f);
    src.PlayOneShot(hit, 0.4f);
    EXPECT_EQ(src.clip, music);
    // One-shots alone make the source report that it is playing, although its own clip was not
    // started.
    EXPECT_TRUE(src.isPlaying());
    ASSERT_EQ(audio().playLog().size(), 2u);
    for (const auto& rec : audio().playLog()) {
        EXPECT_EQ(rec.clip, "hit");
        EXPECT_TRUE(rec.oneShot);
        EXPECT_FALSE(rec.loop);
        // The one-shot scale multiplies the source volume: 0.5 * 0.4 = 0.2.
        EXPECT_FLOAT_EQ(rec.volume, 0.5f * 0.4f);
        EXPECT_FLOAT_EQ(rec.pitch, 1.25f);
        // No frame has run since the calls, so the current frame count is still the one they were
        // made in.
        EXPECT_EQ(rec.frame, engine::Time::frameCount());
        EXPECT_EQ(rec.source, src.id());
    }
    // The source's pitch shortens one-shots too: 0.05 s at pitch 1.25 lasts 0.04 s, which is 3
    // frames of 1/60 s.
    eng().RunFrames(FramesToEnd(hit->length(), 1.25f));
    EXPECT_FALSE(src.isPlaying());

    src.Play();
    src.PlayOneShot(hit);
    src.Stop();  // ends one-shots too
    EXPECT_EQ(audio().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, PlayOnAwakeAndDisableAndDestroyControlPlayback) {
    auto& go = world().CreateObject("ambience");
    // Made inactive before the source is added, so play on awake has to wait for activation.
    go.SetActive(false);
    auto& src = go.AddComponent<AudioSource>(
        AudioSourceSettings{.clip = AudioClip::Tone("wind", 80.f, 1.f), .loop = true});
    EXPECT_FALSE(src.isPlaying());
    go.SetActive(true);
    EXPECT_TRUE(src.isPlaying());
    src.SetEnabled(false);
    EXPECT_FALSE(src.isPlaying());
    src.SetEnabled(true);
    EXPECT_TRUE(src.isPlaying());
    world().Destroy(go);
    // Destruction is checked after a step, once the frame has had a chance to carry it out.
    eng().Step();
    EXPECT_EQ(audio().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, BadRequestsWarnAndPlayNothing) {
    testsupport::LogCapture log;
    AudioSource& src = MakeSource();
    audio().ClearPlayLog();
    src.Play();
    src.PlayOneShot(nullptr);
    EXPECT_TRUE(audio().playLog().empty());
    EXPECT_FALSE(src.isPlaying());
    // One warning for playing without a clip and one for the null one-shot.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.Contains("speaker"));

    log.Clear();
    src.clip = AudioClip::Tone("t", 440.f, 0.1f);
    // An excessive pitch is clamped with a warning and the clip still plays, unlike the missing
    // clips above.
    src.pitch = 9.f;
    src.Play();
    ASSERT_EQ(audio().playLog().size(), 1u);
    EXPECT_FLOAT_EQ(audio().playLog().back().pitch, AudioSystem::kMaxPitch);
    EXPECT_TRUE(log.Contains("pitch"));
}

TEST_F(AudioSourceTest, VoicesBeyondTheLimitAreDroppedWithAWarning) {
    testsupport::LogCapture log;
    AudioSource& src = MakeSource();
    auto clip = AudioClip::Tone("t", 440.f, 1.f);
    // No frame runs inside the loop and the clip lasts a second, so no voice ends to make room.
    // The last three requests each log one warning.
    for (size_t i = 0; i < AudioSystem::kMaxVoices + 3; ++i) src.PlayOneShot(clip);
    EXPECT_EQ(audio().voiceCount(), AudioSystem::kMaxVoices);
    EXPECT_EQ(log.lines().size(), 3u);
}

// A backend that records what reaches the device.
struct FakeBackend final : engine::AudioBackend {
    struct Calls {
        std::vector<std::pair<engine::VoiceId, float>> volumes;
        std::vector<engine::VoiceId> stops;
        int starts = 0;
    };
    // Shared, because the backend itself is moved into the audio system and the test still needs
    // to read the calls.
    std::shared_ptr<Calls> calls = std::make_shared<Calls>();
    const char* name() const override { return "fake"; }
    bool Start(engine::VoiceId, const engine::AudioClipPtr&, float, bool, float) override {
        ++calls->starts;
        return true;
    }
    void Stop(engine::VoiceId id) override { calls->stops.push_back(id); }
    void SetPaused(engine::VoiceId, bool) override {}
    void SetVolume(engine::VoiceId id, float v) override { calls->volumes.emplace_back(id, v); }
    // Returns the answer passed in, so this device never ends a voice on its own account.
    bool IsPlaying(engine::VoiceId, bool clock) override { return clock; }
};

class AudioDeviceTest : public testsupport::HeadlessTest {
  protected:
    void SetUp() override {
        engine::EngineConfig config;
        // The platform part is left out so that the audio system added below can use the fake
        // backend.
        config.installPlatform = false;
        StartEngine(config);
        auto backend = std::make_unique<FakeBackend>();
        // Taken before the move, which leaves the local backend pointer null.
        calls = backend->calls;
        eng().AddSubsystem(std::make_unique<AudioSystem>(std::move(backend)));
    }
    std::shared_ptr<FakeBackend::Calls> calls;
};

TEST_F(AudioDeviceTest, VolumeChangesReachTheDeviceOncePerChange) {
    engine::AudioMixer mixer;
    auto sfx = mixer.AddGroup("SFX");
    ASSERT_TRUE(mixer.ExposeParameter("SFXVolume", sfx));
    auto& src = world().CreateObject("sfx").AddComponent<AudioSource>(
        AudioSourceSettings{.clip = AudioClip::Tone("t", 440.f, 5.f),
                            .volume = 0.8f,
                            .loop = true,
                            .outputAudioMixerGroup = sfx});
    // Play on awake is left at its default here, so adding the component has already started the
    // voice.
    EXPECT_EQ(calls->starts, 1);
    eng().Step();
    EXPECT_TRUE(calls->volumes.empty()) << "nothing changed since the start";

    const struct {
        const char* what;
        float dB;
        bool mute;
    } steps[] = {{"group -6 dB", -6.f, false},
                 {"group silent", -80.f, false},
                 {"back to 0 dB", 0.f, false},
                 {"muted", 0.f, true}};
    // The order makes each step change the effective volume: from 0.8 to about 0.401, then 0, 0.8
    // and 0 again. Muting straight after the silent step would change nothing and send no call.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        calls->volumes.clear();
        mixer.SetFloat("SFXVolume", s.dB);
        src.mute = s.mute;
        // The first step sends the change, and the second shows that an unchanged volume is not
        // sent again.
        eng().Step();
        eng().Step();
        ASSERT_EQ(calls->volumes.size(), 1u);
        const float expected = s.mute ? 0.f : 0.8f * engine::AudioMixer::DecibelsToLinear(s.dB);
        EXPECT_NEAR(calls->volumes[0].second, expected, 1e-5);
    }
    src.Stop();
    EXPECT_EQ(calls->stops.size(), 1u);
}

}  // namespace
