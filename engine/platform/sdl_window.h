// SDL2 window with an OpenGL 3.3 core context (through libepoxy). Its BeginFrame pumps
// SDL events: the left mouse button and the first touch finger drive Input's primary
// pointer (pixels, origin bottom-left); a few keys map to engine::Key; quit asks the
// engine to stop; going to the background or minimising pauses the application; the first
// game controller feeds Input's gamepad.
// Added before Input, so events pumped in a frame are read in that same frame.
#pragma once
#include <SDL.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/sdl_gamepad.h"
#include "engine/render/window.h"

namespace engine {

class SdlWindow final : public Window {
  public:
    // Returns true when a pointer event is consumed and must not reach Input (other
    // events always go on).
    using EventHook = std::function<bool(const SDL_Event&)>;

    // Opens the window and its context; null (with an error logged) when that fails.
    static std::unique_ptr<SdlWindow> Create(Engine& engine);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    glm::ivec2 drawableSize() const override { return drawable_; }
    void SetTitle(std::string_view title) override;

    SDL_Window* handle() const { return window_; }
    SDL_GLContext glContext() const { return context_; }
    void Swap();  // presents the back buffer

    // Hooks see every event first (the debug overlay); returns an id for RemoveEventHook.
    int AddEventHook(EventHook hook);
    void RemoveEventHook(int id);

    void BeginFrame() override;

  private:
    SdlWindow(Engine& engine, SDL_Window* window, SDL_GLContext context);
    void HandleEvent(const SDL_Event& event);
    void HandlePointerEvent(const SDL_Event& event);
    void UpdateSizes();
    void ApplySwapInterval();
    void SetPaused(bool paused);
    glm::vec2 WindowToPixels(float x, float y) const;  // window coordinates, top-left origin

    Engine& engine_;
    SDL_Window* window_;
    SDL_GLContext context_;
    glm::ivec2 drawable_{1, 1};
    glm::ivec2 windowSize_{1, 1};
    int swapInterval_ = -1;  // as last applied; -1 before the first frame
    bool paused_ = false;
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;  // the primary pointer's finger while fingerDown_
    struct Hook {
        int id;
        EventHook fn;
    };
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;
    SdlGamepad gamepad_;
};

}  // namespace engine
