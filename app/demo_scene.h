// The engine demo: a sandbox scene that exercises physics, rendering, particles, UI,
// sound and the debug overlay together. Open it with `dashfall --demo`.
#pragma once

namespace engine {
class Engine;
}

namespace app {

inline constexpr int kDemoSceneIndex = 100;

void RegisterDemoScene(engine::Engine& engine);

}  // namespace app
