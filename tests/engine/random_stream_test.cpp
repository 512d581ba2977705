// Random streams: each seeded from the engine's seed and its name (and number), apart
// from one another and from the default stream, fresh with every engine. And the assert
// that stays on in every build.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/check.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "tests/support/headless.h"

namespace {

namespace random = engine::random;

// The tests compare lists of draws: equal lists mean two streams share a seed and position,
// different lists mean they do not. A stream's seed comes from the engine's seed, the stream's
// name and its number, so each comparison changes one of these and keeps the others. Drawing
// advances a stream, which is why a test restarts the engine, resets the state or builds a second
// stream before it repeats a sequence. The death tests at the end run without an engine and check
// the message that stops the process.
std::vector<int> Draws(random::Stream& s, int n = 16) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(s.Range(0, 1000000));
    return out;
}

// Uses the same count and range as Draws, but advances the shared default stream, so the order of
// calls matters to the caller.
std::vector<int> DefaultDraws(int n = 16) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(random::Range(0, 1000000));
    return out;
}

class RandomStreamTest : public testsupport::HeadlessTest {
  protected:
    void Relaunch(uint32_t seed) {
        engine::EngineConfig config;
        config.seed = seed;
        StartEngine(config);
    }
};

TEST_F(RandomStreamTest, ABattleStreamFollowsTheSeedAndTheBattleNumber) {
    auto first = random::MakeStream(random::kBattleStream, 1);
    auto again = random::MakeStream(random::kBattleStream, 1);
    auto second = random::MakeStream(random::kBattleStream, 2);
    auto menu = random::MakeStream(random::kMenuStream, 1);
    const auto a = Draws(first);
    EXPECT_EQ(Draws(again), a) << "the same battle replays the same draws";
    EXPECT_NE(Draws(second), a);
    EXPECT_NE(Draws(menu), a) << "the name matters, not only the number";
    EXPECT_EQ(first.seed(), random::StreamSeed(random::kBattleStream, 1));

    Relaunch(777);
    // Name and number match the first stream, so only the engine's new seed can explain different
    // draws.
    auto otherSeed = random::MakeStream(random::kBattleStream, 1);
    EXPECT_NE(Draws(otherSeed), a);
}

TEST_F(RandomStreamTest, StreamsLeaveEachOtherAlone) {
    random::InitState(42);
    const auto plain = DefaultDraws();
    const auto menuPlain = Draws(random::Named(random::kMenuStream));

    // Resetting must rewind the named streams as well as the default one, or the menu draws below
    // would continue where menuPlain stopped.
    random::InitState(42);
    auto battle = random::MakeStream(random::kBattleStream, 3);
    std::vector<int> mixed, menuMixed;
    // Sixteen rounds match the default count of the two draw helpers, so the lists have equal
    // length.
    for (int i = 0; i < 16; ++i) {
        battle.Range(0, 10);  // extra draws on the battle side...
        mixed.push_back(random::Range(0, 1000000));
        battle.Value();
        menuMixed.push_back(random::Named(random::kMenuStream).Range(0, 1000000));
    }
    EXPECT_EQ(mixed, plain) << "...change nothing of the default stream";
    EXPECT_EQ(menuMixed, menuPlain) << "...nor of the menu stream";
}

TEST_F(RandomStreamTest, EveryEngineStartsItsStreamsAfresh) {
    Relaunch(9);
    const auto plain = DefaultDraws();
    const auto menu = Draws(random::Named(random::kMenuStream));
    Relaunch(9);
    // The menu stream is drawn first this time and the default stream second, so the result must
    // not depend on which is used first.
    EXPECT_EQ(Draws(random::Named(random::kMenuStream)), menu);
    EXPECT_EQ(DefaultDraws(), plain);
    EXPECT_EQ(random::Seed(), 9u);
}

TEST_F(RandomStreamTest, DrawsKeepTheirRanges) {
    auto s = random::MakeStream("ranges");
    for (int i = 0; i < 2000; ++i) {
        // The integer range excludes its upper bound, giving -3 to 3, while the float check below
        // accepts the upper bound itself.
        const int r = s.Range(-3, 4);
        ASSERT_GE(r, -3);
        ASSERT_LT(r, 4);
        const float f = s.Range(0.25f, 0.5f);
        ASSERT_GE(f, 0.25f);
        ASSERT_LE(f, 0.5f);
        ASSERT_LE(glm::dot(s.InsideUnitCircle(), s.InsideUnitCircle()), 1.f);
    }
    // An empty range gives its lower bound.
    EXPECT_EQ(s.Range(5, 5), 5);
}

TEST_F(RandomStreamTest, ReseedStartsTheSequenceOfAFreshStream) {
    // The second seed needs more than 32 bits, so a seed cut to 32 bits would fail the seed check.
    for (uint64_t seed : {2024ull, 0x1234567890ull}) {
        random::Stream fresh(seed);
        random::Stream used(99);
        // Moves the stream 16 draws on, so that Reseed has a position to discard.
        Draws(used);
        used.Reseed(seed);
        EXPECT_EQ(used.seed(), seed);
        EXPECT_EQ(Draws(used), Draws(fresh));
    }
}

using AssertDeathTest = ::testing::Test;

TEST_F(AssertDeathTest, StaysOnAndNamesWhatWasExpected) {
    // This style runs the test binary again for the dying process instead of continuing from a
    // fork, which matters when other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(engine::Engine::Current(), "assertion failed: expected a live Engine");
    EXPECT_DEATH(random::Value(), "expected a live Engine");
    // The expected text is a regular expression, so the parentheses and the plus sign of the
    // printed condition are escaped.
    EXPECT_DEATH(DASHFALL_ASSERT(1 + 1 == 3, "arithmetic to work"),
                 "expected arithmetic to work \\(1 \\+ 1 == 3\\) at .*random_stream_test.cpp");
}

}  // namespace
