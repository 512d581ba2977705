// DebugOverlay: Dear ImGui debug windows over the game. Game code registers draw
// callbacks that call ImGui (include imgui.h there); they run each frame while the
// overlay is visible, between ImGui::NewFrame and ImGui::Render, after the renderer has
// drawn the scene and the 2D overlay. F1 or Backquote toggles visibility. While visible,
// pointer presses that land on an ImGui window do not reach the game's Input.
//
// Headless the overlay keeps registrations and visibility but never calls them.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/subsystem.h"

namespace engine {

class DebugOverlay : public Subsystem {
  public:
    using DrawCallback = std::function<void()>;

    // The live engine's overlay; null when the platform was not installed.
    static DebugOverlay* Current();
    void OnInstalled() override;  // sets the slot Current() reads
    void OnRemoved() override;
    FramePart framePart() const override { return FramePart::Render; }

    // Returns an id for Remove. May be called from inside a callback (runs next frame).
    int Add(DrawCallback callback);
    // Safe from inside a callback; unknown ids are ignored.
    void Remove(int id);
    size_t callbackCount() const;

    bool visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    void Toggle() { visible_ = !visible_; }

    void BeginFrame() override;  // reads the toggle keys from Input

  protected:
    void RunCallbacks();  // for the drawing backend, inside an ImGui frame

  private:
    struct Entry {
        int id;
        DrawCallback callback;
        bool removed = false;  // removed during the walk; erased after it
    };
    std::vector<Entry> entries_;
    std::vector<Entry> added_;  // added during the walk; joins entries_ after it
    int nextId_ = 1;
    bool visible_ = false;
    bool running_ = false;
};

}  // namespace engine
