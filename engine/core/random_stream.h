// Random: a seeded random stream owned by whoever needs repeatable draws of its own (a
// battle, a test), independent of the global generator in engine/core/random.h. Same
// conventions: integer ranges exclude the upper bound, float ranges include both ends.
#pragma once
#include <cstdint>
#include <random>

namespace engine {

class Random {
  public:
    explicit Random(uint32_t seed = 12345u) { Reseed(seed); }

    void Reseed(uint32_t seed) {
        seed_ = seed;
        gen_.seed(seed);
    }
    uint32_t seed() const { return seed_; }

    int Range(int minInclusive, int maxExclusive);  // min when max <= min
    float Range(float minInclusive, float maxInclusive);
    float Value();  // [0, 1]

  private:
    uint32_t seed_ = 0;
    std::mt19937 gen_;
};

}  // namespace engine
