// The fighter sandbox: a small test stage (fixed ground with a ledge at each end and one
// moving platform that carries fighters) with the human fighter, a second fighter standing
// still and a training dummy. Open it with `dashfall --sandbox`; drag anywhere and release
// to dash (or use a gamepad's left stick and south button).
#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {
class Engine;
class World;
}  // namespace engine

namespace gameplay {
class Player;
}

namespace app {

inline constexpr int kSandboxSceneIndex = 101;

// Stage sizes, shared with the benchmark and the tests.
struct SandboxStage {
    static constexpr float kGroundHalfWidth = 7.f;  // metres; ground top at y = 0
    static constexpr float kPlatformY = 3.f;        // moving platform top
    static constexpr float kPlatformTravel = 3.5f;  // metres each way from x = 0
    static constexpr float kPlatformSpeed = 1.5f;   // metres per second
    static constexpr float kLimitX = 16.f;          // beyond this a fighter is out
    static constexpr float kLimitBottom = -10.f;
    static constexpr float kLimitTop = 18.f;
};

// Builds the stage only (ground, ledges, platform, stage rules; no camera, no fighters).
void BuildSandboxStage(engine::World& world);
// A stick-figure fighter (attack 10, impact 20, weight 50) that the stage sends out beyond
// its limits and brings back a second later at its start side. Transient reference.
gameplay::Player& CreateSandboxFighter(engine::World& world, const char* name, int id, glm::vec3 at,
                                       glm::vec4 colour);
// Builds the whole sandbox scene into `world`.
void BuildSandbox(engine::World& world);
void RegisterSandboxScene(engine::Engine& engine);

}  // namespace app
