#include "engine/core/random_stream.h"

#include <utility>

namespace engine {

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened so that max - min cannot overflow on extreme bounds.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    const uint64_t r = gen_() % span;
    return static_cast<int>(minInclusive + static_cast<int64_t>(r));
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

float Random::Value() {
    // 24 bits over 2^24 - 1, so that both 0 and 1 can come out.
    const uint32_t bits = gen_() >> 8;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}

}  // namespace engine
