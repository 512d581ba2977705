/*
 * Supplies what graphics inherit: a hit test over the whole frame, colour folding, and change keys
 * that differ on every call unless overridden.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_key.h"

namespace engine {

RectTransform& UiGraphic::rectTransform() {
    if (RectTransform* r = rect_.Get(*this)) return *r;
    return RequireRectTransform(gameObject());
}

const RectTransform* UiGraphic::ownRect() const {
    return rect_.Get(*this);
}

void UiGraphic::Awake() {
    RequireRectTransform(gameObject());
}

bool UiGraphic::Raycast(glm::vec2 screenPoint, const RectTransform::Frame& frame) const {
    return frame.Contains(screenPoint);
}

void UiGraphic::AddLayoutKey(UiKey& key) const {
    key.Add(static_cast<uint64_t>(++unknownStateSerial_));  // never the same twice
}

void UiGraphic::AddDrawKey(UiKey& key) const {
    // Shares its counter with AddLayoutKey(); the value itself means nothing, only that it differs
    // from the last one.
    key.Add(static_cast<uint64_t>(++unknownStateSerial_));
}

void UiGraphic::AddBaseDrawKey(UiKey& key) const {
    key.Add(color);
    key.Add(rendererColor);
    key.Add(raycastTarget);
}

glm::vec4 UiGraphic::FinalColor(float groupAlpha) const {
    glm::vec4 c = color * rendererColor;
    // Only alpha takes the group's factor: 0.8 in a group at 0.5 gives 0.4.
    c.a *= groupAlpha;
    return c;
}

}  // namespace engine
