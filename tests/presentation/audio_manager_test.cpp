// The sound manager, its packaged sounds and the random grunt container, heard through the
// silent backend's recorder on the real frame loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "presentation/audio_manager.h"
#include "presentation/audio_random_container.h"
#include "presentation/sounds.h"
#include "tests/support/headless.h"
#include "tests/support/log_capture.h"

namespace {

using gameplay::AudioManager;
using gameplay::AudioRandomContainer;
namespace sounds = gameplay::sounds;

// Plays sounds through a sound manager on a headless engine and judges the result in two ways: by
// the loudness of the samples the audio system recorded, and by its play log of clip, pitch and
// volume. The fixture starts recording in its set-up; a test then makes a manager, triggers sounds
// and runs frames, and Record hands back what was rendered. The recording is shared by all steps
// of a test, so some steps take it and throw it away to keep earlier sound out of the next
// measurement.
constexpr int kRate = 22050;

// Root mean square over [from, to). The end is clamped to the size, so the default means the whole
// recording, and an empty range gives 0 instead of dividing by zero. For {0.3, -0.3} the sum is
// 0.18, half of it is 0.09, and the result is 0.3.
float Rms(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    if (from >= to) return 0.f;
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return static_cast<float>(std::sqrt(sum / double(to - from)));
}

class AudioManagerTest : public testsupport::HeadlessTest {
  protected:
    engine::AudioSystem& audio() { return *engine::AudioSystem::Current(); }
    AudioManager& MakeManager() {
        return world().CreateObject("AudioManager").AddComponent<AudioManager>();
    }
    // Returns everything recorded since the last take, so sound from steps run before this call is
    // included too.
    std::vector<float> Record(float seconds) {
        eng().RunSeconds(seconds);
        return audio().TakeRecording();
    }
    void SetUp() override {
        // The base set-up comes first because audio() dereferences the current audio system
        // without a check.
        HeadlessTest::SetUp();
        ASSERT_TRUE(audio().StartRecording(kRate));
    }
};

TEST_F(AudioManagerTest, StartsWithEffectsOnMusicOffAndTheMixerOpen) {
    // Opened before the manager is made, so that the messages of its awakening are caught.
    testsupport::LogCapture log;
    AudioManager& m = MakeManager();
    EXPECT_EQ(AudioManager::Instance(), &m);
    EXPECT_TRUE(m.SFXOn());
    EXPECT_FALSE(m.BGMOn());
    EXPECT_TRUE(log.HasInfo("[audio mng] awake true"));
    // Starts at a value the mixer should not report, so the 0 below must come from GetFloat.
    float db = -1;
    ASSERT_TRUE(m.mixer->GetFloat("SFXVolume", db));
    EXPECT_FLOAT_EQ(db, 0.f);
    ASSERT_NE(m.bgm(), nullptr);
    ASSERT_NE(m.sfx(), nullptr);
    EXPECT_TRUE(m.bgm()->loop);
    EXPECT_FALSE(m.sfx()->loop);
    EXPECT_TRUE(m.gameObject().keptAcrossLoads());
    // Every packaged sound the manager needs is there: no warning at start-up.
    EXPECT_EQ(log.WarningCount(), 0);
    EXPECT_NE(m.clip_StatUp, nullptr);
    EXPECT_EQ(m.bgmList.size(), 2u);
}

TEST_F(AudioManagerTest, ASecondManagerDestroysItselfAndLeavesTheFirst) {
    AudioManager& first = MakeManager();
    auto& second = world().CreateObject("AudioManager2");
    second.AddComponent<AudioManager>();
    // The duplicate is looked up after a full frame, when its destruction has taken effect.
    eng().Step();
    EXPECT_EQ(AudioManager::Instance(), &first);
    EXPECT_EQ(world().Find("AudioManager2"), nullptr);
}

TEST_F(AudioManagerTest, EffectsAndMusicAreHeardAndTheEffectsSwitchRemovesOnlyEffects) {
    AudioManager& m = MakeManager();
    const auto hit = sounds::Load(sounds::kAttackHit);
    ASSERT_NE(hit, nullptr);

    // Effects alone.
    m.PlayOneShot(hit, 1.f, 1.f);
    const auto effects = Record(0.3f);
    EXPECT_GT(Rms(effects), 0.05f);

    // Music alone.
    m.SetBGMOn(true);
    m.PlayBGM(m.lobbyTheme);
    // One frame lets the theme start; the recording up to here is then dropped, so the next half
    // second measures the music.
    eng().Step();
    audio().TakeRecording();
    const auto music = Record(0.5f);
    const float musicRms = Rms(music);
    EXPECT_GT(musicRms, 0.02f);

    // Effects off: the mixer is at -80 dB and a one-shot adds nothing to the music.
    m.SetSFXOn(false);
    float db = 0;
    ASSERT_TRUE(m.mixer->GetFloat("SFXVolume", db));
    EXPECT_FLOAT_EQ(db, -80.f);
    // The log must not grow either: with effects off the manager makes no play at all, rather than
    // one the mixer silences.
    const size_t before = audio().playLog().size();
    m.PlayOneShot(hit, 1.f, 1.f);
    EXPECT_EQ(audio().playLog().size(), before);
    const auto mutedMix = Record(0.3f);
    // The theme's loudness varies from one stretch to the next, hence the wide band: at a music
    // level of 0.1, anything from 0.05 to 0.15 passes.
    EXPECT_NEAR(Rms(mutedMix), musicRms, musicRms * 0.5f);

    // Effects on again: the same one-shot rises above the music.
    m.SetSFXOn(true);
    m.PlayOneShot(hit, 1.f, 1.f);
    // A short window, so that the quieter time after the hit does not average its loudness away.
    EXPECT_GT(Rms(Record(0.15f)), musicRms + 0.03f);

    // Music off: silence once the effects have rung out.
    m.SetBGMOn(false);
    Record(0.5f);
    EXPECT_LT(Rms(Record(0.3f)), 1e-4f);
}

TEST_F(AudioManagerTest, EffectsMuteStopsAGruntOnItsOwnSourceToo) {
    AudioManager& m = MakeManager();
    auto& voice = world().CreateObject("voice");
    engine::AudioSourceSettings s;
    s.playOnAwake = false;
    // The source is not the manager's own; sharing the SFX group is what puts it under the effects
    // switch.
    s.outputAudioMixerGroup = m.mixer->FindGroup("SFX");
    voice.AddComponent<engine::AudioSource>(s);
    auto& grunts = voice.AddComponent<AudioRandomContainer>();
    grunts.clips.push_back({sounds::Load(sounds::kGrunts[0]), 1.f});
    grunts.Play();
    EXPECT_GT(Rms(Record(0.3f)), 0.02f);
    m.SetSFXOn(false);
    grunts.Play();
    // At -80 dB the gain is 0.0001, so a grunt with a level of 0.05 would leave 0.000005, still
    // under this limit.
    EXPECT_LT(Rms(Record(0.2f)), 1e-5f);
}

TEST_F(AudioManagerTest, MusicResumesFromWhereItWasPaused) {
    AudioManager& m = MakeManager();
    m.PlayBGM(m.lobbyTheme);  // music off: set, not playing
    eng().Step();
    EXPECT_FALSE(m.bgm()->isPlaying());
    m.SetBGMOn(true);
    eng().RunSeconds(1.f);
    const float at = m.bgm()->time();
    EXPECT_NEAR(at, 1.f, 0.05f);
    m.SetBGMOn(false);
    eng().RunSeconds(2.f);
    EXPECT_FALSE(m.bgm()->isPlaying());
    // Two seconds went by while paused. A track that ran on would be near 3 s and one that was
    // rewound near 0, so only a true pause stays near 1 s.
    EXPECT_NEAR(m.bgm()->time(), at, 0.02f);
    m.SetBGMOn(true);
    eng().Step();
    EXPECT_TRUE(m.bgm()->isPlaying());
    // The tolerance is wider than above because a frame of music has played since the resume.
    EXPECT_NEAR(m.bgm()->time(), at, 0.05f);
}

TEST_F(AudioManagerTest, PlayRandomBGMOnlyWhileMusicIsOnAndPicksAListedTrack) {
    AudioManager& m = MakeManager();
    m.PlayRandomBGM();
    eng().Step();
    EXPECT_FALSE(m.bgm()->isPlaying());
    m.SetBGMOn(true);
    // Checks that each pick comes from the list, not how the picks are spread; the step lets
    // playback start before it is read.
    for (int i = 0; i < 6; ++i) {
        m.PlayRandomBGM();
        eng().Step();
        EXPECT_TRUE(m.bgm()->isPlaying());
        EXPECT_TRUE(std::find(m.bgmList.begin(), m.bgmList.end(), m.bgm()->clip) !=
                    m.bgmList.end());
    }
}

TEST_F(AudioManagerTest, OneShotPitchAndVolumeReachThePlay) {
    AudioManager& m = MakeManager();
    m.PlayOneShot(sounds::Load(sounds::kDash), 0.5f, 1.3f);
    // Asserted rather than expected, because back() on an empty log is undefined.
    ASSERT_FALSE(audio().playLog().empty());
    const auto& rec = audio().playLog().back();
    EXPECT_EQ(rec.clip, "sfx_dash");
    EXPECT_TRUE(rec.oneShot);
    EXPECT_FLOAT_EQ(rec.pitch, 1.3f);
    // The caller's volume is scaled by the manager's effects volume: 0.5 with a setting of 0.8
    // would be logged as 0.4.
    EXPECT_NEAR(rec.volume, 0.5f * m.volumeSFX(), 1e-5f);
    EXPECT_FLOAT_EQ(m.sfx()->pitch, 1.3f);  // stays on the shared source
}

TEST_F(AudioManagerTest, MissingOrBrokenSoundWarnsOnceAndPlaysSilence) {
    AudioManager& m = MakeManager();
    // Opened after the manager is made, so the counts below cover only the sounds loaded here.
    testsupport::LogCapture log;
    const auto missing = sounds::Load("no_such_sound");
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(log.WarningCount(), 1);

    // The temporary stream closes at the end of its statement, so the bytes are in the file before
    // Load opens it.
    const auto path = dataDir_ / "broken.wav";
    { std::ofstream(path) << "RIFF not really"; }
    EXPECT_EQ(engine::AudioClip::Load(path), nullptr);
    EXPECT_EQ(log.WarningCount(), 2);

    m.PlayOneShot(missing, 1.f, 1.f);
    m.SetBGMOn(true);
    m.PlayBGM(missing);
    EXPECT_LT(Rms(Record(0.2f)), 1e-6f);
    EXPECT_EQ(log.WarningCount(), 2);  // playing nothing says nothing more
}

TEST_F(AudioManagerTest, EachSceneGetsItsTheme) {
    AudioManager& m = MakeManager();
    m.SetBGMOn(true);
    // The scenes build nothing, so any change of theme comes from the manager reacting to the
    // load. The reference m stays good because the manager's object is kept across loads.
    eng().scenes().Register(2, "GamePlay", [](engine::World&) {});
    eng().scenes().Register(3, "Lobby", [](engine::World&) {});
    eng().scenes().LoadScene(3);
    eng().RunFrames(2);
    EXPECT_EQ(m.bgm()->clip, m.lobbyTheme);
    EXPECT_TRUE(m.bgm()->isPlaying());
    eng().scenes().LoadScene(2);
    eng().RunFrames(2);
    EXPECT_EQ(m.bgm()->clip, m.battleTheme);
    EXPECT_TRUE(m.bgm()->isPlaying());
}

// The themes loop without a click: the step from the last sample back to the first is no
// bigger than the steps inside the music, and one pass joins the next seamlessly when
// played as a loop.
TEST_F(AudioManagerTest, ThemesJoinWithoutAClick) {
    for (auto name : {sounds::kLobbyTheme, sounds::kBattleTheme}) {
        const auto clip = sounds::Load(name);
        ASSERT_NE(clip, nullptr) << name;
        const auto& s = clip->samples;
        ASSERT_GT(s.size(), 1000u);
        // Sizes of the jumps between neighbouring samples, sorted below so that a percentile can
        // be read by index.
        std::vector<float> steps;
        for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
        std::sort(steps.begin(), steps.end());
        // With 1000 steps this is index 990, the tenth largest. Using it instead of the maximum
        // keeps a few sharp attacks from hiding a bad seam.
        const float p99 = steps[steps.size() * 99 / 100];
        const float seam = std::abs(s.front() - s.back());
        EXPECT_LE(seam, p99) << name << ": loop seam jumps by " << seam;
        EXPECT_GT(clip->length(), 8.f);
    }
}

TEST_F(AudioManagerTest, RandomContainerWithNoClipsPlaysNothing) {
    auto& o = world().CreateObject("voice");
    // With playOnAwake off, the source itself adds nothing to the log.
    o.AddComponent<engine::AudioSource>(engine::AudioSourceSettings{.playOnAwake = false});
    auto& c = o.AddComponent<AudioRandomContainer>();
    c.Play();
    EXPECT_TRUE(audio().playLog().empty());
}

struct RandomCase {
    bool randomVolume, randomPitch;
};
class RandomContainerTest : public AudioManagerTest,
                            public ::testing::WithParamInterface<RandomCase> {};

TEST_P(RandomContainerTest, PicksListedClipsWithinTheRanges) {
    auto& o = world().CreateObject("voice");
    auto& source =
        o.AddComponent<engine::AudioSource>(engine::AudioSourceSettings{.playOnAwake = false});
    auto& c = o.AddComponent<AudioRandomContainer>();
    c.randomVolume = GetParam().randomVolume;
    // The ranges are set in all four cases, so the cases with a switch off also show that its
    // range is then ignored.
    c.volumeMin = 0.5f;
    c.volumeMax = 0.8f;
    c.randomPitch = GetParam().randomPitch;
    c.pitchMin = 0.9f;
    c.pitchMax = 1.2f;
    for (auto name : sounds::kGrunts) c.clips.push_back({sounds::Load(name), 0.6f});
    std::vector<std::string> heard;
    for (int i = 0; i < 40; ++i) {
        c.Play();
        const auto& rec = audio().playLog().back();
        heard.push_back(rec.clip);
        if (c.randomVolume) {
            // The random factor multiplies the clip's own 0.6, giving 0.30 to 0.48; the small
            // slack covers float rounding.
            EXPECT_GE(source.volume, 0.6f * 0.5f - 1e-5f);
            EXPECT_LE(source.volume, 0.6f * 0.8f + 1e-5f);
        } else {
            EXPECT_FLOAT_EQ(source.volume, 0.6f);
        }
        if (c.randomPitch) {
            EXPECT_GE(rec.pitch, 0.9f);
            EXPECT_LE(rec.pitch, 1.2f);
        } else {
            EXPECT_FLOAT_EQ(rec.pitch, 1.f);
        }
        eng().Step();
    }
    // unique drops only neighbouring repeats, so the names must be sorted first.
    std::sort(heard.begin(), heard.end());
    heard.erase(std::unique(heard.begin(), heard.end()), heard.end());
    // If the draws are even and independent, missing one of the clips has a chance of about 4 in
    // 100,000.
    EXPECT_EQ(heard.size(), 4u);  // forty draws over four clips reach each of them
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomContainerTest,
                         ::testing::Values(RandomCase{false, false}, RandomCase{true, false},
                                           RandomCase{false, true}, RandomCase{true, true}));

}  // namespace
