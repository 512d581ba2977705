/*
 * Ties the window to its subsystem slot, filled on install and given up on removal.
 */
#include "engine/render/window.h"

#include "engine/core/engine.h"

namespace engine {

Window* Window::Current() {
    return SubsystemSlot<Window>::Get();
}

void Window::OnInstalled() {
    SubsystemSlot<Window>::Install(this);
}

void Window::OnRemoved() {
    SubsystemSlot<Window>::Remove(this);
}

}  // namespace engine
