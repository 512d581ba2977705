// Dear ImGui drawing for the debug overlay, on the SDL2 and OpenGL3 backends. Added after
// the renderer, so its windows draw over the finished frame.
#pragma once
#include <memory>

#include "engine/platform/sdl_window.h"
#include "engine/render/debug_overlay.h"

struct ImGuiContext;

namespace engine {

class ImGuiOverlay final : public DebugOverlay {
  public:
    // Null (error logged) when the ImGui backends cannot start.
    static std::unique_ptr<ImGuiOverlay> Create(SdlWindow& window);
    ~ImGuiOverlay() override;
    ImGuiOverlay(const ImGuiOverlay&) = delete;
    ImGuiOverlay& operator=(const ImGuiOverlay&) = delete;

    void Render() override;

  private:
    explicit ImGuiOverlay(SdlWindow& window);
    bool OnEvent(const SDL_Event& event);

    SdlWindow& window_;
    ImGuiContext* context_ = nullptr;  // owned by ImGui; destroyed with the overlay
    int hookId_ = 0;
    bool sdlBackend_ = false, glBackend_ = false;
};

}  // namespace engine
