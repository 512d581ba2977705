/*
 * Opens the SDL window with its OpenGL context and turns SDL events into calls on Engine and
 * Input. BeginFrame drains the event queue: HandleEvent offers each event to the hooks, then
 * treats it as a quit, pause, resize, key, pointer or gamepad event. Pointer positions reach Input
 * in drawable pixels with y up, whether they come from the mouse or a finger, so the sizes kept by
 * UpdateSizes must be current when positions are converted.
 */
#include "engine/platform/sdl_window.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace engine {
namespace {

// Maps by scancode, the key's physical place, whatever the keyboard layout; only the back button
// is told by its keycode. Keys not listed come out as Unknown, which HandleEvent drops.
Key MapKey(SDL_Scancode code, SDL_Keycode sym) {
    if (sym == SDLK_AC_BACK) return Key::Escape;  // the phone's back button
    switch (code) {
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_F1:
            return Key::F1;
        case SDL_SCANCODE_F2:
            return Key::F2;
        case SDL_SCANCODE_F3:
            return Key::F3;
        case SDL_SCANCODE_GRAVE:
            return Key::Backquote;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
            return Key::Return;
        case SDL_SCANCODE_D:
            return Key::D;
        default:
            return Key::Unknown;
    }
}

// Decides both which events a hook can swallow and which go to HandlePointerEvent.
bool IsPointerEvent(Uint32 type) {
    return type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP || type == SDL_MOUSEMOTION ||
           type == SDL_FINGERDOWN || type == SDL_FINGERUP || type == SDL_FINGERMOTION;
}

// What stands between us and a display, for the error that stops a windowed start.
std::string DisplayProblem() {
    // Unset and empty variables count alike. With DISPLAY=:0 alone the text is "cannot connect to
    // X display ':0'"; a Wayland name is joined with " or" only when an X one precedes it.
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland))
        return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    std::string out = "cannot connect to";
    if (x11 && *x11) out += std::string(" X display '") + x11 + "'";
    if (wayland && *wayland)
        out += std::string(x11 && *x11 ? " or" : "") + " Wayland display '" + wayland + "'";
    return out;
}

// SDL drivers that draw nowhere a person can see; SDL falls back on them when no real
// display answers. Asked for by name (SDL_VIDEODRIVER), they are taken as meant.
bool IsInvisibleDriver(const char* driver) {
    // A null driver becomes an empty name, which matches nothing, so the caller can print `driver`
    // whenever this returns true.
    const std::string_view d = driver ? driver : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return (d == "offscreen" || d == "dummy" || d == "evdev") && !(asked && *asked);
}

}  // namespace

