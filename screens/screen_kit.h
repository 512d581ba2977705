// Shared pieces of the result and ladder screens: the popup card, its title, the coin
// inline sprite and the small "AD" badge on advert buttons. Built on battle/hud_kit.h.
#pragma once
#include <glm/vec2.hpp>
#include <string>

#include "battle/hud_kit.h"

namespace engine {
class RectTransform;
class Transform;
class UiImage;
class UiText;
}  // namespace engine

namespace gameplay::screens {

inline constexpr int kPopupOrder = 30;      // result popups over the battle screens
inline constexpr int kOverPopupOrder = 35;  // the league reward over the ranking screen
inline constexpr int kOfferOrder = 25;      // the in-battle offer
inline constexpr int kWaitingOrder = 28;    // the waiting cards, under any result popup

// A dark rounded card of `size` centred in `parent` that pops in (real time).
engine::RectTransform& PanelCard(engine::Transform& parent, glm::vec2 size,
                                 glm::vec2 pos = {0.f, 0.f});
// A bold paper title centred at `y` (from the card's centre).
engine::UiText& Title(engine::Transform& card, const std::string& text, float y,
                      float size = palette::kTitleSize);
// Gives `text` the coin picture as inline sprite 0.
void UseCoinSprite(engine::UiText& text);
// An "AD" tag in the top-left corner of an advert button's face.
void AdBadge(engine::UiImage& face);

}  // namespace gameplay::screens
