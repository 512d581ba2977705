#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"

namespace engine {

RectTransform& UiGraphic::rectTransform() {
    return RequireRectTransform(gameObject());
}

void UiGraphic::Awake() {
    RequireRectTransform(gameObject());
}

bool UiGraphic::Raycast(glm::vec2 screenPoint, const RectTransform::Frame& frame) const {
    return frame.Contains(screenPoint);
}

glm::vec4 UiGraphic::FinalColor(float groupAlpha) const {
    glm::vec4 c = color * rendererColor;
    c.a *= groupAlpha;
    return c;
}

}  // namespace engine
