// Window: the app's window and its OpenGL context (windowed mode only). It turns the
// platform's events into Input, quit requests and application pause/resume.
#pragma once
#include <glm/vec2.hpp>
#include <string_view>

#include "engine/core/subsystem.h"

namespace engine {

class Window : public Subsystem {
  public:
    // The live engine's window; null headless.
    static Window* Current();
    void OnInstalled() override;  // sets the slot Current() reads
    void OnRemoved() override;

    virtual glm::ivec2 drawableSize() const = 0;  // framebuffer pixels
    virtual void SetTitle(std::string_view title) = 0;
};

}  // namespace engine
