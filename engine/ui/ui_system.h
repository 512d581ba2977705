// UiSystem: the subsystem that runs the user interface each frame.
//
//   BeginFrame (after Input's): canvases are fitted to the screen, layout groups and size
//              fitters run, then the frame's pointer input is routed to the controls
//              (pointer_events.h): hit-testing goes from the top-most canvas (highest
//              sortingOrder) and the top-most graphic in it (later siblings over earlier)
//              down; only the first hit counts, so an opaque or transparent raycast
//              target swallows the press for everything beneath it.
//   Render     (after LateUpdate, before the renderer's): layout runs again, controls
//              take the tint of their state, and the frame's DrawList2D is rebuilt:
//              world texts first (farthest first), then canvases by ascending
//              sortingOrder, each in hierarchy order.
//
// Layout and drawing are done only where something changed. Each pass first folds every
// value a canvas's layout depends on (activity, Transform and RectTransform values, the
// UI components and their settings, texts, sprite sizes) into one key per canvas, and
// what its drawing depends on (colours, fills) into another. A canvas whose layout key
// is the one it was last laid out from is not laid out again; the frames are resolved
// again only when some canvas was; the canvases' quads are rebuilt only when a draw key
// changed too. A steady screen costs that walk and no layout work.
//
// Controls therefore react before Start/Update of the frame in which the pointer went
// down or up. Steady state allocates nothing per frame.
#pragma once
#include <glm/vec2.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/subsystem.h"
#include "engine/render/draw2d.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/world_text.h"

namespace engine {

class Canvas;
class Component;
class DragHandler;
class ContentSizeFitter;
class LinearLayoutGroup;
class UiSelectable;
struct UiKey;
class FontLibrary;
class GameObject;
class Input;
class Transform;
class UiGraphic;

// One graphic under a point. Transient: valid until objects are next destroyed.
struct UiRaycastHit {
    UiGraphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
    int sortingOrder = 0;  // of its canvas
    int depth = 0;         // draw position; higher is on top
};

class UiSystem final : public Subsystem {
  public:
    UiSystem();
    ~UiSystem() override;

    static UiSystem* Current();   // of the live engine; null when not installed
    void OnInstalled() override;  // sets the slot Current() reads
    void OnRemoved() override;
    FramePart framePart() const override { return FramePart::Ui; }

    // Frame hooks (see the table above) ---------------------------------------------------
    void BeginFrame() override;  // layout, then pointer routing
    void Render() override;      // layout, then the draw list

    // Output -------------------------------------------------------------------------------
    // This frame's UI quads (kept until the next Render, so tests can read them).
    DrawList2D& drawList() { return own_; }
    // Also appends each frame's quads to `list` (the renderer's overlay, which it clears
    // after drawing); null stops that. The list must stay alive while set.
    void SetTarget(DrawList2D* list) { target_ = list; }

    // Pointer ------------------------------------------------------------------------------
    float dragThreshold = 10.f;  // pixels a press must move before it becomes a drag
    // Raycast-target graphics under `screenPoint`, top-most first, from the current layout.
    std::vector<UiRaycastHit> RaycastAll(glm::vec2 screenPoint);
    // Whether the pointer position, as routed this frame, is over a raycast target.
    bool IsPointerOverUi() const { return pointerOverUi_; }
    // Whether `control` holds the current press and the pointer is still over it.
    bool IsPressing(const Component& control) const;

    // Layout -------------------------------------------------------------------------------
    // Fits canvases and runs layout groups and size fitters now (e.g. before reading the
    // size of content built this frame).
    void UpdateLayout();

    // Work done so far, for tests and the frame readout: canvases laid out (layout groups
    // and size fitters run), collections (every frame resolved for hit-testing and
    // drawing), and rebuilds of the canvases' quads.
    struct Work {
        uint64_t layoutPasses = 0;
        uint64_t collects = 0;
        uint64_t canvasFills = 0;
    };
    const Work& work() const { return work_; }

    // Screen, fonts, projection ------------------------------------------------------------
    glm::vec2 screenSize() const;  // the Input's, else the one set here (1280 x 720)
    void SetScreenSize(glm::vec2 size) { screenSize_ = size; }
    FontLibrary& fonts() { return *fonts_; }
    // The camera's world-to-screen projection for world texts; empty: none are drawn.
    void SetWorldToScreen(WorldToScreenFn fn) { worldToScreen_ = std::move(fn); }

