/*
 * Builds a warning banner from UI objects: a root canvas, a coloured strip across the top and a
 * text that fills it. The canvas is marked to survive scene loads, and its children stay with it.
 * Nothing here removes the banner or looks for an earlier one, so each call adds another.
 */
#include "app/save_notice.h"

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace app {
namespace {
constexpr int kSortingOrder = 30000;  // above every screen and popup
constexpr float kStripHeight = 64.f;  // canvas units
constexpr float kTextSize = 32.f;     // canvas units per em
}  // namespace

void ShowSaveNotice(engine::World& world, const std::string& message) {
    auto& canvasObject = engine::CreateUiObject(world, "save notice", nullptr);
    world.DontDestroyOnLoad(canvasObject);
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.sortingOrder = kSortingOrder;
    canvas.acceptsPointer = false;

    auto& strip = engine::CreateUiObject(world, "strip", &canvasObject.transform());
    auto* rect = strip.GetComponent<engine::RectTransform>();
    // Anchored to both top corners with the pivot on the top edge, so the strip spans the full
    // width and hangs down kStripHeight.
    rect->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    rect->SetPivot({0.5f, 1.f});
    rect->SetSizeDelta({0.f, kStripHeight});
    auto& backdrop = strip.AddComponent<engine::UiImage>();
    backdrop.color = {0.55f, 0.1f, 0.08f, 0.85f};
    backdrop.raycastTarget = false;

    auto& label = engine::CreateUiObject(world, "text", &strip.transform());
    auto* labelRect = label.GetComponent<engine::RectTransform>();
    labelRect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    // Stretched over the strip but 24 units narrower, which keeps the text off the edges.
    labelRect->SetSizeDelta({-24.f, 0.f});
    auto& text = label.AddComponent<engine::UiText>();
    text.text = message;
    text.fontSize = kTextSize;
    text.alignment = engine::TextAnchor::MiddleCenter;
    // Markup characters in the message are shown as they are.
    text.richText = false;
    text.raycastTarget = false;
}

}  // namespace app
