#include "engine/render/renderer.h"

#include "engine/core/engine.h"

namespace engine {

Renderer* Renderer::Current() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSubsystem<Renderer>() : nullptr;
}

}  // namespace engine
