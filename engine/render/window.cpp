#include "engine/render/window.h"

#include "engine/core/engine.h"

namespace engine {

Window* Window::Current() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSubsystem<Window>() : nullptr;
}

}  // namespace engine
