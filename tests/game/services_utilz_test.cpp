// Utilz shuffles and shake, Logger, and the older interstitial timing component.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <map>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "services/adz/interstitial_ad_timing.h"
#include "services/utilz/logger.h"
#include "services/utilz/utilz.h"
#include "tests/game/services_test_support.h"

namespace {

using servicestest::ServicesTest;
using vantro::utilz::Utilz;

// Checks the shuffle, the position shake, the logger and an older advert timing component. The
// shuffle tests call it directly and compare contents and how often each order comes up; the shake
// tests start it as a routine on a Host component and step frames by hand. The timing test moves
// the engine clock on from a stored show time.
class UtilzTest : public ServicesTest {};

// Empty: it is here only so that StartRoutine has a component to run on.
struct Host : engine::Component {};

TEST_F(UtilzTest, ShuffleOfZeroOrOneElementChangesNothing) {
    std::vector<int> none;
    Utilz::ShuffleArray(none);
    EXPECT_TRUE(none.empty());
    std::vector<std::string> one = {"solo"};
    Utilz::ShuffleArray(one);
    EXPECT_EQ(one, (std::vector<std::string>{"solo"}));
}

TEST_F(UtilzTest, ShuffleKeepsTheElementsAndEveryOrderIsEquallyLikely) {
    std::map<std::vector<int>, int> seen;
    constexpr int kRounds = 6000;
    for (int i = 0; i < kRounds; ++i) {
        std::vector<int> a = {1, 2, 3};
        Utilz::ShuffleArray(a);
        ++seen[a];
    }
    ASSERT_EQ(seen.size(), 6u) << "every order appears";
    for (const auto& [order, count] : seen) {
        EXPECT_TRUE(
            std::is_permutation(order.begin(), order.end(), std::vector<int>{1, 2, 3}.begin()));
        // Six orders share 6000 rounds, about 1000 each, with 150 allowed either way. The standard
        // deviation is about 29, so a fair shuffle is very unlikely to fail.
        EXPECT_NEAR(count, kRounds / 6, kRounds / 6 * 0.15) << "an order is favoured";
    }
    std::vector<std::string> names = {"a", "b", "c", "d", "e"};
    Utilz::ShuffleArray(names);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

TEST_F(UtilzTest, ShakeStaysWithinTheAmountAndPutsThePositionBack) {
    engine::GameObject& target = world().CreateObject("target");
    target.transform().SetLocalPosition({5.f, 1.f, 0.f});
    Host& host = world().CreateObject("host").AddComponent<Host>();
    host.StartRoutine(Utilz::Shake(&target.transform(), 0.5f, 0.2f));
    bool moved = false;
    // Twenty frames at 60 a second are about 0.33 s, inside the 0.5 s shake; the 20 after the loop
    // bring it to 0.67 s, past its end.
    for (int i = 0; i < 20; ++i) {
        const glm::vec3 p = target.transform().localPosition();
        // The first check precedes any Step, so StartRoutine has to make the first move at once:
        // the start position is about 5.1 long. The shake is around zero, not around that start.
        EXPECT_LE(glm::length(p), 0.2f + 1e-5f) << "frame " << i;
        moved = moved || p != glm::vec3(0.f);
        eng().Step();
    }
    EXPECT_TRUE(moved);
    eng().RunFrames(20);
    EXPECT_EQ(target.transform().localPosition(), glm::vec3(5.f, 1.f, 0.f));
}

TEST_F(UtilzTest, ShakeEndsQuietlyWhenItsTransformGoes) {
    engine::GameObject& target = world().CreateObject("target");
    Host& host = world().CreateObject("host").AddComponent<Host>();
    host.StartRoutine(Utilz::Shake(&target.transform(), 2.f, 1.f));
    eng().RunFrames(3);
    world().Destroy(target);
    eng().RunFrames(5);
    // Only 8 frames of a 2 s shake have passed, so the routine ended because its transform went,
    // not because time ran out.
    EXPECT_EQ(world().routines().ActiveCount(), 0u);
}

TEST_F(UtilzTest, LoggerDebugWritesOneTaggedLine) {
    vantro::Logger::Debug("hello there");
    EXPECT_TRUE(LoggedLine("[logger] hello there"));
}

TEST_F(UtilzTest, OlderInterstitialTimingNeverShows) {
    Install();
    auto& timing = world().CreateObject("timing").AddComponent<vantro::adz::InterstitialAdTiming>();
    EXPECT_EQ(timing._config.start_stage, -1);
    bool ran = false;
    EXPECT_FALSE(timing.ShowAd([&] { ran = true; }));
    EXPECT_FALSE(timing.CheckShow());
    EXPECT_TRUE(Logged("get ad timing config data"));
    EXPECT_FALSE(timing.CheckStage(3));
    EXPECT_FALSE(timing.CheckClearCount(3));
    // Counting from here, 2 s is short of the 3 s asked for and 3.1 s is past it.
    timing._lastShowTime = engine::Time::time();
    eng().RunSeconds(2.f);
    EXPECT_FALSE(timing.CheckTime(3));
    eng().RunSeconds(1.1f);
    EXPECT_TRUE(timing.CheckTime(3));
    EXPECT_TRUE(Logged("ad show dtime "));
    EXPECT_FALSE(ran);
}

}  // namespace
