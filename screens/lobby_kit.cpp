/*
 * Supplies the lobby screens with layout helpers and small pictures painted in code. The layout
 * functions wrap the battle kit and change its defaults, while AspectPlacement moves a rectangle
 * when the screen turns between wide and tall. The sprite functions share one pattern: look in the
 * per-run cache, and on first use let Paint evaluate a shape for each pixel. Those shapes are
 * mostly signed distances, negative inside, which Coverage turns into soft-edged alpha.
 */
#include "screens/lobby_kit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/per_run.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/storage/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace gameplay::lobbyui {
namespace {

// One slot for each painted picture plus a map of loaded ones by path. An empty slot means not
// painted yet.
struct Pictures {
    std::map<std::string, engine::ImagePtr, std::less<>> packaged;
    engine::ImagePtr star, arrow, switchOn, switchOff, sword, shield;
};
Pictures& Cache() {
    return engine::PerRun<Pictures>::Get();
}

// Paints a w x h image from a coverage function of the pixel centre (x right, y down).
template <class Coverage>
engine::ImagePtr Paint(int w, int h, glm::vec4 rgb, Coverage cover) {
    // Pixels are stored row by row from the top, four bytes each in the order r, g, b, a. The
    // shape is sampled at pixel centres, so the first pixel is asked about (0.5, 0.5).
    auto img = std::make_shared<engine::Image>();
    img->width = w;
    img->height = h;
    // Drawn near their own size: no mip chain to build on the GPU (costly on software GL).
    img->mipmaps = false;
    img->pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const glm::vec4 c = cover(x + 0.5f, y + 0.5f, rgb);
            uint8_t* p = &img->pixels[(static_cast<size_t>(y) * static_cast<size_t>(w) +
                                       static_cast<size_t>(x)) *
                                      4];
            // Clamping first keeps out-of-range colours from wrapping in a byte; rounding then
            // maps 0.5 to 128.
            for (int k = 0; k < 4; ++k)
                p[k] = static_cast<uint8_t>(std::lround(std::clamp(c[k], 0.f, 1.f) * 255.f));
        }
    return img;
}

// Spreads the edge over one pixel: a distance of -0.5 or less gives 1, the edge itself 0.5, and
// 0.5 or more gives 0.
float Coverage(float signedDistance) {
    return std::clamp(0.5f - signedDistance, 0.f, 1.f);
}

// Distance to the segment a-b, minus half its width.
float SegmentDistance(float x, float y, glm::vec2 a, glm::vec2 b, float w) {
    // Projects the point on the line and clamps t to the segment, which rounds the ends. The
    // points a and b must differ, or the division is by zero.
    const glm::vec2 p(x, y), ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.f, 1.f);
    return glm::length(p - (a + ab * t)) - w * 0.5f;
}

// Takes x and y relative to the box centre, with half sizes hw and hh, neither smaller than r. For
// the switch track (78, 38, radius 38), the point (78, 0) gives qx = 38 and qy = 0, so 38 + 0 - 38
// = 0, exactly on the edge.
float RoundedBoxDistance(float x, float y, float hw, float hh, float r) {
    const float qx = std::abs(x) - (hw - r);
    const float qy = std::abs(y) - (hh - r);
    const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

}  // namespace

// Canvas ---------------------------------------------------------------------------------

void AspectPlacement::Apply(bool force) {
    // Without an input object the screen counts as 1920 x 1080, thus wide. A square screen is wide
    // too.
    const engine::Input* in = engine::Input::Current();
    const glm::vec2 screen = in ? in->screenSize() : glm::vec2(1920.f, 1080.f);
    const int tallNow = screen.y > screen.x ? 1 : 0;
    // Stops the per-frame call unless the orientation changed, so changes made to the rectangle
    // elsewhere last until the next turn.
    if (!force && tallNow == shown_) return;
    shown_ = tallNow;
    auto* r = gameObject().GetComponent<engine::RectTransform>();
    if (!r) return;
    const Place& p = tallNow ? tall : wide;
    // Both anchors are the same point, so the size delta below is the actual size.
    r->SetAnchors(p.anchor, p.anchor);
    r->SetPivot(p.pivot);
    r->SetAnchoredPosition(p.pos);
    // A place without a size keeps the current one, even if the other place set it. If one place
    // has a size, give the other one too.
    if (p.size.x > 0.f && p.size.y > 0.f) r->SetSizeDelta(p.size);
}

// Layout ---------------------------------------------------------------------------------

engine::UiImage& Slab(engine::GameObject& obj, glm::vec4 color, float radius) {
    return hud::Slab(obj, color, radius, kSlabStyle);
}

engine::UiText& Label(engine::Transform& parent, const std::string& text, float size, bool bold,
                      glm::vec4 color, engine::TextAnchor align) {
    engine::UiText& t = hud::Label(parent, text, size, bold, color, align);
    // Set after the battle kit's label is made, to replace its overflow setting.
    t.horizontalOverflow = engine::UiText::HorizontalOverflow::Wrap;
    return t;
}

Button MakeButton(engine::Transform& parent, const std::string& name, const std::string& label,
                  const palette::ButtonLook& look, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos,
                  float labelSize) {
    Button b =
        hud::MakeButton(parent, name, label, look, anchor, size, pos, labelSize, kSlabStyle.detail);
    b.button->targetGraphic = b.face;
    return b;
}

// The lip is the image on the button object itself, and the face is a separate one above it.
// Missing parts are skipped.
void SetLook(const Button& b, const palette::ButtonLook& look) {
    if (b.face) b.face->color = look.face;
    if (b.label) b.label->color = look.text;
    if (b.object)
        if (auto* lip = b.object->GetComponent<engine::UiImage>()) lip->color = look.edge;
}

