#include "engine/core/random.h"

#include <map>
#include <string>

#include "engine/core/per_run.h"

namespace engine::random {
namespace {

// splitmix64: spreads nearby inputs (seed 1 and 2, battle 3 and 4) far apart.
uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// FNV-1a: the same name gives the same stream in every build.
uint64_t HashName(std::string_view name) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001B3ull;
    }
    return h;
}

struct RunRandom {
    uint32_t seed = 12345u;
    Stream main{12345u};
    std::map<std::string, Stream, std::less<>> named;
};

RunRandom& State() {
    return PerRun<RunRandom>::Get();
}

}  // namespace

// A 32-bit seed seeds the generator as it is (the default stream's sequence for a given
// EngineConfig::seed stays what it always was); wider ones are folded.
Stream::Stream(uint64_t seed) : seed_(seed), gen_(static_cast<uint32_t>(seed ^ (seed >> 32))) {}

void Stream::Reseed(uint64_t seed) {
    seed_ = seed;
    gen_.seed(static_cast<uint32_t>(seed ^ (seed >> 32)));
}

int Stream::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widen to avoid overflow of max - min on extreme bounds.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    uint64_t r = gen_() % span;
    return static_cast<int>(minInclusive + static_cast<int64_t>(r));
}

float Stream::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

float Stream::Value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    uint32_t bits = gen_() >> 8;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}

glm::vec2 Stream::InsideUnitCircle() {
    for (;;) {
        glm::vec2 p(Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (p.x * p.x + p.y * p.y <= 1.f) return p;
    }
}

glm::vec3 Stream::InsideUnitSphere() {
    for (;;) {
        glm::vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.f) return p;
    }
}

uint32_t Seed() {
    return State().seed;
}

void InitState(uint32_t seed) {
    RunRandom& s = State();
    s.seed = seed;
    s.main = Stream(seed);  // the default stream keeps the plain seed
    s.named.clear();
}

uint64_t StreamSeed(std::string_view name, uint64_t number) {
    return Mix(Mix(State().seed ^ HashName(name)) + number);
}

Stream MakeStream(std::string_view name, uint64_t number) {
    return Stream(StreamSeed(name, number));
}

Stream& Named(std::string_view name) {
    RunRandom& s = State();
    auto it = s.named.find(name);
    if (it == s.named.end()) it = s.named.emplace(std::string(name), MakeStream(name)).first;
    return it->second;
}

int Range(int minInclusive, int maxExclusive) {
    return State().main.Range(minInclusive, maxExclusive);
}
float Range(float minInclusive, float maxInclusive) {
    return State().main.Range(minInclusive, maxInclusive);
}
float Value() {
    return State().main.Value();
}
glm::vec2 InsideUnitCircle() {
    return State().main.InsideUnitCircle();
}
glm::vec3 InsideUnitSphere() {
    return State().main.InsideUnitSphere();
}

}  // namespace engine::random
