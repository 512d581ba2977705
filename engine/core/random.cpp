#include "engine/core/random.h"

#include <random>

namespace engine::random {
namespace {

struct RandomState {
    uint32_t seed = 12345u;
    std::mt19937 gen{12345u};
};

RandomState& State() {
    static RandomState state;  // the one global generator, as the game design expects
    return state;
}

}  // namespace

void InitState(uint32_t seed) {
    State().seed = seed;
    State().gen.seed(seed);
}

uint32_t Seed() {
    return State().seed;
}

int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widen to avoid overflow of max - min on extreme bounds.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    uint64_t r = State().gen() % span;
    return static_cast<int>(minInclusive + static_cast<int64_t>(r));
}

float Range(float minInclusive, float maxInclusive) {
    if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

float Value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    uint32_t bits = State().gen() >> 8;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}

glm::vec2 InsideUnitCircle() {
    for (;;) {
        glm::vec2 p(Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (p.x * p.x + p.y * p.y <= 1.f) return p;
    }
}

glm::vec3 InsideUnitSphere() {
    for (;;) {
        glm::vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.f) return p;
    }
}

}  // namespace engine::random
