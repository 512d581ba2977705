// Synthesized clips and decoding from memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "tests/support/log_capture.h"

namespace {

using engine::AudioClip;
using engine::Waveform;

// Synthesizes tones, sweeps and noise, decodes WAV data, and compares the resulting clips with
// values worked out from the inputs. Frequency is measured through the samples themselves: each
// sign change counts as one crossing, and the count is set against twice the number of cycles. The
// decoding tests build a WAV image in memory, so the expected samples are known exactly, and then
// send the same bytes through a temporary file. Bad input is checked twice, by the empty or null
// clip returned and by the number of log lines.
int ZeroCrossings(const AudioClip& c) {
    int n = 0;
    // Starting at 1 gives every sample a predecessor, and an empty clip gives 0. A sample of
    // exactly 0 counts as non-negative, so -0.1, 0, 0.1 is one crossing, not two.
    for (size_t i = 1; i < c.samples.size(); ++i)
        if ((c.samples[i - 1] < 0.f) != (c.samples[i] < 0.f)) ++n;
    return n;
}

TEST(AudioClipTest, TonesHaveTheirLengthPeakAndFrequency) {
    const struct {
        Waveform wave;
        float hz;
        float seconds;
        float amplitude;
    } cases[] = {{Waveform::Sine, 440.f, 0.25f, 0.8f},
                 {Waveform::Square, 100.f, 0.5f, 0.3f},
                 {Waveform::Triangle, 250.f, 0.2f, 1.f},
                 {Waveform::Saw, 60.f, 1.f, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.wave));
        auto clip = AudioClip::Tone("tone", c.hz, c.seconds, c.wave, c.amplitude);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->channels, 1);
        // Rounded to the nearest frame, because the product of seconds and rate need not be whole
        // in float arithmetic.
        EXPECT_EQ(clip->frames(), static_cast<size_t>(std::lround(c.seconds * clip->sampleRate)));
        EXPECT_NEAR(clip->length(), c.seconds, 1e-4f);
        float peak = 0;
        for (float s : clip->samples) peak = std::max(peak, std::abs(s));
        // The peak is bounded on both sides: above, so the amplitude is a real limit, and below,
        // because sampling can miss the exact crest but must not come out much quieter.
        EXPECT_LE(peak, c.amplitude + 1e-5f);
        EXPECT_GT(peak, c.amplitude * 0.9f);
        // Every wave crosses zero about twice per cycle.
        EXPECT_NEAR(ZeroCrossings(*clip), 2.f * c.hz * c.seconds, 3.f);
    }
}

TEST(AudioClipTest, SweepRisesInFrequency) {
    auto clip = AudioClip::Sweep("rise", 100.f, 1000.f, 1.f);
    AudioClip firstHalf = *clip, secondHalf = *clip;
    // A frequency count over the whole clip could not tell a rise from a fall, so the halves are
    // counted apart. Expected crossings are 2 * 325 * 0.5 = 325 in the first and 2 * 775 * 0.5 =
    // 775 in the second.
    const size_t half = clip->samples.size() / 2;
    firstHalf.samples.resize(half);
    secondHalf.samples.erase(secondHalf.samples.begin(), secondHalf.samples.begin() + half);
    // Each half lasts 0.5 s at the mean frequency of its part of the glide.
    const float halfSeconds = 0.5f, firstHz = (100.f + 550.f) / 2, secondHz = (550.f + 1000.f) / 2;
    EXPECT_NEAR(ZeroCrossings(firstHalf), 2 * firstHz * halfSeconds, 4);
    EXPECT_NEAR(ZeroCrossings(secondHalf), 2 * secondHz * halfSeconds, 4);
}

TEST(AudioClipTest, NoiseRepeatsPerSeed) {
    auto a = AudioClip::Noise("n", 0.1f, 0.5f, 7);
    auto b = AudioClip::Noise("n", 0.1f, 0.5f, 7);
    auto c = AudioClip::Noise("n", 0.1f, 0.5f, 8);
    // The samples are compared exactly: seed 7 twice must give identical noise, and seed 8 must
    // differ.
    EXPECT_EQ(a->samples, b->samples);
    EXPECT_NE(a->samples, c->samples);
}

