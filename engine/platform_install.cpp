// Which platform subsystems a configuration gets, in frame-hook order.
#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"

namespace engine {

void InstallPlatform(Engine& engine) {
    // input, ui, renderer, audio, haptics are added here as they land.
    engine.AddSubsystem(std::make_unique<PhysicsWorld>());
}

}  // namespace engine
