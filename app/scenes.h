// Registers the game's scenes by build index and name with the engine.
#pragma once

namespace engine {
class Engine;
}

namespace gameplay {

struct SceneOptions {
    int bootNextSceneIndex = 1;
};

void RegisterGameScenes(engine::Engine& engine, const SceneOptions& options = {});

}  // namespace gameplay
