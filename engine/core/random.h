// Seeded random draws. Integer ranges exclude the upper bound; float ranges include both
// ends. Every engine seeds its own generators from EngineConfig::seed, so headless runs
// repeat and one run's draws never leak into the next.
//
// Streams keep unrelated draws apart, so adding a draw on one side leaves the other's
// sequence alone:
//   - the free functions below draw from the run's default stream;
//   - Named(name): one stream per name for the whole run, seeded from the engine's seed
//     and the name (kMenuStream: menus and invented names);
//   - MakeStream(name, number): a fresh stream seeded from the engine's seed, the name
//     and a number, owned by the caller (a battle: MakeStream(kBattleStream, battleNo));
//   - Stream(seed): a stream on a seed of the caller's own (a stage test, a battle
//     reseeded from its set-up's seed).
#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <random>
#include <string_view>

namespace engine::random {

inline constexpr std::string_view kMenuStream = "menu";
inline constexpr std::string_view kBattleStream = "battle";

class Stream {
  public:
    explicit Stream(uint64_t seed = 0);
    uint64_t seed() const { return seed_; }
    // Starts the sequence again as a Stream(seed) would.
    void Reseed(uint64_t seed);

    int Range(int minInclusive, int maxExclusive);  // min when max <= min
    float Range(float minInclusive, float maxInclusive);
    float Value();  // [0, 1]
    glm::vec2 InsideUnitCircle();
    glm::vec3 InsideUnitSphere();

  private:
    uint64_t seed_;
    std::mt19937 gen_;
};

// The run's seed (EngineConfig::seed unless InitState changed it). Needs a live engine.
uint32_t Seed();
// Reseeds the run: the default stream and every named stream start again from `seed`.
void InitState(uint32_t seed);

// The seed MakeStream(name, number) uses: the run's seed, the name and the number mixed.
uint64_t StreamSeed(std::string_view name, uint64_t number = 0);
Stream MakeStream(std::string_view name, uint64_t number = 0);
// The run's stream called `name`, made on first use (transient reference: do not keep it
// past the engine).
Stream& Named(std::string_view name);

// The run's default stream.
int Range(int minInclusive, int maxExclusive);  // min when max <= min
float Range(float minInclusive, float maxInclusive);
float Value();  // [0, 1]
glm::vec2 InsideUnitCircle();
glm::vec3 InsideUnitSphere();

}  // namespace engine::random
