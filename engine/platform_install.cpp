// Which platform subsystems a configuration gets, in frame-hook order.
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"

namespace engine {

void InstallPlatform(Engine& engine) {
    // physics, renderer, audio, haptics are added here as they land.
    if (!engine.GetSubsystem<Input>()) engine.AddSubsystem(std::make_unique<Input>());
    // After Input: routes the pointer read this frame. Before the renderer: fills the overlay.
    engine.AddSubsystem(std::make_unique<UiSystem>());
}

}  // namespace engine
