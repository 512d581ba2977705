// UiGraphic: base of everything a canvas draws (images, texts). A graphic covers its
// RectTransform's rectangle; while raycastTarget is set it catches the pointer there
// (also when fully transparent), so nothing beneath it gets the press.
#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class DrawList2D;
class FontLibrary;
struct UiKey;

// What a graphic needs to draw itself in the UI pass. Transient: valid during the call.
struct UiDrawContext {
    DrawList2D& out;
    FontLibrary& fonts;
    RectTransform::Frame frame;  // this graphic's resolved frame
    float alpha = 1.f;           // canvas-group alpha to multiply in
};

class UiGraphic : public Component {
  public:
    glm::vec4 color{1.f};
    bool raycastTarget = true;
    // Multiplier owned by the controls (pressed/disabled tint, a toggle's check fade),
    // kept apart from `color` so game code and controls do not overwrite each other.
    glm::vec4 rendererColor{1.f};

    RectTransform& rectTransform();        // added when missing
    const RectTransform* ownRect() const;  // null when missing
    void Awake() override;                 // adds the RectTransform when missing

    // UI pass: appends this graphic's quads (screen pixels) to ctx.out.
    virtual void Populate(const UiDrawContext& ctx) = 0;
    // Whether `screenPoint` hits this graphic, given its resolved frame.
    virtual bool Raycast(glm::vec2 screenPoint, const RectTransform::Frame& frame) const;

    // UI pass, every frame: fold in what the layout (sizes, wrapping) and what the drawing
    // depend on. The UI system redoes either only when its key changed. A graphic that
    // does not say (the defaults) is laid out and drawn anew every frame.
    virtual void AddLayoutKey(UiKey& key) const;
    virtual void AddDrawKey(UiKey& key) const;

  protected:
    // color * rendererColor, with the group alpha folded in.
    glm::vec4 FinalColor(float groupAlpha) const;
    // The base class's drawn values (colours, raycast flag), for AddDrawKey overrides.
    void AddBaseDrawKey(UiKey& key) const;

  private:
    mutable uint64_t unknownStateSerial_ = 0;
    OwnRect rect_;
};

}  // namespace engine
