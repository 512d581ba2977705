#include "battle/battle_random.h"

namespace gameplay {

uint32_t BattleStreamSeed(uint32_t engineSeed, int battleNumber) {
    // splitmix64 over both inputs: neighbouring battle numbers give unrelated streams.
    uint64_t z = (static_cast<uint64_t>(engineSeed) << 32) ^ static_cast<uint32_t>(battleNumber);
    z += 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return static_cast<uint32_t>(z ^ (z >> 32));
}

}  // namespace gameplay
