/*
 * Builds the common parts of popups from the hud helpers: each function adds objects or settings
 * to what the caller passes in, and keeps no state of its own.
 */
#include "screens/screen_kit.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "presentation/motion/add_scale_to.h"

namespace gameplay::screens {

engine::RectTransform& PanelCard(engine::Transform& parent, glm::vec2 size, glm::vec2 pos) {
    engine::RectTransform& border = hud::Rect(parent, "card", {0.5f, 0.5f}, size, pos);
    // The border takes raycasts so that a press on the card stops there instead of reaching what
    // lies behind it.
    hud::Slab(border.gameObject(), palette::kDarkPanel.border,
              palette::kDarkPanel.cornerRadius + 4.f)
        .raycastTarget = true;
    engine::RectTransform& fill = hud::Fill(border.transform(), "fill", 5.f);
    hud::Slab(fill.gameObject(), palette::kDarkPanel.fill, palette::kDarkPanel.cornerRadius)
        .raycastTarget = false;
    auto& pop = border.gameObject().AddComponent<AddScaleTo>();
    pop.from = glm::vec3(0.8f);
    pop.to = glm::vec3(1.f);
    pop.time = 0.1f;
    // Runs on unscaled time, so the card still pops in when the time scale is 0.
    pop.unscaledTime = true;
    return border;
}

engine::UiText& Title(engine::Transform& card, const std::string& text, float y, float size) {
    // The box height follows the font size: size 50 gives a box 70 high.
    engine::RectTransform& rt =
        hud::Rect(card, "title", {0.5f, 0.5f}, {860.f, size * 1.4f}, {0.f, y});
    return hud::Label(rt.transform(), text, size, true, palette::kPaper);
}

void UseCoinSprite(engine::UiText& text) {
    // Replaces the whole sprite list, leaving the coin as its only entry.
    text.spriteAsset = {hud::CoinSprite()};
}

void AdBadge(engine::UiImage& face) {
    engine::RectTransform& tag =
        hud::Rect(face.transform(), "ad", {0.f, 1.f}, {78.f, 44.f}, {18.f, -14.f}, {0.f, 1.f});
    // Lets presses through to the button face underneath.
    hud::Slab(tag.gameObject(), palette::kInk, 12.f).raycastTarget = false;
    hud::Label(tag.transform(), "AD", palette::kSmallSize, true, palette::kGold);
}

}  // namespace gameplay::screens
