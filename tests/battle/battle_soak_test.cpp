// Seeded bot-only battles across all ten leagues, each played to its end in its own engine:
// any crash, stuck battle or position that stops being a number fails. The count per
// league is small by default (smaller under the sanitizers); DASHFALL_SOAK_BATTLES sets
// the total across the leagues (10000 for a long run).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "battle/battle_lab.h"
#include "tests/support/headless.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kDefaultPerLeague = 2;
#else
constexpr int kDefaultPerLeague = 25;
#endif

int PerLeague() {
    if (const char* env = std::getenv("DASHFALL_SOAK_BATTLES")) {
        const int total = std::atoi(env);
        if (total > 0) return (total + 9) / 10;
    }
    return kDefaultPerLeague;
}

class BattleSoakTest : public ::testing::TestWithParam<int> {};

TEST_P(BattleSoakTest, EveryBattleEndsWithSoundNumbers) {
    const int league = GetParam();
    const std::filesystem::path dir = testsupport::MakeTempDir("soak");
    gameplay::LabOptions options;
    options.dataDir = dir;
    const int count = PerLeague();
    std::vector<gameplay::LabBattle> battles;
    for (int i = 0; i < count; ++i) {
        const uint32_t seed = 7000u + static_cast<uint32_t>(league * 100000 + i);
        battles.push_back(gameplay::PlayLabBattle(league, seed, options));
        const gameplay::LabBattle& b = battles.back();
        EXPECT_FALSE(b.stuck) << gameplay::FormatBattle(i, b);
        EXPECT_FALSE(b.nanPosition) << gameplay::FormatBattle(i, b);
        EXPECT_GT(b.length, 0.f) << gameplay::FormatBattle(i, b);
    }
    for (const auto& s : gameplay::Summarize(battles))
        std::printf("%s\n", gameplay::FormatSummary(s).c_str());
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

INSTANTIATE_TEST_SUITE_P(Leagues, BattleSoakTest, ::testing::Range(1, 11),
                         [](const auto& info) { return "league" + std::to_string(info.param); });

}  // namespace
