// Invented opponent names: distinct, uniform draws, and the shuffle.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/random.h"
#include "presentation/utils.h"
#include "tests/support/headless.h"

namespace {

using gameplay::utils::Utils;
using UtilsNamesTest = testsupport::HeadlessTest;  // draws need the run's streams

TEST_F(UtilsNamesTest, FiftyDistinctNames) {
    const auto& names = Utils::_names();
    EXPECT_EQ(names.size(), 50u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 50u);
}

TEST_F(UtilsNamesTest, GenerateRandomNumberIsAPermutation) {
    engine::random::InitState(7);
    for (int count : {0, 1, 2, 50}) {
        auto a = Utils::GenerateRandomNumber(count);
        ASSERT_EQ(static_cast<int>(a.size()), count);
        std::sort(a.begin(), a.end());
        for (int i = 0; i < count; ++i) EXPECT_EQ(a[i], i);
    }
}

TEST_F(UtilsNamesTest, ShuffleIsRoughlyUniform) {
    // Each value should land in position 0 about a third of the time for count 3.
    engine::random::InitState(99);
    std::map<int, int> first;
    constexpr int kDraws = 30000;
    for (int i = 0; i < kDraws; ++i) first[Utils::GenerateRandomNumber(3)[0]]++;
    for (int v = 0; v < 3; ++v) EXPECT_NEAR(first[v], kDraws / 3, kDraws / 30) << v;
}

TEST_F(UtilsNamesTest, SeveralNamesAreDistinctAndClamped) {
    engine::random::InitState(3);
    auto three = Utils::GetRandomName(3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(std::set<std::string>(three.begin(), three.end()).size(), 3u);
    EXPECT_EQ(Utils::GetRandomName(80).size(), 50u) << "never more than the list holds";
    EXPECT_TRUE(Utils::GetRandomName(0).empty());
    const auto& names = Utils::_names();
    EXPECT_NE(std::find(names.begin(), names.end(), Utils::GetRandomName()), names.end());
}

TEST_F(UtilsNamesTest, NamesDrawFromTheMenuStreamOnly) {
    // Names leave the default stream (the game's draws) where it was, and the same seed
    // gives the same names.
    engine::random::InitState(5);
    const auto names = Utils::GetRandomName(5);
    const float next = engine::random::Value();
    engine::random::InitState(5);
    EXPECT_EQ(engine::random::Value(), next);
    EXPECT_EQ(Utils::GetRandomName(5), names);
}

}  // namespace
