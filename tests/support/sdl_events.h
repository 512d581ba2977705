// Platform events for window tests, posted to SDL's queue as if the user had made them.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

namespace testsupport {

// Fails the test when the queue refuses the event.
inline void PushEvent(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// A press or release (`type`) of a mouse button at window pixel (x, y), top-left origin.
inline SDL_Event MouseButtonEvent(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

inline SDL_Event MouseMotionEvent(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// A touch (`type`) of finger `id` at (x, y) in 0..1 of the window, top-left origin.
inline SDL_Event FingerEvent(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

}  // namespace testsupport