    // Registration (called by the components when enabled / disabled) -----------------
    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);
    void RegisterWorldText(WorldText& text);
    void UnregisterWorldText(WorldText& text);

  private:
    struct Item {
        UiGraphic* graphic;
        RectTransform::Frame frame;
        float alpha;
        bool hittable;  // canvas accepts the pointer and groups block raycasts
        bool clipped;
        UiRect clip;  // screen pixels, when clipped
        int sortingOrder;
    };
    struct Clip {
        bool on = false;
        UiRect rect;
    };
    struct PlacedText {
        WorldText* text;
        WorldText::Placement where;
    };
    struct SelectableSeen {
        Handle<UiSelectable> control;
        bool groupsInteractable;
    };

    void SortCanvases();
    void FitCanvases();
    void LayoutCanvas(Canvas& canvas);
    // Lays out the canvases whose layout changed and collects again if any did (with the
    // controls' tints when `refreshVisuals`). True when it collected.
    bool Refresh(bool refreshVisuals);
    uint64_t CanvasListKey();
    void ScanCanvas(Canvas& canvas, uint64_t& layoutKey, uint64_t& drawKey);
    void ScanNode(Transform& t, const RectTransform* rt, UiKey& layout, UiKey& draw);
    void RefreshSelectables();  // tints of the controls seen in the last collection
    void Collect();             // items_ in draw order
    void Visit(Transform& t, const RectTransform* rt, const RectTransform::Frame& parent,
               CanvasGroup::State group, Clip clip, const Canvas& canvas);
    void VisitChildren(Transform& t, const RectTransform* rt, const RectTransform::Frame& f,
                       CanvasGroup::State group, Clip clip, const Canvas& canvas);
    void CollectLayout(Transform& t, const RectTransform* rt);
    void RaycastInto(glm::vec2 point, std::vector<UiRaycastHit>& out) const;
    void RoutePointer();
    void EndPress();
    void BuildDrawList(bool canvasesChanged);
    void FillWorldTexts(DrawList2D& out);
    void FillCanvases(DrawList2D& out);
    Input* input() const;
    DragHandler* LiveDrag() const;  // the drag handler while its component is live and on

    std::unique_ptr<FontLibrary> fonts_;
    DrawList2D own_;
    DrawList2D* target_ = nullptr;
    DrawList2D scratch_;  // a clipped graphic's quads before clipping
    glm::vec2 screenSize_{1280.f, 720.f};
    WorldToScreenFn worldToScreen_;
    mutable Input* input_ = nullptr;

    std::vector<Canvas*> canvases_;  // enabled canvases; sorted before each pass
    std::vector<WorldText*> worldTexts_;
    std::vector<PlacedText> placed_;
    std::vector<Item> items_;
    struct LayoutController {
        ContentSizeFitter* fitter;  // one of the two
        LinearLayoutGroup* group;
    };
    std::vector<LayoutController> layoutControllers_;
    std::vector<Canvas*> dirtyCanvases_;
    std::vector<SelectableSeen> selectables_;
    uint64_t builtListKey_ = 0;  // screen size and canvases the last collection saw
    DrawList2D canvasQuads_;     // the canvases' part of the draw list, kept while unchanged
    bool canvasQuadsValid_ = false;
    uint64_t canvasQuadsGeneration_ = 0;  // font atlases they were built against
    Work work_;
    std::vector<UiRaycastHit> hits_;
    uint64_t nextSequence_ = 0;
    bool refreshVisuals_ = false;  // the collecting pass also updates control tints

    // The current press.
    bool pressActive_ = false;
    bool dragging_ = false;
    bool pressInside_ = false;
    bool pointerOverUi_ = false;
    Handle<Component> pressTarget_;
    Handle<Component> dragTarget_;
    DragHandler* dragHandler_ = nullptr;  // dragTarget_'s interface, valid while it lives
    Handle<GameObject> heldTop_;          // what the held pointer was over, and its handler
    Handle<Component> heldUnder_;
    glm::vec2 pressPosition_{0.f};
    glm::vec2 lastPosition_{0.f};
};

// Screen size the UI works with: the UI system's, else the Input's, else 1920 x 1080.
glm::vec2 UiScreenSize();
// The UI system's fonts; null when no UI system is installed.
FontLibrary* UiFonts();

}  // namespace engine
