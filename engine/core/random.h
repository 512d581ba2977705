// The seeded global random generator. Integer ranges exclude the upper bound; float
// ranges include both ends. The engine seeds it at start-up so headless runs repeat.
#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine::random {

void InitState(uint32_t seed);
uint32_t Seed();

int Range(int minInclusive, int maxExclusive);  // min when max <= min
float Range(float minInclusive, float maxInclusive);
float Value();  // [0, 1]
glm::vec2 InsideUnitCircle();
glm::vec3 InsideUnitSphere();

}  // namespace engine::random
