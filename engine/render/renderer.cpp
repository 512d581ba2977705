/*
 * Ties the renderer to its subsystem slot: installing fills it, removal gives it up, and Current()
 * reads it.
 */
#include "engine/render/renderer.h"

#include "engine/core/engine.h"

namespace engine {

Renderer* Renderer::Current() {
    return SubsystemSlot<Renderer>::Get();
}

void Renderer::OnInstalled() {
    SubsystemSlot<Renderer>::Install(this);
}

void Renderer::OnRemoved() {
    SubsystemSlot<Renderer>::Remove(this);
}

}  // namespace engine
