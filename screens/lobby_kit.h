// The lobby screens' layer over the battle screens' kit (battle/hud_kit.h): their canvas
// sort orders, a placement that switches between wide and tall screens, menu slabs that
// take no clicks, wrapping labels, bordered panels and a few menu pictures.
//
// Every lobby screen is laid out for the square 1080 x 1080 middle of the reference box
// (or edge bars that stretch), so it fits 16:9, 4:3 and a tall phone alike.
#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "battle/hud_kit.h"
#include "engine/core/component.h"
#include "engine/render/image.h"
#include "engine/ui/ui_types.h"
#include "presentation/palette.h"

namespace gameplay::lobbyui {

// Sort orders of the lobby's canvases (the settings panel rises to 10 while open).
inline constexpr int kLobbyOrder = 0;
inline constexpr int kScreenOrder = 5;
inline constexpr int kPopupOrder = 12;
inline constexpr int kGuideOrder = 15;
inline constexpr int kDebugOrder = 40;

// The battle screens' canvas fit: the 1920 x 1080 box (1080 x 1920 on a tall screen) whole.
using FitCanvas = hud::FitCanvas;

// Places its RectTransform one way on a wide screen and another on a tall one.
class AspectPlacement final : public engine::Component {
  public:
    struct Place {
        glm::vec2 anchor{0.5f};
        glm::vec2 pivot{0.5f};
        glm::vec2 pos{0.f};
        glm::vec2 size{0.f};  // 0: keep the size
    };
    Place wide, tall;
    void Start() override { Apply(true); }
    void LateUpdate() override { Apply(false); }

  private:
    void Apply(bool force);
    int shown_ = -1;  // 0 wide, 1 tall
};

// The battle screens' builders; the lobby's slabs and labels differ as follows.
using hud::Fill;
using hud::MakeCanvas;
using hud::Rect;
using hud::Scrim;  // full-screen, catches the pointer

// Menu slabs take no clicks unless asked, and their rounded pictures are painted at half
// detail (the big panels stay light).
inline constexpr hud::SlabStyle kSlabStyle{.catchesClicks = false, .detail = 0.5f};
// A plain (radius 0) or rounded image on `obj`; not a raycast target.
engine::UiImage& Slab(engine::GameObject& obj, glm::vec4 color, float radius = 0.f);
// A text filling `parent` that wraps at its width (not a raycast target).
engine::UiText& Label(engine::Transform& parent, const std::string& text, float size, bool bold,
                      glm::vec4 color, engine::TextAnchor align = engine::TextAnchor::MiddleCenter);

using Button = hud::Button;
// The battle screens' button (the whole slab takes the press) in menu detail, its face
// tinting while pressed.
Button MakeButton(engine::Transform& parent, const std::string& name, const std::string& label,
                  const palette::ButtonLook& look, glm::vec2 anchor, glm::vec2 size,
                  glm::vec2 pos = {0.f, 0.f}, float labelSize = palette::kButtonSize);
// Recolours a button made by MakeButton (face, lip and label).
void SetLook(const Button& b, const palette::ButtonLook& look);
// A rounded panel with its border, `size`, centred at `pos` in `parent`.
engine::RectTransform& Panel(engine::Transform& parent, const std::string& name, glm::vec2 size,
                             const palette::PanelLook& look, glm::vec2 pos = {0.f, 0.f});

// Pictures (cached per run) ------------------------------------------------------------
// The battle screens' own: rounded rectangle, disc and coin.
using hud::CoinSprite;
using hud::DiscSprite;
using hud::RoundedSprite;
// A five-pointed white star.
engine::ImagePtr StarSprite();
// A pointing hand's arrow: a white triangle pointing down.
engine::ImagePtr ArrowSprite();
// A switch: a pill with its knob right on green (on) or left on grey (off).
engine::ImagePtr SwitchSprite(bool on);
// The stats screen's pictures: a white sword (attack) and a white shield (defense).
engine::ImagePtr SwordSprite();
engine::ImagePtr ShieldSprite();
// A packaged picture, loaded once per run and kept ("Skills/Icon/skill_1001").
engine::ImagePtr Picture(const std::string& path);

// Numbers ------------------------------------------------------------------------------
// Digit groups with ',' (the "#,#" format): 0 gives "", 12345 gives "12,345".
using hud::GroupDigits;

}  // namespace gameplay::lobbyui
