// Mixer decibel conversion, groups and exposed parameters.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "tests/support/log_capture.h"

namespace {

using engine::AudioMixer;

// Checks the conversion between decibels and linear gain, then the mixer built on it: named
// parameters that read and write a group's volume, and groups whose gains multiply along their
// parents up to the master. Parameter writes are checked through both GetFloat and the group
// itself, since both must show the same clamped value. Refused calls must leave the caller's
// output and the group volumes unchanged.
TEST(AudioMixerTest, DecibelsConvertToLinearVolume) {
    for (float dB : {20.f, 6.f, 0.f, -6.f, -20.f, -40.f, -79.9f}) {
        SCOPED_TRACE(dB);
        const float linear = AudioMixer::DecibelsToLinear(dB);
        // The tolerance grows with the value above 1: at 20 dB the gain is 10 and the allowed
        // error is 1e-5.
        EXPECT_NEAR(linear, std::pow(10.f, dB / 20.f), 1e-6f * std::max(1.f, linear));
        EXPECT_NEAR(AudioMixer::LinearToDecibels(linear), dB, 1e-3f);
    }
    // The floor is silence, not 10^-4.
    for (float dB : {-80.f, -81.f, -1000.f}) EXPECT_EQ(AudioMixer::DecibelsToLinear(dB), 0.f);
    EXPECT_EQ(AudioMixer::DecibelsToLinear(40.f), AudioMixer::DecibelsToLinear(AudioMixer::kMaxDb));
    // Zero and negative gains have no finite logarithm, so they map to the floor.
    for (float v : {0.f, -1.f}) EXPECT_EQ(AudioMixer::LinearToDecibels(v), AudioMixer::kMinDb);
}

TEST(AudioMixerTest, ExposedParameterSetsAndReadsItsGroupVolume) {
    AudioMixer mixer;
    auto sfx = mixer.AddGroup("SFX");
    ASSERT_TRUE(mixer.ExposeParameter("SFXVolume", sfx));
    // A value that no group holds, so the 0 read below must have been written by GetFloat.
    float out = 123.f;
    ASSERT_TRUE(mixer.GetFloat("SFXVolume", out));
    EXPECT_EQ(out, 0.f);

    const struct {
        float set;
        float read;
    } cases[] = {{-80.f, -80.f},
                 {0.f, 0.f},
                 {-12.5f, -12.5f},
                 {-200.f, AudioMixer::kMinDb},
                 {50.f, AudioMixer::kMaxDb}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        EXPECT_TRUE(mixer.SetFloat("SFXVolume", c.set));
        ASSERT_TRUE(mixer.GetFloat("SFXVolume", out));
        EXPECT_EQ(out, c.read);
        EXPECT_EQ(sfx->volumeDb(), c.read);
    }
}

TEST(AudioMixerTest, UnknownParameterIsRefusedAndLeavesOutputAlone) {
    testsupport::LogCapture log;
    AudioMixer mixer;
    float out = 7.f;
    EXPECT_FALSE(mixer.GetFloat("Nope", out));
    EXPECT_EQ(out, 7.f);
    EXPECT_FALSE(mixer.SetFloat("Nope", -10.f));
    EXPECT_TRUE(log.Contains("Nope"));
    EXPECT_EQ(mixer.master()->volumeDb(), 0.f);

    auto g = mixer.AddGroup("G");
    EXPECT_TRUE(mixer.ExposeParameter("P", g));
    EXPECT_FALSE(mixer.ExposeParameter("P", g)) << "duplicate name";
    EXPECT_FALSE(mixer.ExposeParameter("", g));
    EXPECT_FALSE(mixer.ExposeParameter("Q", nullptr));
    // NaN is ignored rather than clamped or stored, so the group keeps its 0 dB.
    g->SetVolumeDb(std::nanf(""));
    EXPECT_EQ(g->volumeDb(), 0.f);
}

TEST(AudioMixerTest, GroupVolumeMultipliesUpToMaster) {
    AudioMixer mixer;
    auto music = mixer.AddGroup("Music");
    auto stems = mixer.AddGroup("Stems", music);
    EXPECT_EQ(mixer.FindGroup("Stems"), stems);
    EXPECT_EQ(mixer.FindGroup("Missing"), nullptr);
    EXPECT_EQ(stems->parent(), music.get());
    EXPECT_EQ(music->parent(), mixer.master().get());

    mixer.master()->SetVolumeDb(-6.f);
    music->SetVolumeDb(-3.f);
    stems->SetVolumeDb(-1.f);
    // Adding decibels is multiplying gains: -6 - 3 - 1 = -10 dB, about 0.316.
    EXPECT_NEAR(stems->linearVolume(), AudioMixer::DecibelsToLinear(-10.f), 1e-5f);
    // The floor converts to exactly 0, so a silent parent silences its children whatever their own
    // volume.
    music->SetVolumeDb(-80.f);
    EXPECT_EQ(stems->linearVolume(), 0.f);
}

}  // namespace
