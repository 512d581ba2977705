#include "battle/battle_random.h"

#include <utility>

namespace gameplay {

uint32_t BattleRandom::StreamSeed(uint32_t engineSeed, int battleNumber) {
    // splitmix64 over both inputs: neighbouring battle numbers give unrelated streams.
    uint64_t z = (static_cast<uint64_t>(engineSeed) << 32) ^ static_cast<uint32_t>(battleNumber);
    z += 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return static_cast<uint32_t>(z ^ (z >> 32));
}

int BattleRandom::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(gen_() % span));
}

float BattleRandom::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

float BattleRandom::Value() {
    // 24 bits over 2^24 - 1 so that both ends can come out.
    const uint32_t bits = gen_() >> 8;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}

}  // namespace gameplay