TEST(AudioClipTest, BadParametersGiveAnEmptyClipOrNone) {
    testsupport::LogCapture log;
    engine::SynthParams bad;
    bad.sampleRate = 0;
    // NaN needs its own case because every ordered comparison with it is false, so a plain
    // "seconds <= 0" test would let it through.
    for (float seconds : {0.f, -1.f, std::nanf("")}) {
        auto clip = AudioClip::Tone("bad", 440.f, seconds);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->frames(), 0u);
        EXPECT_EQ(clip->length(), 0.f);
    }
    EXPECT_EQ(AudioClip::Synthesize("bad", bad)->frames(), 0u);
    EXPECT_EQ(AudioClip::FromSamples("bad", {0.f}, 0, 44100), nullptr);
    EXPECT_EQ(AudioClip::FromSamples("bad", {0.f}, 1, 0), nullptr);
    // One line for each refusal so far: three tones, one synthesis and two sample buffers. The
    // count is taken before the last call, which is therefore not part of it.
    EXPECT_EQ(log.lines().size(), 6u);
    // A trailing partial frame is dropped.
    EXPECT_EQ(AudioClip::FromSamples("st", {0.f, 0.f, 0.f}, 2, 8000)->samples.size(), 2u);
}

// A 16-bit PCM WAV file in memory.
std::vector<uint8_t> MakeWav(const std::vector<int16_t>& samples, int channels, int rate) {
    std::vector<uint8_t> out;
    // Appends raw bytes in host order, which matches the little-endian WAV layout on a
    // little-endian machine.
    auto put = [&](const void* p, size_t n) {
        auto b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    };
    auto u32 = [&](uint32_t v) { put(&v, 4); };
    auto u16 = [&](uint16_t v) { put(&v, 2); };
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    put("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk header make 36. Six samples give 12 data bytes and a size of 48.
    u32(36 + data);
    put("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * 2));
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    put("data", 4);
    u32(data);
    put(samples.data(), data);
    return out;
}

TEST(AudioClipTest, WavDecodesFromMemoryAndFile) {
    // Three stereo frames that include both 16-bit extremes. 16384 becomes 0.5 and -32768 becomes
    // -1.
    const std::vector<int16_t> pcm = {0, 16384, -16384, 32767, -32768, 8192};
    const auto bytes = MakeWav(pcm, 2, 22050);
    auto clip = AudioClip::LoadFromMemory("mem", bytes);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "mem");
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->sampleRate, 22050);
    ASSERT_EQ(clip->samples.size(), pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i) EXPECT_NEAR(clip->samples[i], pcm[i] / 32768.f, 1e-4f);

    const auto path = std::filesystem::temp_directory_path() / "dashfall-clip-test.wav";
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    auto fromFile = AudioClip::Load(path);
    // Removed before the assertions, so a failed one does not leave the file behind.
    std::filesystem::remove(path);
    ASSERT_NE(fromFile, nullptr);
    // A clip loaded from a path is named after the file without folder or extension.
    EXPECT_EQ(fromFile->name, "dashfall-clip-test");
    EXPECT_EQ(fromFile->samples, clip->samples);
}

TEST(AudioClipTest, UndecodableDataGivesNoneWithAWarning) {
    testsupport::LogCapture log;
    const std::vector<uint8_t> junk(64, 0x5a);
    EXPECT_EQ(AudioClip::LoadFromMemory("junk", junk), nullptr);
    EXPECT_EQ(AudioClip::LoadFromMemory("empty", {}), nullptr);
    EXPECT_EQ(AudioClip::Load("/nonexistent/dashfall.ogg"), nullptr);
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(log.Contains("junk"));
}

}  // namespace
