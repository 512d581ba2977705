/*
 * Builds HUD widgets by creating a UI object, setting its rect and only then adding the component
 * that draws it. That order matters because Slab reads the finished rect to choose the pixel size
 * of its rounded picture. The pictures are painted in code, pixel by pixel, and kept in a per-run
 * cache, so equal requests share one image. The shapes that get tinted are painted white, and the
 * image component's colour does the rest. Missing pictures go through OrPlaceholder, so callers
 * get something to draw. FitCanvas keeps adjusting the canvas scaling after the widgets are built.
 */
#include "battle/hud_kit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/per_run.h"
#include "engine/core/world.h"
#include "engine/storage/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"

namespace gameplay::hud {
namespace {

constexpr glm::vec2 kLandscape{1920.f, 1080.f};
constexpr glm::vec2 kPortrait{1080.f, 1920.f};

// Rounded pictures are keyed by width, height and clamped radius, avatars by resource path.
// Callers hold the same image objects as the cache, so repainting one would change it for all its
// users.
struct Sprites {
    std::map<std::tuple<int, int, int>, engine::ImagePtr> rounded;
    engine::ImagePtr disc, coin, placeholder, arrow;
    std::map<std::string, engine::ImagePtr> avatars;
};
Sprites& Cache() {
    return engine::PerRun<Sprites>::Get();
}

// Coverage of a rounded rectangle at pixel centre (x, y): 1 inside, 0 outside, a one-pixel
// ramp on the edge.
float RoundedCoverage(float x, float y, float w, float h, float r) {
    // The pixel is pulled to the nearest point at least r away from each side, so d stays 0 in the
    // middle and grows only inside the corners. r must not exceed half of w or h, or clamp would
    // get crossed limits. With w = h = 100 and r = 8, centre (0.5, 0.5) lies 10.6 from (8, 8), and
    // 8 - 10.6 + 0.5 is negative, so the pixel is clear.
    const float cx = std::clamp(x, r, w - r);
    const float cy = std::clamp(y, r, h - r);
    const float d = std::hypot(x - cx, y - cy);
    return std::clamp(r - d + 0.5f, 0.f, 1.f);
}

engine::ImagePtr Blank(int w, int h) {
    auto img = std::make_shared<engine::Image>();
    img->width = w;
    img->height = h;
    // Drawn near their own size: no mip chain to build on the GPU (costly on software GL).
    img->mipmaps = false;
    // Starts as opaque white, so the painters only have to carve alpha or overwrite colour.
    img->pixels.assign(static_cast<size_t>(w) * h * 4, 255);
    return img;
}

void SetAlpha(engine::Image& img, int x, int y, float a) {
    img.pixels[(static_cast<size_t>(y) * img.width + x) * 4 + 3] =
        static_cast<uint8_t>(std::lround(std::clamp(a, 0.f, 1.f) * 255.f));
}

// The components must already lie in 0..1, since nothing clamps them here as SetAlpha does. Alpha
// is left alone, so the two setters can run in either order.
void SetRgb(engine::Image& img, int x, int y, glm::vec4 c) {
    uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
    p[0] = static_cast<uint8_t>(std::lround(c.r * 255.f));
    p[1] = static_cast<uint8_t>(std::lround(c.g * 255.f));
    p[2] = static_cast<uint8_t>(std::lround(c.b * 255.f));
}

// Keeps a shadow text showing what its front text shows.
class ShadowFollow final : public engine::Component {
  public:
    engine::Handle<engine::UiText> front;
    engine::Handle<engine::UiText> shadow;
    // Of the colour only the alpha is followed: a front text faded to 0.5 leaves its shadow ink
    // coloured at half the ink's own alpha. If either text is gone the other is left as it is.
    void LateUpdate() override {
        engine::UiText* f = front.Get();
        engine::UiText* s = shadow.Get();
        if (!f || !s) return;
        if (s->text != f->text) s->text = f->text;
        s->fontSize = f->fontSize;
        s->color.a = f->color.a * palette::kInk.a;
    }
};

}  // namespace

// Canvases ------------------------------------------------------------------------------

void FitCanvas::Fit(engine::Canvas& canvas, glm::vec2 screen) {
    // A screen without area keeps the previous fit and avoids dividing by zero below. A square
    // screen counts as landscape. For example 1920 x 1200 has ratio 1.6, below 1.78, so width is
    // matched and the extra height is spare; 2400 x 1080 has 2.22, so height is matched.
    if (screen.x <= 0.f || screen.y <= 0.f) return;
    const glm::vec2 ref = screen.x >= screen.y ? kLandscape : kPortrait;
    canvas.referenceResolution = ref;
    // Match the short side: the whole reference box stays on screen.
    canvas.matchWidthOrHeight = screen.x / screen.y < ref.x / ref.y ? 0.f : 1.f;
}

void FitCanvas::Awake() {
    if (engine::Canvas* c = gameObject().GetComponent<engine::Canvas>())
        Fit(*c, engine::UiScreenSize());
}

// Repeated each frame, so a resized or turned window gets the right box without any event.
void FitCanvas::LateUpdate() {
    if (engine::Canvas* c = gameObject().GetComponent<engine::Canvas>())
        Fit(*c, engine::UiScreenSize());
}

engine::Canvas& MakeCanvas(engine::World& world, const std::string& name, int sortingOrder,
                           engine::Transform* parent) {
    engine::GameObject& obj = engine::CreateUiObject(world, name, parent);
    auto& canvas = obj.AddComponent<engine::Canvas>();
    canvas.sortingOrder = sortingOrder;
    // Added after the canvas because FitCanvas looks for one on its own object.
    obj.AddComponent<FitCanvas>();
    return canvas;
}

engine::RectTransform& Rect(engine::Transform& parent, const std::string& name, glm::vec2 anchor,
                            glm::vec2 size, glm::vec2 pos, glm::vec2 pivot) {
    engine::GameObject& obj = engine::CreateUiObject(parent.gameObject().world(), name, &parent);
    auto& rt = *obj.GetComponent<engine::RectTransform>();
    // With both anchors on one point the size delta is the plain size, whatever the parent
    // measures.
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot(pivot);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    return rt;
}

engine::RectTransform& Fill(engine::Transform& parent, const std::string& name, float inset) {
    engine::GameObject& obj = engine::CreateUiObject(parent.gameObject().world(), name, &parent);
    auto& rt = *obj.GetComponent<engine::RectTransform>();
    rt.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    // The anchors stretch to the parent's corners, so the delta is what is taken off: inset 7 in a
    // 96 x 96 parent leaves 82 x 82.
    rt.SetSizeDelta({-2.f * inset, -2.f * inset});
    rt.SetAnchoredPosition({0.f, 0.f});
    return rt;
}

engine::UiImage& Slab(engine::GameObject& obj, glm::vec4 color, float radius, SlabStyle style) {
    auto& img = obj.AddComponent<engine::UiImage>();
    img.color = color;
    img.raycastTarget = style.catchesClicks;
    if (radius > 0.f) {
        // The size is read once, here, so a rect resized later keeps the picture painted for its
        // old size. With detail 0.5, a 300 x 120 slab of radius 28 gets a 150 x 60 picture of
        // radius 14. The lower limit of 1 keeps a tiny slab from asking for an empty image.
        const glm::vec2 size = obj.GetComponent<engine::RectTransform>()->rect().size;
        const auto px = [&](float units, int least) {
            return std::max(least, static_cast<int>(std::lround(units * style.detail)));
        };
        img.sprite = RoundedSprite(px(size.x, 1), px(size.y, 1), px(radius, 1));
    }
    return img;
}

engine::UiText& Label(engine::Transform& parent, const std::string& text, float size, bool bold,
                      glm::vec4 color, engine::TextAnchor align) {
    engine::RectTransform& rt = Fill(parent, "text");
    auto& t = rt.gameObject().AddComponent<engine::UiText>();
    t.text = text;
    t.fontSize = size;
    t.bold = bold;
    t.color = color;
    t.alignment = align;
    t.raycastTarget = false;
    t.horizontalOverflow = engine::UiText::HorizontalOverflow::Overflow;
    return t;
}

engine::UiText& ShadowLabel(engine::Transform& parent, const std::string& text, float size,
                            glm::vec4 color, float shadowOffset) {
    engine::UiText& shadow = Label(parent, text, size, true, palette::kInk);
    // The shadow is made first, as the earlier sibling, which puts it behind the front text. A
    // positive offset moves it right and down.
    shadow.gameObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition(
        {shadowOffset, -shadowOffset});
    engine::UiText& front = Label(parent, text, size, true, color);
    auto& follow = front.gameObject().AddComponent<ShadowFollow>();
    follow.front = &front;
    follow.shadow = &shadow;
    return front;
}

Button MakeButton(engine::Transform& parent, const std::string& name, const std::string& label,
                  const palette::ButtonLook& look, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos,
                  float labelSize, float detail) {
    // Low buttons get smaller corners: a height of 60 gives 18, while 100 would give 30 and is
    // held at 28.
    const float radius = std::min(28.f, size.y * 0.3f);
    engine::RectTransform& root = Rect(parent, name, anchor, size, pos);
    // The lip: the edge colour showing below the face by a tenth of the height.
    Slab(root.gameObject(), look.edge, radius, {.catchesClicks = true, .detail = detail});
    // The face hangs from the top edge, so the uncovered tenth is at the bottom: 10 units on a
    // button 100 high. It and the label ignore the pointer, leaving the press to the root slab.
    engine::RectTransform& faceRt = Rect(root.transform(), "face", {0.5f, 1.f},
                                         {size.x, size.y * 0.9f}, {0.f, 0.f}, {0.5f, 1.f});
    engine::UiImage& face =
        Slab(faceRt.gameObject(), look.face, radius, {.catchesClicks = false, .detail = detail});
    engine::UiText& text = Label(faceRt.transform(), label, labelSize, true, look.text);
    auto& button = root.gameObject().AddComponent<engine::UiButton>();
    return {&root.gameObject(), &button, &face, &text};
}

engine::UiImage& Scrim(engine::Transform& parent) {
    engine::RectTransform& rt = Fill(parent, "scrim");
    // Reaches well past the box, so the wider or taller screens are covered too.
    rt.SetSizeDelta({4000.f, 4000.f});
    auto& img = rt.gameObject().AddComponent<engine::UiImage>();
    img.color = palette::kScrim;
    return img;
}

// Pictures --------------------------------------------------------------------------------

engine::ImagePtr RoundedSprite(int w, int h, int r) {
    // Clamping before the lookup keeps RoundedCoverage's limits in order and lets oversized radii
    // share one entry: 10 x 10 with radius 20 is the same picture as with radius 5.
    r = std::clamp(r, 0, std::min(w, h) / 2);
    auto& slot = Cache().rounded[{w, h, r}];
    if (slot) return slot;
    slot = Blank(w, h);
    // Only the four r x r corners are not solid: big panels stay cheap to make.
    const auto corner = [&](int x0, int y0) {
        // The half pixel added to x and y samples at the pixel's centre, which keeps the four
        // corners mirror images of each other.
        for (int y = y0; y < y0 + r; ++y)
            for (int x = x0; x < x0 + r; ++x)
                SetAlpha(*slot, x, y,
                         RoundedCoverage(x + 0.5f, y + 0.5f, static_cast<float>(w),
                                         static_cast<float>(h), static_cast<float>(r)));
    };
    if (r > 0) {
        corner(0, 0);
        corner(w - r, 0);
        corner(0, h - r);
        corner(w - r, h - r);
    }
    return slot;
}

engine::ImagePtr DiscSprite() {
    auto& slot = Cache().disc;
    // With a radius of half the side the four corner squares cover the whole picture, leaving a
    // circle. The image is also the cached 128 x 128 rounded entry.
    if (!slot) slot = RoundedSprite(128, 128, 64);
    return slot;
}

engine::ImagePtr ArrowSprite() {
    auto& slot = Cache().arrow;
    if (slot) return slot;
    constexpr int n = 64;
    slot = Blank(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // A triangle from the left edge's ends to the right-hand tip, edges softened.
            const float px = x + 0.5f, py = std::abs(y + 0.5f - n / 2.f);
            // Half the triangle's height at this column, shrinking from 31.75 at the left to 0.25
            // at the tip. The second factor below blanks the first six columns and half fades the
            // seventh, which gives the back edge its soft ramp.
            const float halfHeight = (n - px) * 0.5f;
            SetAlpha(*slot, x, y,
                     std::clamp(halfHeight - py + 0.5f, 0.f, 1.f) * std::clamp(px - 6.f, 0.f, 1.f));
        }
    return slot;
}

engine::ImagePtr CoinSprite() {
    auto& slot = Cache().coin;
    if (slot) return slot;
    constexpr int n = 64;
    slot = Blank(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float d = std::hypot(x + 0.5f - n / 2.f, y + 0.5f - n / 2.f);
            SetAlpha(*slot, x, y, std::clamp(n / 2.f - 1.f - d + 0.5f, 0.f, 1.f));
            // The rim is the ring beyond 25 pixels from the centre, and the mark an upright bar of
            // 10 x 30 pixels. The bar's corners reach only about 15 from the centre, so the two
            // never meet.
            const bool rim = d > n / 2.f - 7.f;
            const bool mark =
                std::abs(x + 0.5f - n / 2.f) < 5.f && std::abs(y + 0.5f - n / 2.f) < 15.f;
            SetRgb(*slot, x, y,
                   rim    ? palette::Rgb(0xC2871B)
                   : mark ? palette::Rgb(0xFFE08A)
                          : palette::kGold);
        }
    return slot;
}

engine::ImagePtr PlaceholderSprite() {
    auto& slot = Cache().placeholder;
    if (slot) return slot;
    constexpr int n = 96;
    slot = Blank(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float d = std::hypot(x + 0.5f - n / 2.f, y + 0.5f - n / 2.f);
            SetAlpha(*slot, x, y, std::clamp(n / 2.f - 1.f - d + 0.5f, 0.f, 1.f));
            // A lighter ring inside a muted disc: plainly "no picture", never a hole.
            const bool ring = d > n * 0.28f && d < n * 0.36f;
            // The ring runs from about 26.9 to 34.6 pixels from the centre, well inside the disc's
            // radius of 47.
            SetRgb(*slot, x, y, ring ? palette::Rgb(0xC4C8D4) : palette::kMuted);
        }
    return slot;
}

engine::ImagePtr OrPlaceholder(engine::ImagePtr image, std::string_view what) {
    // An image object without width or height counts as missing, just like a null one.
    if (image && image->width > 0 && image->height > 0) return image;
    engine::log::Warning("[ui] no picture for " + std::string(what) + "; showing a placeholder");
    return PlaceholderSprite();
}

engine::ImagePtr Avatar(const engine::ImagePtr& given, std::string_view characterName,
                        bool second) {
    if (given && given->width > 0) return given;
    std::string file;
    for (char c : characterName)
        file += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string path = "Characters/Icon/" + file + (second ? "_2" : "");
    // The placeholder is stored under the path too, so a missing avatar is looked up and warned
    // about once per run. An empty name skips the load and goes straight to the placeholder.
    auto& slot = Cache().avatars[path];
    if (!slot) {
        slot = file.empty() ? nullptr : engine::resources::LoadImage(path);
        slot = OrPlaceholder(slot, "avatar '" + path + "'");
    }
    return slot;
}

// Numbers ---------------------------------------------------------------------------------

std::string GroupDigits(long long amount) {
    if (amount == 0) return "";
    const bool negative = amount < 0;
    std::string digits = std::to_string(negative ? -amount : amount);
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes in where the digits still to come are a multiple of three: for 12345 that
        // is before index 2. The sign is added last, so it never counts as a digit and -1234 gives
        // "-1,234".
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[static_cast<size_t>(i)];
    }
    return negative ? "-" + out : out;
}

std::string CoinText(long long amount) {
    // An amount of 0 leaves the coin alone, without a number.
    return "<sprite index=0>" + GroupDigits(amount);
}

}  // namespace gameplay::hud
