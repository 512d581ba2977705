// Seeds of the battles' own random streams (engine::Random): every draw a battle, its stage
// and its bots make comes from the battle's stream, so one battle replays the same from its
// seed whatever ran before it.
#pragma once
#include <cstdint>

namespace gameplay {

// The stream of battle `battleNumber` of a run seeded with `engineSeed`.
uint32_t BattleStreamSeed(uint32_t engineSeed, int battleNumber);

}  // namespace gameplay
