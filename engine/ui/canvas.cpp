#include "engine/ui/canvas.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_system.h"

namespace engine {

float Canvas::scaleFactor() const {
    if (scaleMode == ScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0.f ? constantScaleFactor : 1.f;
    return viewport::CanvasScaleFactor(UiScreenSize(), referenceResolution, matchWidthOrHeight);
}

glm::vec2 Canvas::size() const {
    return UiScreenSize() / scaleFactor();
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

RectTransform::Frame Canvas::frame() const {
    const glm::vec2 screen = UiScreenSize();
    const float s = scaleFactor();
    RectTransform::Frame f;
    f.size = screen / s;
    f.pivot = glm::vec2(0.5f);
    f.toScreen = {{s, 0.f}, {0.f, s}, screen * 0.5f};
    return f;
}

glm::vec2 Canvas::ScreenToCanvasPoint(glm::vec2 screen) const {
    return (screen - UiScreenSize() * 0.5f) / scaleFactor();
}

glm::vec2 Canvas::CanvasToScreenPoint(glm::vec2 local) const {
    return local * scaleFactor() + UiScreenSize() * 0.5f;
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
