// Building blocks of the battle and result screens, in the look of presentation/palette.h:
// canvases that keep the 1920 x 1080 reference box (1080 x 1920 on a tall screen) whole
// on any window, rounded slabs, labelled buttons with a lower lip, text with an ink
// shadow, and neutral placeholders for pictures that are missing.
//
// Sizes are canvas units of the reference box. Every builder returns a transient reference.
#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/render/image.h"
#include "engine/ui/ui_types.h"
#include "presentation/palette.h"

namespace engine {
class Canvas;
class GameObject;
class RectTransform;
class Transform;
class UiButton;
class UiImage;
class UiText;
class World;
}  // namespace engine

namespace gameplay::hud {

// Keeps its canvas fitted: landscape screens get the 1920 x 1080 box, portrait ones the
// 1080 x 1920 box, always whole (the canvas matches whichever side is short).
class FitCanvas final : public engine::Component {
  public:
    void Awake() override;
    void LateUpdate() override;
    // Fits `canvas` to `screen` (pixels) as described above.
    static void Fit(engine::Canvas& canvas, glm::vec2 screen);
};

// A canvas (with FitCanvas) at `sortingOrder`, a root one unless `parent` is given.
engine::Canvas& MakeCanvas(engine::World& world, const std::string& name, int sortingOrder,
                           engine::Transform* parent = nullptr);
// A UI object under `parent` anchored at `anchor` (both corners), `size`, at `pos`.
engine::RectTransform& Rect(engine::Transform& parent, const std::string& name, glm::vec2 anchor,
                            glm::vec2 size, glm::vec2 pos = {0.f, 0.f},
                            glm::vec2 pivot = {0.5f, 0.5f});
// A UI object filling `parent` inside `inset` units.
engine::RectTransform& Fill(engine::Transform& parent, const std::string& name, float inset = 0.f);
// How a slab takes the pointer and how finely its rounded picture is painted (pixels per
// canvas unit; the picture is drawn filtered, so big menu panels may use fewer).
struct SlabStyle {
    bool catchesClicks = true;
    float detail = 1.f;
};
// A plain or rounded image on `obj`. A radius of 0 draws a plain rectangle.
engine::UiImage& Slab(engine::GameObject& obj, glm::vec4 color, float radius = 0.f,
                      SlabStyle style = {});
// A text filling `parent` (not a raycast target).
engine::UiText& Label(engine::Transform& parent, const std::string& text, float size, bool bold,
                      glm::vec4 color, engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
// A bold text with an ink shadow behind it (countdown, win and lose, numbers over the
// stage); returns the front text. The shadow follows the front's text each frame.
engine::UiText& ShadowLabel(engine::Transform& parent, const std::string& text, float size,
                            glm::vec4 color, float shadowOffset = 6.f);

struct Button {
    engine::GameObject* object = nullptr;
    engine::UiButton* button = nullptr;
    engine::UiImage* face = nullptr;
    engine::UiText* label = nullptr;
};
// A rounded slab button with its lower lip, `look` colours, label in bold. The whole
// slab takes the press; `detail` is the slabs' picture detail (see SlabStyle).
Button MakeButton(engine::Transform& parent, const std::string& name, const std::string& label,
                  const palette::ButtonLook& look, glm::vec2 anchor, glm::vec2 size,
                  glm::vec2 pos = {0.f, 0.f}, float labelSize = palette::kButtonSize,
                  float detail = 1.f);
// Full-screen scrim behind a popup (catches the pointer).
engine::UiImage& Scrim(engine::Transform& parent);

// Pictures ------------------------------------------------------------------------
// White rounded rectangle of w x h pixels with corner radius r (cached per run).
engine::ImagePtr RoundedSprite(int w, int h, int r);
// White disc (cached per run).
// White arrow head pointing right (+x), for edge markers (cached per run).
engine::ImagePtr ArrowSprite();
engine::ImagePtr DiscSprite();
// The gold coin drawn inline in coin texts (cached per run).
engine::ImagePtr CoinSprite();
// `image`, or the neutral placeholder with a warning naming `what`.
engine::ImagePtr OrPlaceholder(engine::ImagePtr image, std::string_view what);
// The neutral placeholder: a grey disc with a question mark's worth of contrast.
engine::ImagePtr PlaceholderSprite();
// Character avatar: the given image, else the packaged "Characters/Icon/<name>[_2]", else
// the placeholder (warned).
engine::ImagePtr Avatar(const engine::ImagePtr& given, std::string_view characterName, bool second);

// Numbers ------------------------------------------------------------------------
// Digit groups with ',' ("#,#"): 0 gives "", 12345 gives "12,345".
std::string GroupDigits(long long amount);
// "<sprite index=0>" + GroupDigits(amount).
std::string CoinText(long long amount);

}  // namespace gameplay::hud
