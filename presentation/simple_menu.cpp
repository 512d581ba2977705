/*
 * Builds a plain menu screen as a tree of UI objects: a canvas with a full backdrop, a title strip
 * along its top and a centred column holding one coloured button per entry. The buttons get their
 * size here and their vertical places from the column's layout group. AddText supplies the title
 * and the button captions alike, each as a child object stretched over its parent.
 */
#include "presentation/simple_menu.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace gameplay {

namespace {

constexpr float kButtonWidth = 720.f;   // canvas units
constexpr float kButtonHeight = 130.f;  // canvas units

engine::UiText& AddText(engine::GameObject& parent, const std::string& text, float size) {
    auto& obj = engine::CreateUiObject(parent.world(), "text", &parent.transform());
    auto* rect = obj.GetComponent<engine::RectTransform>();
    // Anchors on opposite corners with a zero size delta make the label exactly as large as its
    // parent, whatever that size is.
    rect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rect->SetSizeDelta({0.f, 0.f});
    auto& label = obj.AddComponent<engine::UiText>();
    label.text = text;
    label.fontSize = size;
    label.alignment = engine::TextAnchor::MiddleCenter;
    // The label covers the whole button, so it must not take the pointer hits meant for the button
    // under it.
    label.raycastTarget = false;
    return label;
}

}  // namespace

engine::GameObject& BuildSimpleMenu(engine::World& world, const std::string& title,
                                    const std::vector<MenuButton>& buttons) {
    auto& canvas = engine::CreateUiObject(world, "menu", nullptr);
    canvas.AddComponent<engine::Canvas>();
    auto& backdrop = canvas.AddComponent<engine::UiImage>();
    backdrop.color = {0.12f, 0.16f, 0.3f, 1.f};

    auto& heading = engine::CreateUiObject(world, "title", &canvas.transform());
    auto* headRect = heading.GetComponent<engine::RectTransform>();
    headRect->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    headRect->SetPivot({0.5f, 1.f});
    headRect->SetSizeDelta({0.f, 260.f});
    AddText(heading, title, 72.f);

    auto& column = engine::CreateUiObject(world, "buttons", &canvas.transform());
    auto* colRect = column.GetComponent<engine::RectTransform>();
    colRect->SetAnchors({0.5f, 0.f}, {0.5f, 1.f});
    // The height is the canvas height less 320. With a centred pivot and the shift of -130 below,
    // that leaves 160 + 130 = 290 units above the column, clear of the 260-unit title, and 160 -
    // 130 = 30 below it.
    colRect->SetSizeDelta({kButtonWidth, -320.f});
    colRect->SetAnchoredPosition({0.f, -130.f});
    auto& layout = column.AddComponent<engine::VerticalLayoutGroup>();
    layout.spacing = 30.f;
    layout.childControlHeight = false;  // buttons keep their own height
    layout.childForceExpandHeight = false;

    for (const MenuButton& b : buttons) {
        auto& obj = engine::CreateUiObject(world, b.label, &column.transform());
        obj.GetComponent<engine::RectTransform>()->SetSizeDelta({kButtonWidth, kButtonHeight});
        auto& image = obj.AddComponent<engine::UiImage>();
        image.color = {0.95f, 0.55f, 0.2f, 1.f};
        auto& button = obj.AddComponent<engine::UiButton>();
        button.onClick.Subscribe(b.onClick);
        AddText(obj, b.label, 54.f);
    }
    return canvas;
}

}  // namespace gameplay
