// Which platform subsystems a configuration gets, in frame-hook order.
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/gl_renderer.h"
#include "engine/platform/imgui_overlay.h"
#include "engine/platform/media_platform.h"
#include "engine/platform/sdl_window.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/debug_overlay.h"
#include "engine/render/null_renderer.h"
#include "engine/ui/ui_system.h"

namespace engine {

void InstallPlatform(Engine& engine) {
    const EngineConfig& config = engine.config();
    const glm::ivec2 size(config.windowWidth, config.windowHeight);
    // The window pumps events into Input, so it comes first: a press is read in the
    // frame its event arrives.
    SdlWindow* window = nullptr;
    if (!config.headless) {
        if (auto w = SdlWindow::Create(engine)) {
            window = &engine.AddSubsystem(std::move(w));
        } else {
            log::Error("[platform] running without a window (nothing is drawn)");
        }
    }
    Input& input = engine.AddSubsystem(std::make_unique<Input>());
    input.SetScreenSize(window ? glm::vec2(window->drawableSize()) : glm::vec2(size));
    engine.AddSubsystem(std::make_unique<PhysicsWorld>());
    // After Input: routes the pointer read this frame. Before the renderer: fills the overlay.
    UiSystem& ui = engine.AddSubsystem(std::make_unique<UiSystem>());
    engine.AddSubsystem(CreateAudioSystem(config.headless));
    engine.AddSubsystem(CreateHapticsSystem(config.headless));

    std::unique_ptr<GlRenderer> gl = window ? GlRenderer::Create(*window) : nullptr;
    if (gl) {
        engine.AddSubsystem(std::move(gl));
    } else {
        if (window) log::Error("[platform] the OpenGL renderer cannot start; nothing is drawn");
        engine.AddSubsystem(std::make_unique<NullRenderer>(size));
    }
    ui.SetTarget(&engine.GetSubsystem<Renderer>()->overlay());
    // World-space texts follow the main camera; nothing shows behind it.
    ui.SetWorldToScreen([](const glm::vec3& world) -> std::optional<glm::vec3> {
        const Camera* cam = Camera::main();
        if (!cam) return std::nullopt;
        const glm::vec3 p = cam->WorldToScreenPoint(world);
        if (p.z <= 0.f) return std::nullopt;
        return p;
    });
    std::unique_ptr<ImGuiOverlay> imgui = window ? ImGuiOverlay::Create(*window) : nullptr;
    if (imgui) {
        engine.AddSubsystem(std::move(imgui));
    } else {
        engine.AddSubsystem(std::make_unique<DebugOverlay>());
    }
}

}  // namespace engine
