// Which platform subsystems a configuration gets, in frame-hook order.
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/platform/media_platform.h"

namespace engine {

void InstallPlatform(Engine& engine) {
    engine.AddSubsystem(std::make_unique<Input>());
    engine.AddSubsystem(CreateAudioSystem(engine.config().headless));
    engine.AddSubsystem(CreateHapticsSystem(engine.config().headless));
}

}  // namespace engine