// Each failure after SDL has started undoes the earlier steps in reverse order before returning
// null. On success the window object takes over the handles, and its destructor does the same.
std::unique_ptr<SdlWindow> SdlWindow::Create(Engine& engine) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::Error("[window] no usable display: " + DisplayProblem() + " (SDL: " + SDL_GetError() +
                   ")");
        return nullptr;
    }
    if (const char* driver = SDL_GetCurrentVideoDriver(); IsInvisibleDriver(driver)) {
        log::Error("[window] no usable display: " + DisplayProblem() +
                   " (SDL would draw into its invisible '" + driver + "' video driver)");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const EngineConfig& config = engine.config();
    SDL_Window* window =
        SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(config.windowWidth, 1), std::max(config.windowHeight, 1),
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        log::Error(std::string("[window] cannot open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    // Creating the context also makes it current, which epoxy needs to read the version; it
    // reports 3.3 as 33.
    if (!context || epoxy_gl_version() < 33) {
        log::Error(std::string("[window] no OpenGL 3.3 core context: ") +
                   (context ? "version too old" : SDL_GetError()));
        if (context) SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    log::Info(std::string("[window] OpenGL ") +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return std::unique_ptr<SdlWindow>(new SdlWindow(engine, window, context));
}

SdlWindow::SdlWindow(Engine& engine, SDL_Window* window, SDL_GLContext context)
    : engine_(engine), window_(window), context_(context) {
    UpdateSizes();
    ApplySwapInterval();
}

SdlWindow::~SdlWindow() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::SetTitle(std::string_view title) {
    // The copy adds the terminating null that a string_view need not have.
    SDL_SetWindowTitle(window_, std::string(title).c_str());
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

int SdlWindow::AddEventHook(EventHook hook) {
    // Ids only count up, so an old id cannot remove a hook added later.
    const int id = nextHookId_++;
    hooks_.push_back({id, std::move(hook)});
    return id;
}

void SdlWindow::RemoveEventHook(int id) {
    std::erase_if(hooks_, [&](const Hook& h) { return h.id == id; });
}

void SdlWindow::BeginFrame() {
    // Checked on each call, so a change of the engine's vSync setting takes effect without
    // reopening the window.
    ApplySwapInterval();
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    UpdateSizes();
}

void SdlWindow::UpdateSizes() {
    SDL_GL_GetDrawableSize(window_, &drawable_.x, &drawable_.y);
    SDL_GetWindowSize(window_, &windowSize_.x, &windowSize_.y);
    // A window size of 0 would make WindowToPixels divide by zero, so both sizes are held at 1 or
    // more.
    drawable_ = glm::max(drawable_, glm::ivec2(1));
    windowSize_ = glm::max(windowSize_, glm::ivec2(1));
    if (Input* input = Input::Current()) input->SetScreenSize(glm::vec2(drawable_));
}

void SdlWindow::ApplySwapInterval() {
    const int wanted = engine_.time().vSync ? 1 : 0;
    if (wanted == swapInterval_) return;
    if (SDL_GL_SetSwapInterval(wanted) != 0)
        log::Warning(std::string("[window] cannot set the swap interval: ") + SDL_GetError());
    swapInterval_ = wanted;  // not retried every frame when refused
}

void SdlWindow::SetPaused(bool paused) {
    // Minimizing and going to the background can both ask for the same pause; the engine is told
    // only of changes.
    if (paused == paused_) return;
    paused_ = paused;
    engine_.SetApplicationPaused(paused);
}

glm::vec2 SdlWindow::WindowToPixels(float x, float y) const {
    // On a high-DPI screen the two sizes differ: with an 800x600 window and a 1600x1200 drawable,
    // (10, 0) becomes (20, 1199), in the top row, since the result counts y from the bottom.
    const glm::vec2 scale = glm::vec2(drawable_) / glm::vec2(windowSize_);
    return {x * scale.x, static_cast<float>(drawable_.y) - 1.f - y * scale.y};
}

void SdlWindow::HandleEvent(const SDL_Event& event) {
    // A claimed pointer event stops here, and later hooks do not see it either; for other events
    // the hook's answer is ignored. A hook must not add or remove hooks during its call, as the
    // list is being walked.
    for (const Hook& hook : hooks_)
        if (hook.fn(event) && IsPointerEvent(event.type)) return;
    switch (event.type) {
        case SDL_QUIT:
            engine_.Quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) SetPaused(true);
            if (event.window.event == SDL_WINDOWEVENT_RESTORED) SetPaused(false);
            // Done at once, so pointer events later in the same batch are converted with the new
            // size.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSizes();
            break;
        case SDL_KEYDOWN:
            if (!event.key.repeat)
                if (Input* input = Input::Current()) {
                    const Key key = MapKey(event.key.keysym.scancode, event.key.keysym.sym);
                    if (key != Key::Unknown) input->FeedKeyDown(key);
                }
            break;
        default:
            if (IsPointerEvent(event.type)) {
                HandlePointerEvent(event);
            } else {
                gamepad_.Handle(event, Input::Current());
            }
            break;
    }
}

void SdlWindow::HandlePointerEvent(const SDL_Event& event) {
    Input* input = Input::Current();
    if (!input) return;
    const glm::vec2 size(drawable_);
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as synthetic mouse events; the finger events serve them.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return;
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                input->FeedPointerDown(WindowToPixels(event.button.x, event.button.y));
            } else {
                input->FeedPointerUp(WindowToPixels(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            // While a finger is down it owns the pointer, so mouse moves cannot pull it away.
            if (event.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) return;
            input->FeedPointerMove(WindowToPixels(event.motion.x, event.motion.y));
            break;
        case SDL_FINGERDOWN:
            if (fingerDown_) return;  // only the first finger is the pointer
            fingerDown_ = true;
            finger_ = event.tfinger.fingerId;
            // Finger positions are fractions of the window from its top left: (0.5, 0.25) on a
            // 1600x1200 drawable gives (800, 900).
            input->FeedPointerDown({event.tfinger.x * size.x, (1.f - event.tfinger.y) * size.y});
            break;
        case SDL_FINGERMOTION:
            if (!fingerDown_ || event.tfinger.fingerId != finger_) return;
            input->FeedPointerMove({event.tfinger.x * size.x, (1.f - event.tfinger.y) * size.y});
            break;
        case SDL_FINGERUP:
            // Only the tracked finger's lift ends the press. Another finger still touching does
            // not take over; the pointer waits for a new touch.
            if (!fingerDown_ || event.tfinger.fingerId != finger_) return;
            fingerDown_ = false;
            input->FeedPointerUp({event.tfinger.x * size.x, (1.f - event.tfinger.y) * size.y});
            break;
        default:
            break;
    }
}

}  // namespace engine