// The fill is inset by 6 and the border's radius is larger by 6, so the two corners share a centre
// and the rim keeps an even width. A corner radius of 20 gives a border radius of 26.
engine::RectTransform& Panel(engine::Transform& parent, const std::string& name, glm::vec2 size,
                             const palette::PanelLook& look, glm::vec2 pos) {
    auto& border = Rect(parent, name, {0.5f, 0.5f}, size, pos);
    auto& b = Slab(border.gameObject(), look.border, look.cornerRadius + 6.f);
    b.raycastTarget = true;  // presses on the card stay on the card
    auto& fill = Fill(border.transform(), "fill", 6.f);
    Slab(fill.gameObject(), look.fill, look.cornerRadius);
    return border;
}

// Pictures -------------------------------------------------------------------------------

engine::ImagePtr StarSprite() {
    auto& slot = Cache().star;
    if (!slot)
        slot = Paint(96, 96, glm::vec4(1.f), [](float x, float y, glm::vec4 c) {
            // Inside test of a five-pointed star by angle: radius between 20 and 46 px.
            const float dx = x - 48.f, dy = y - 50.f;
            // The quarter turn puts angle 0 straight up, so one point of the star faces the top.
            const float a = std::atan2(dy, dx) + 3.14159265f / 2.f;
            const float sector = 2.f * 3.14159265f / 5.f;
            // Adding ten sectors makes the angle positive before fmod, which would otherwise
            // return a negative remainder. Straight up gives t = 0, then 1 after folding, so the
            // edge is at 46; 36 degrees on, t is 0.5, folds to 0 and the edge is at 20.
            float t = std::fmod(a + 10.f * sector, sector) / sector;  // 0..1 within a point
            t = std::abs(t - 0.5f) * 2.f;                             // 1 at a tip, 0 between
            const float edge = 20.f + 26.f * t;
            c.a = Coverage(std::hypot(dx, dy) - edge);
            return c;
        });
    return slot;
}

engine::ImagePtr ArrowSprite() {
    auto& slot = Cache().arrow;
    if (!slot)
        slot = Paint(96, 96, glm::vec4(1.f), [](float x, float y, glm::vec4 c) {
            // A downward triangle: top edge y = 14, tip at (48, 84).
            const float half = (84.f - y) * (34.f / 70.f);
            // The largest of the three distances keeps only what lies inside all the sides. The
            // half width shrinks from 34 at y = 14 to 17 at y = 49 and 0 at the tip.
            const float d = std::max({14.f - y, y - 84.f, std::abs(x - 48.f) - half});
            c.a = Coverage(d);
            return c;
        });
    return slot;
}

engine::ImagePtr SwitchSprite(bool on) {
    auto& slot = on ? Cache().switchOn : Cache().switchOff;
    if (!slot)
        slot = Paint(160, 80, on ? palette::kPositive : palette::kMuted,
                     [on](float x, float y, glm::vec4 track) {
                         glm::vec4 c = track;
                         // Half sizes of 78 and 38 leave a 2 pixel margin in the 160 x 80 image,
                         // room for the soft edge.
                         c.a = Coverage(RoundedBoxDistance(x - 80.f, y - 40.f, 78.f, 38.f, 38.f));
                         const float kx = on ? 120.f : 40.f;
                         const float knob = std::hypot(x - kx, y - 40.f) - 30.f;
                         // Blends colour and alpha together, so the knob covers the track and its
                         // rim fades into it.
                         return glm::mix(c, palette::kPaper, Coverage(knob));
                     });
    return slot;
}

engine::ImagePtr SwordSprite() {
    auto& slot = Cache().sword;
    if (!slot)
        slot = Paint(128, 128, glm::vec4(1.f), [](float x, float y, glm::vec4 c) {
            const float blade = SegmentDistance(x, y, {44.f, 84.f}, {106.f, 22.f}, 20.f);
            const float guard = SegmentDistance(x, y, {26.f, 66.f}, {62.f, 102.f}, 14.f);
            const float grip = SegmentDistance(x, y, {40.f, 88.f}, {20.f, 108.f}, 14.f);
            // The smallest distance joins the three strokes into one shape. The guard crosses the
            // blade at a right angle, with its middle on the blade's lower end at (44, 84).
            c.a = Coverage(std::min({blade, guard, grip}));
            return c;
        });
    return slot;
}

engine::ImagePtr ShieldSprite() {
    auto& slot = Cache().shield;
    if (!slot)
        slot = Paint(128, 128, glm::vec4(1.f), [](float x, float y, glm::vec4 c) {
            // A heater shield: straight sides down to y 62, then curving to a point at 116.
            const float below = std::max(y - 62.f, 0.f) / 54.f;
            // At y = 62 the half width is 44, at y = 89 about 30.5 and at y = 116 it is 0.
            const float half = 44.f * (1.f - std::pow(below, 1.7f));
            const float side = std::abs(x - 64.f) - half;
            const float top = 18.f - y;
            const float d = std::max({side, top, y - 116.f});
            c.a = Coverage(d);
            return c;
        });
    return slot;
}

engine::ImagePtr Picture(const std::string& path) {
    auto& packaged = Cache().packaged;
    if (auto it = packaged.find(path); it != packaged.end()) return it->second;
    engine::ImagePtr img = engine::resources::LoadImage(path);
    // Stores whatever the load returned, an empty result included, so a path is not tried again
    // during the run.
    packaged.emplace(path, img);
    return img;
}

}  // namespace gameplay::lobbyui
