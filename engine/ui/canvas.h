// Canvas: the root of a screen-space overlay user interface. Its object's RectTransform
// covers the whole screen in canvas units (screen pixels / scaleFactor); UI objects are
// GameObjects parented under it. Root canvases are drawn in ascending sortingOrder (equal
// orders: the one enabled later on top) over the 3D scene; within a canvas, children draw
// in hierarchy order (later siblings on top). A canvas below another canvas is drawn as
// part of that one (its own sorting and scaling are ignored).
#pragma once
#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/viewport.h"

namespace engine {

struct UiKey;

class Canvas final : public Component {
  public:
    enum class ScaleMode {
        ConstantPixelSize,    // one canvas unit = constantScaleFactor pixels
        ScaleWithScreenSize,  // fitted to referenceResolution (see viewport::CanvasScaleFactor)
    };

    // Settings -------------------------------------------------------------------------
    int sortingOrder = 0;
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution = viewport::kReferenceResolution;
    float matchWidthOrHeight = 0.5f;  // 0 width .. 1 height
    float constantScaleFactor = 1.f;
    // Whether presses are tested against this canvas's graphics (a graphic raycaster).
    // Off: the canvas is display-only and touches pass through it.
    bool acceptsPointer = true;

    // Queries --------------------------------------------------------------------------
    float scaleFactor() const;           // pixels per canvas unit on the current screen
    glm::vec2 size() const;              // the canvas rectangle, canvas units
    bool isRootCanvas() const;           // no canvas above it
    RectTransform::Frame frame() const;  // the full-screen frame of a root canvas
    RectTransform* rect() const;         // its own RectTransform, kept rather than searched
    // Screen pixels <-> canvas units relative to the canvas centre (its pivot).
    glm::vec2 ScreenToCanvasPoint(glm::vec2 screen) const;
    glm::vec2 CanvasToScreenPoint(glm::vec2 local) const;

    // Callbacks ------------------------------------------------------------------------
    void Awake() override;      // adds the RectTransform when missing
    void OnEnable() override;   // registers with the UI system (drawn and hit from now on)
    void OnDisable() override;  // unregisters

    // UI system: order of enabling, the tie-breaker between equal sorting orders.
    uint64_t enableSequence() const { return enableSequence_; }
    void AddLayoutKey(UiKey& key) const;  // its settings

  private:
    friend class UiSystem;
    // Takes the screen size so callers needing both read it once.
    float ScaleFactorFor(glm::vec2 screen) const;
    uint64_t enableSequence_ = 0;
    OwnRect rect_;
    // UI system: the keys this canvas was last laid out and drawn from (0: never).
    uint64_t builtLayoutKey_ = 0;
    uint64_t builtDrawKey_ = 0;
    uint64_t scannedDrawKey_ = 0;  // as this frame's check found it
};

}  // namespace engine
