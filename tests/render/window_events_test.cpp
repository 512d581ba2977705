// The SDL window's event pump: pointer, keys, quit and pause reach the engine.
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/debug_overlay.h"
#include "engine/render/renderer.h"
#include "tests/support/sdl_events.h"
#include "tests/support/window_test.h"

namespace {

using testsupport::FingerEvent;
using testsupport::MouseButtonEvent;
using testsupport::MouseMotionEvent;
using testsupport::PixelBottomUp;
using testsupport::PushEvent;
using testsupport::WindowTest;

// Pushes made-up SDL events, steps the engine and checks what input, components, cameras and the
// main loop made of them. Presses and releases are reported for a single frame, so the checks come
// right after the Step that handles the event. SDL counts y from the top while the engine's
// pointer counts from the bottom, hence the flipped heights in the expected positions. For pauses,
// a recording component appends each call to a list owned by the test, which shows both number and
// order.
struct PauseRecorder : engine::Component {
    std::vector<bool>* out = nullptr;
    void OnApplicationPause(bool paused) override { out->push_back(paused); }
};

class WindowEventsTest : public WindowTest {
  protected:
    void SetUp() override {
        // A fatal failure in the base set-up returns only from that function, so it has to be
        // asked for before the engine is used here.
        WindowTest::SetUp();
        // The server's own start-up events (pointer entering the window) go first.
        if (!HasFatalFailure()) eng().RunFrames(2);
    }
    engine::Input& input() { return *engine::Input::Current(); }
};

TEST_F(WindowEventsTest, LeftMouseDrivesThePointerInBottomLeftPixels) {
    PushEvent(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, 30, 20));
    eng().Step();
    EXPECT_TRUE(input().GetPointerDown()) << "read in the frame the event arrived";
    // Mouse positions are pixel indices, so the flip is kHeight - 1 - y: row 20 from the top
    // becomes kHeight - 21, and the bottom row becomes 0.
    EXPECT_EQ(input().pointerPosition(), glm::vec2(30.f, kHeight - 1 - 20));
    EXPECT_EQ(input().screenSize(), glm::vec2(kWidth, kHeight));

    PushEvent(MouseMotionEvent(50, kHeight - 1));
    eng().Step();
    EXPECT_TRUE(input().GetPointer());
    EXPECT_EQ(input().pointerPosition(), glm::vec2(50.f, 0.f));

    // The release carries its own position, at the top row this time, and the pointer must take it
    // without a motion event.
    PushEvent(MouseButtonEvent(SDL_MOUSEBUTTONUP, 50, 0));
    eng().Step();
    EXPECT_TRUE(input().GetPointerUp());
    EXPECT_EQ(input().pointerPosition(), glm::vec2(50.f, kHeight - 1));
}

