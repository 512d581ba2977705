// Which platform subsystems a configuration gets, in frame-hook order.
#include "engine/core/engine.h"

namespace engine {

void InstallPlatform(Engine& engine) {
    (void)engine;
    // input, physics, ui, renderer, audio, haptics are added here as they land.
}

}  // namespace engine
