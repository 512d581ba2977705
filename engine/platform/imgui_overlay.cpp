/*
 * Draws the debug windows with Dear ImGui and lets them take mouse presses from the game. Create
 * builds the overlay and discards it if a backend failed; the window then passes SDL events to
 * OnEvent through a hook, and Render builds and draws one ImGui frame. While the overlay is
 * hidden, neither of the two touches ImGui. The window must outlive the overlay, whose destructor
 * still uses it.
 */
#include "engine/platform/imgui_overlay.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

std::unique_ptr<ImGuiOverlay> ImGuiOverlay::Create(SdlWindow& window) {
    std::unique_ptr<ImGuiOverlay> overlay(new ImGuiOverlay(window));
    // The destructor copes with a half-started overlay, so dropping the pointer here undoes
    // whatever did start.
    if (!overlay->sdlBackend_ || !overlay->glBackend_) {
        log::Error("[debug overlay] cannot start the ImGui backends; no debug overlay");
        return nullptr;
    }
    return overlay;
}

ImGuiOverlay::ImGuiOverlay(SdlWindow& window) : window_(window) {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini in the working folder
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    sdlBackend_ = ImGui_ImplSDL2_InitForOpenGL(window.handle(), window.glContext());
    // Tried only once the SDL backend is up; the GLSL version matches the 3.3 core context
    // SdlWindow asks for.
    glBackend_ = sdlBackend_ && ImGui_ImplOpenGL3_Init("#version 330 core");
    hookId_ = window.AddEventHook([this](const SDL_Event& e) { return OnEvent(e); });
}

ImGuiOverlay::~ImGuiOverlay() {
    // First, because the hook captures `this`; the backends then shut down while their context
    // still exists and is current.
    window_.RemoveEventHook(hookId_);
    ImGui::SetCurrentContext(context_);
    if (glBackend_) ImGui_ImplOpenGL3_Shutdown();
    if (sdlBackend_) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
}

bool ImGuiOverlay::OnEvent(const SDL_Event& event) {
    // Hidden, ImGui sees nothing, and the game gets every press.
    if (!visible()) return false;
    ImGui::SetCurrentContext(context_);
    ImGui_ImplSDL2_ProcessEvent(&event);
    const bool press = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN;
    // Releases are let through, so a press the game has already seen also ends for it.
    return press && ImGui::GetIO().WantCaptureMouse;
}

void ImGuiOverlay::Render() {
    if (!visible()) {
        if (Engine* engine = Engine::TryCurrent()) engine->SetFrameTimesWanted(false);
        return;
    }
    ImGui::SetCurrentContext(context_);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    if (Engine* engine = Engine::TryCurrent()) {
        engine->SetFrameTimesWanted(true);  // from the next frame on; off once hidden
        // The last finished frame: this one's drawing is still going on.
        const FrameTimes& last = engine->lastFrameTimes();
        // Times are taken from the frame after the overlay first shows.
        const std::string times =
            last.total() > 0.f ? FormatFrameTimes(last) : std::string("measuring...");
        ImGui::SetNextWindowPos(ImVec2(8.f, 8.f), ImGuiCond_FirstUseEver);
        ImGui::Begin("Frame", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
        ImGui::TextUnformatted(times.c_str());
        ImGui::End();
    }
    // Callbacks can submit ImGui windows only between NewFrame and Render.
    RunCallbacks();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