TEST_F(WindowEventsTest, OtherButtonsAndSyntheticTouchMouseAreIgnored) {
    PushEvent(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
    SDL_Event synthetic = MouseButtonEvent(SDL_MOUSEBUTTONDOWN, 10, 10);
    // SDL marks mouse events it derives from touches with this id. The touch also arrives as
    // finger events, so taking both would count one touch twice.
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    PushEvent(synthetic);
    eng().Step();
    // Either event would have set the press, so one check covers both.
    EXPECT_FALSE(input().GetPointerDown());
}

TEST_F(WindowEventsTest, FirstFingerIsThePointerUntilItLifts) {
    // Finger coordinates run from 0 to 1 with y downwards, so 0.25 from the top becomes 0.75 *
    // kHeight. They are fractions and not pixel indices, so there is no - 1 as with the mouse.
    PushEvent(FingerEvent(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
    PushEvent(FingerEvent(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger: ignored
    eng().Step();
    EXPECT_TRUE(input().GetPointerDown());
    EXPECT_EQ(input().pointerPosition(), glm::vec2(0.25f * kWidth, 0.75f * kHeight));

    // The second finger moves and lifts while the first stays down; neither may shift the pointer
    // or end the press.
    PushEvent(FingerEvent(SDL_FINGERMOTION, 8, 0.1f, 0.1f));
    PushEvent(FingerEvent(SDL_FINGERUP, 8, 0.1f, 0.1f));
    eng().Step();
    EXPECT_TRUE(input().GetPointer());
    EXPECT_FALSE(input().GetPointerUp());
    EXPECT_EQ(input().pointerPosition(), glm::vec2(0.25f * kWidth, 0.75f * kHeight));

    // Motion and lift arrive in the same frame: the release must be reported together with the
    // final position.
    PushEvent(FingerEvent(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    PushEvent(FingerEvent(SDL_FINGERUP, 7, 0.5f, 0.5f));
    eng().Step();
    EXPECT_TRUE(input().GetPointerUp());
    EXPECT_EQ(input().pointerPosition(), glm::vec2(0.5f * kWidth, 0.5f * kHeight));
}

TEST_F(WindowEventsTest, KeysMapToEngineKeysWithoutRepeats) {
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode sym;
        engine::Key key;
    };
    // Two scancodes lead to Escape; AC_BACK is the back button on Android.
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, engine::Key::Escape},
        {SDL_SCANCODE_AC_BACK, SDLK_AC_BACK, engine::Key::Escape},
        {SDL_SCANCODE_F2, SDLK_F2, engine::Key::F2},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, engine::Key::Space},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, engine::Key::Return},
        {SDL_SCANCODE_D, SDLK_d, engine::Key::D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = c.scancode;
        e.key.keysym.sym = c.sym;
        // No key-up is ever sent, so Escape is still held from the first case when the second
        // sends it. A key-down without the repeat flag must count as a new press even then.
        PushEvent(e);
        eng().Step();
        EXPECT_TRUE(input().GetKeyDown(c.key));
        e.key.repeat = 1;
        PushEvent(e);
        eng().Step();
        EXPECT_FALSE(input().GetKeyDown(c.key)) << "a held key repeats no press";
    }
}

TEST_F(WindowEventsTest, BackgroundAndMinimisePauseOnceAndResume) {
    std::vector<bool> pauses;
    world().CreateObject("rec").AddComponent<PauseRecorder>().out = &pauses;
    auto windowEvent = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    PushEvent(e);
    // Both events are handled in one Step, so the second finds the pause already in force.
    PushEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));  // already paused: no second call
    eng().Step();
    EXPECT_EQ(pauses, (std::vector<bool>{true}));
    e.type = SDL_APP_DIDENTERFOREGROUND;
    PushEvent(e);
    PushEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    // Three changes within one Step give three calls in the order of the events: resume, pause,
    // resume. They are not merged into the final state.
    PushEvent(windowEvent(SDL_WINDOWEVENT_RESTORED));
    eng().Step();
    EXPECT_EQ(pauses, (std::vector<bool>{true, false, true, false}));
}

TEST_F(WindowEventsTest, ResizeReachesInputCamerasAndTheFramebuffer) {
    auto* window = eng().GetSubsystem<engine::SdlWindow>();
    ASSERT_NE(window, nullptr);
    auto& cam = world().CreateObject("cam").AddComponent<engine::Camera>();
    SDL_SetWindowSize(window->handle(), 200, 100);
    const glm::ivec2 wanted(200, 100);
    // A window system may apply the new size some time after the request, so the engine runs until
    // the window reports it, up to a limit.
    ASSERT_TRUE(eng().RunUntil([&] { return window->drawableSize() == wanted; }, 200));
    // One more frame with the new size in place before the values that depend on it are read.
    eng().Step();
    EXPECT_EQ(input().screenSize(), glm::vec2(wanted));
    EXPECT_EQ(engine::Renderer::Current()->screenSize(), wanted);
    // 200 / 100 = 2, although the camera was made before the resize.
    EXPECT_FLOAT_EQ(cam.aspect(), 2.f);
    const engine::Image frame = engine::Renderer::Current()->CaptureFrame();
    EXPECT_EQ(glm::ivec2(frame.width, frame.height), wanted);
}

TEST_F(WindowEventsTest, QuitEventStopsTheLoop) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    PushEvent(e);
    // The event only raises a request: the Step still finishes normally, and the flag can be read
    // afterwards.
    eng().Step();
    EXPECT_TRUE(eng().quitRequested());
}

TEST_F(WindowEventsTest, DebugOverlayTogglesWithF1AndDrawsItsWindowsOverTheFrame) {
    engine::DebugOverlay* overlay = engine::DebugOverlay::Current();
    ASSERT_NE(overlay, nullptr);
    int calls = 0;
    overlay->Add([&] {
        ++calls;
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        // An 80 by 60 window in the corner puts the sampled pixel, 40 across and 30 down, at its
        // centre, clear of the border.
        ImGui::SetNextWindowSize(ImVec2(80, 60));
        // An opaque background leaves nothing of the scene mixed in, which allows the exact colour
        // match below.
        ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(1.f, 0.f, 1.f, 1.f));
        ImGui::Begin("probe", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoDecoration);
        ImGui::End();
        ImGui::PopStyleColor();
    });
    const auto hidden = DrawFrame();
    EXPECT_EQ(calls, 0) << "hidden by default";

    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_F1;
    e.key.keysym.sym = SDLK_F1;
    PushEvent(e);
    const auto shown = DrawFrame();
    EXPECT_TRUE(overlay->visible());
    // Drawing one frame runs the callback once, and the key takes effect in the same frame it
    // arrives.
    EXPECT_EQ(calls, 1);
    // ImGui's top-left window is at the image's top-left.
    const glm::ivec4 probe = PixelBottomUp(shown, 40, kHeight - 30);
    EXPECT_EQ(probe, glm::ivec4(255, 0, 255, 255));
    // The same pixel before the toggle had another colour, so the magenta comes from the overlay.
    EXPECT_NE(PixelBottomUp(hidden, 40, kHeight - 30), probe);

    // The backquote key works the same switch as F1, so here it hides the overlay. The callback is
    // skipped again and the count stays at 1.
    e.key.keysym.scancode = SDL_SCANCODE_GRAVE;
    e.key.keysym.sym = SDLK_BACKQUOTE;
    PushEvent(e);
    DrawFrame();
    EXPECT_FALSE(overlay->visible());
    EXPECT_EQ(calls, 1);
}

}  // namespace
