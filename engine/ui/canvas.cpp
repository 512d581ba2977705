/*
 * Converts between screen pixels and canvas units centred on the screen, and keeps a canvas
 * registered with the UI system while it is enabled. Size, frame and point conversions share one
 * scale factor, worked out from the screen size on each call. No scale is stored, so changed
 * settings apply at the next query.
 */
#include "engine/ui/canvas.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_key.h"
#include "engine/ui/ui_system.h"

namespace engine {

float Canvas::ScaleFactorFor(glm::vec2 screen) const {
    // A zero or negative factor counts as 1, since callers divide by the result.
    if (scaleMode == ScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0.f ? constantScaleFactor : 1.f;
    return viewport::CanvasScaleFactor(screen, referenceResolution, matchWidthOrHeight);
}

float Canvas::scaleFactor() const {
    return ScaleFactorFor(UiScreenSize());
}

glm::vec2 Canvas::size() const {
    const glm::vec2 screen = UiScreenSize();
    return screen / ScaleFactorFor(screen);
}

bool Canvas::isRootCanvas() const {
    const Transform* parent = transform().parent();
    if (!parent) return true;  // the usual case, asked every frame: no search
    // A canvas at any height above counts, not just the direct parent.
    for (const Transform* t = parent; t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

RectTransform::Frame Canvas::frame() const {
    const glm::vec2 screen = UiScreenSize();
    const float s = ScaleFactorFor(screen);
    RectTransform::Frame f;
    f.size = screen / s;
    f.pivot = glm::vec2(0.5f);
    // On a 1920x1080 screen at scale 2, size is 960x540 and local (100, 0) lands on pixel (1160,
    // 540).
    f.toScreen = {{s, 0.f}, {0.f, s}, screen * 0.5f};
    return f;
}

glm::vec2 Canvas::ScreenToCanvasPoint(glm::vec2 screen) const {
    const glm::vec2 size = UiScreenSize();
    return (screen - size * 0.5f) / ScaleFactorFor(size);
}

glm::vec2 Canvas::CanvasToScreenPoint(glm::vec2 local) const {
    const glm::vec2 screen = UiScreenSize();
    return local * ScaleFactorFor(screen) + screen * 0.5f;
}

// A setting left out here could change without changing the key.
void Canvas::AddLayoutKey(UiKey& key) const {
    key.Add(sortingOrder);
    key.Add(static_cast<int>(scaleMode));
    key.Add(referenceResolution);
    key.Add(matchWidthOrHeight);
    key.Add(constantScaleFactor);
    key.Add(acceptsPointer);
}

RectTransform* Canvas::rect() const {
    return rect_.Get(*this);
}

void Canvas::Awake() {
    RequireRectTransform(gameObject());
}

void Canvas::OnEnable() {
    if (UiSystem* ui = UiSystem::Current()) ui->RegisterCanvas(*this);
}

void Canvas::OnDisable() {
    if (UiSystem* ui = UiSystem::Current()) ui->UnregisterCanvas(*this);
}

}  // namespace engine
