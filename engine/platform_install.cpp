// Which platform subsystems a configuration gets, in frame-hook order.
#include "engine/core/engine.h"
#include "engine/platform/media_platform.h"

namespace engine {

void InstallPlatform(Engine& engine) {
    (void)engine;
    // input, physics, ui, renderer, audio, haptics are added here as they land.
    engine.AddSubsystem(CreateAudioSystem(engine.config().headless));
    engine.AddSubsystem(CreateHapticsSystem(engine.config().headless));
}

}  // namespace engine
