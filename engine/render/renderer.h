// Renderer: draws every enabled camera's view of the world, then the 2D overlay.
//
// Contents:
//   Renderer        the subsystem interface (GlRenderer windowed, NullRenderer headless)
//   RenderRegistry  the enabled render components, kept by the components themselves
//
// A frame: during Update/LateUpdate game code moves objects and the user interface fills
// overlay(); in the Render hook the renderer draws cameras by ascending `depth`, then the
// overlay, then clears the overlay. Screenshots are taken at the end of the frame.
#pragma once
#include <algorithm>
#include <filesystem>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/render/draw2d.h"
#include "engine/render/image.h"
#include "engine/render/sky.h"

namespace engine {

class Camera;
class MeshRenderer;
class DirectionalLight;
class LineRenderer;
class TrailRenderer;
class ParticleSystem;

// Enabled, active render components in the order they were enabled. Components add
// themselves in OnEnable and leave in OnDisable, so every pointer here is alive.
struct RenderRegistry {
    std::vector<Camera*> cameras;
    std::vector<MeshRenderer*> meshes;
    std::vector<DirectionalLight*> lights;
    std::vector<LineRenderer*> lines;
    std::vector<TrailRenderer*> trails;
    std::vector<ParticleSystem*> particles;

    template <class T>
    static void Add(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }
};

class Renderer : public Subsystem {
  public:
    // The live engine's renderer; null when the platform was not installed.
    static Renderer* Current();
    void OnInstalled() override;  // sets the slot Current() reads
    void OnRemoved() override;
    FramePart framePart() const override { return FramePart::Render; }

    // Screen-space quads drawn over the 3D scene this frame; cleared after each Render.
    DrawList2D& overlay() { return overlay_; }
    // The sky of cameras that clear to the sky. Assign a whole Sky to switch lighting sets.
    Sky& sky() { return sky_; }
    const Sky& sky() const { return sky_; }
    RenderRegistry& registry() { return registry_; }
    const RenderRegistry& registry() const { return registry_; }

    // Framebuffer size in pixels (headless: the input's screen size).
    virtual glm::ivec2 screenSize() const = 0;
    // False for the headless renderer, which keeps the API but draws nothing.
    virtual bool drawsFrames() const = 0;
    // Saves the frame to a PNG once it is drawn (end of this frame). Failures are logged.
    virtual void RequestScreenshot(const std::filesystem::path& path) = 0;
    // Requested screenshots that could not be saved so far (the app's exit code tells).
    int failedScreenshots() const { return failedScreenshots_; }
    // The last drawn frame, rows top to bottom; empty (0 x 0) when nothing is drawn.
    // Frames are drawn straight to the window, so after the frame is shown this is exact
    // only for a frame read back at its end: one with a screenshot, or any while
    // KeepLastFrame is on. Otherwise it reads the back buffer as it is now (exact from
    // the Render hook until the frame is shown).
    virtual Image CaptureFrame() = 0;
    // Reads every frame back before it is shown (costly: for tests that inspect frames).
    void KeepLastFrame(bool keep) { keepLastFrame_ = keep; }

  protected:
    DrawList2D overlay_;
    Sky sky_;
    bool keepLastFrame_ = false;
    RenderRegistry registry_;
    int failedScreenshots_ = 0;
};

}  // namespace engine
