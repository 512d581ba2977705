// A battle's own random stream: repeatable by seed, independent of the global generator,
// with the same range conventions.
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/core/random_stream.h"

namespace {

TEST(RandomStreamTest, SameSeedRepeatsAndIgnoresTheGlobalGenerator) {
    engine::Random a(77), b(77);
    std::vector<float> first;
    for (int i = 0; i < 50; ++i) {
        first.push_back(a.Value());
        engine::random::Value();  // draws elsewhere do not shift the stream
    }
    for (int i = 0; i < 50; ++i) EXPECT_EQ(b.Value(), first[i]);
    a.Reseed(77);
    EXPECT_EQ(a.Value(), first[0]);
    EXPECT_EQ(a.seed(), 77u);
}

TEST(RandomStreamTest, IntegerRangesExcludeTheTopAndFloatRangesIncludeBothEnds) {
    engine::Random r(5);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(2, 8);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 8);
        sawLow |= v == 2;
        sawHigh |= v == 7;
        const float f = r.Range(-1.f, 1.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 1.f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(r.Range(3, 3), 3) << "an empty range gives its lower bound";
    EXPECT_EQ(r.Range(3, -4), 3);
}

}  // namespace
