// The battle's own random stream: every draw the battle flow and its bots make comes from
// here, so one battle replays the same from its seed whatever ran before it. Integer ranges
// exclude the upper bound; float ranges include both ends.
#pragma once
#include <cstdint>
#include <random>

namespace gameplay {

class BattleRandom {
  public:
    explicit BattleRandom(uint32_t seed = 1) : gen_(seed), seed_(seed) {}

    // The stream of battle `battleNumber` of a run seeded with `engineSeed`.
    static uint32_t StreamSeed(uint32_t engineSeed, int battleNumber);

    uint32_t seed() const { return seed_; }
    int Range(int minInclusive, int maxExclusive);  // min when max <= min
    float Range(float minInclusive, float maxInclusive);
    float Value();  // [0, 1]

  private:
    std::mt19937 gen_;
    uint32_t seed_;
};

}  // namespace gameplay
