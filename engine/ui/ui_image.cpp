/*
 * Turns an element's rect, sprite area and fill settings into screen quads, and reports its size
 * and state to the layout and change checks. Populate works out the texture coordinates and the
 * aspect-fitted rect, has BuildFillGeometry cut them to the filled part in local units, then
 * carries the corners to the screen. SpriteSize is the one source of pixel size for the layout
 * key, native sizing, preferred size and aspect fit. A setting that alters the quads must be in a
 * key, or a steady screen keeps showing the old ones.
 */
#include "engine/ui/ui_image.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/ui/ui_key.h"

namespace engine {

// Only the size matters to layout: swapping a sprite for another of equal size changes the draw
// key alone, so quads are refilled without a layout pass.
void UiImage::AddLayoutKey(UiKey& key) const {
    key.Add(SpriteSize());
}

void UiImage::AddDrawKey(UiKey& key) const {
    AddBaseDrawKey(key);
    key.Add(sprite.get());
    key.Add(spriteRect.has_value());
    if (spriteRect) {
        key.Add(spriteRect->x);
        key.Add(spriteRect->y);
        key.Add(spriteRect->width);
        key.Add(spriteRect->height);
    }
    key.Add(static_cast<int>(type));
    key.Add(static_cast<int>(fillMethod));
    key.Add(fillOrigin);
    key.Add(fillAmount);
    key.Add(fillClockwise);
    key.Add(preserveAspect);
}
namespace {

struct UvMap {
    UiRect rect;
    glm::vec2 uvMin, uvMax;
    glm::vec2 operator()(glm::vec2 p) const {
        // The lower bound on the size avoids dividing by zero when the rect has no width or
        // height.
        const glm::vec2 t = (p - rect.min) / glm::max(rect.size, glm::vec2(1e-6f));
        // Local y runs up while v runs down, so the bottom edge (t.y = 0) takes uvMax.y and the
        // top edge uvMin.y.
        return {uvMin.x + t.x * (uvMax.x - uvMin.x), uvMax.y - t.y * (uvMax.y - uvMin.y)};
    }
};

UiImage::LocalQuad RectQuad(glm::vec2 mn, glm::vec2 mx, const UvMap& uv) {
    UiImage::LocalQuad q;
    q.pos = {glm::vec2{mn.x, mn.y}, {mx.x, mn.y}, {mx.x, mx.y}, {mn.x, mx.y}};
    for (int i = 0; i < 4; ++i) q.uv[i] = uv(q.pos[i]);
    return q;
}

// The point where a ray from the centre at `degrees` leaves the square [-1, 1]^2.
glm::vec2 SquareEdge(float degrees) {
    const float r = glm::radians(degrees);
    const glm::vec2 d(std::cos(r), std::sin(r));
    // Scaling by the larger component puts the point on an edge: 0 degrees gives (1, 0), 45
    // degrees gives about (1, 1).
    return d / std::max(std::abs(d.x), std::abs(d.y));
}

}  // namespace

int UiImage::BuildFillGeometry(const UiRect& rect, glm::vec2 uvMin, glm::vec2 uvMax, Type type,
                               FillMethod method, int origin, float amount, bool clockwise,
                               std::array<LocalQuad, 8>& out) {
    const UvMap uv{rect, uvMin, uvMax};
    const glm::vec2 mn = rect.min, mx = rect.max();
    // A NaN would pass through std::clamp, so anything not finite, infinity included, counts as an
    // empty fill.
    amount = std::isfinite(amount) ? std::clamp(amount, 0.f, 1.f) : 0.f;
    if (type == Type::Simple || amount >= 1.f) {
        out[0] = RectQuad(mn, mx, uv);
        return 1;
    }
    if (amount <= 0.f) return 0;
    switch (method) {
        case FillMethod::Horizontal: {
            const float w = rect.size.x * amount;
            out[0] = origin == 1 ? RectQuad({mx.x - w, mn.y}, mx, uv)
                                 : RectQuad(mn, {mn.x + w, mx.y}, uv);
            return 1;
        }
        case FillMethod::Vertical: {
            const float h = rect.size.y * amount;
            out[0] = origin == 1 ? RectQuad({mn.x, mx.y - h}, mx, uv)
                                 : RectQuad(mn, {mx.x, mn.y + h}, uv);
            return 1;
        }
        case FillMethod::Radial360:
            break;
    }
    // Radial: a fan from the centre, swept in the unit square and stretched to the rect.
    static constexpr float kStart[4] = {-90.f, 0.f, 90.f, 180.f};
    const float start = kStart[std::clamp(origin, 0, 3)];
    const float dir = clockwise ? -1.f : 1.f;
    const float sweep = amount * 360.f;
    std::array<glm::vec2, 6> pts;
    int n = 0;
    pts[n++] = SquareEdge(start);
    // The square's corners lie 45, 135, 225 and 315 degrees from the start. With amount 0.5 the
    // sweep is 180, so the corners at 45 and 135 go between the two ends: 4 points, 3 quads. Just
    // under a full turn gives 6 points, which fills pts, and 5 quads.
    for (float corner = 45.f; corner < sweep; corner += 90.f)
        pts[n++] = SquareEdge(start + dir * corner);
    pts[n++] = SquareEdge(start + dir * sweep);
    const glm::vec2 c = rect.center(), half = rect.size * 0.5f;
    int count = 0;
    for (int i = 0; i + 1 < n; ++i) {
        const glm::vec2 a = c + pts[i] * half, b = c + pts[i + 1] * half;
        LocalQuad& q = out[count++];
        // Counter-clockwise triangles; the last corner repeats (a degenerate quad).
        q.pos =
            clockwise ? std::array<glm::vec2, 4>{c, b, a, a} : std::array<glm::vec2, 4>{c, a, b, b};
        for (int k = 0; k < 4; ++k) q.uv[k] = uv(q.pos[k]);
    }
    return count;
}

glm::vec2 UiImage::SpriteSize() const {
    if (!sprite) return glm::vec2(0.f);
    if (spriteRect) return {spriteRect->width, spriteRect->height};
    return {sprite->width, sprite->height};
}

void UiImage::SetNativeSize() {
    if (!sprite) return;
    rectTransform().SetSizeDelta(SpriteSize());
}

float UiImage::preferredSize(int axis) const {
    return SpriteSize()[axis];
}

void UiImage::Populate(const UiDrawContext& ctx) {
    const glm::vec4 colour = FinalColor(ctx.alpha);
    if (colour.a <= 0.f) return;
    UiRect rect = ctx.frame.localRect();
    glm::vec2 uvMin(0.f), uvMax(1.f);
    if (sprite && spriteRect && sprite->width > 0 && sprite->height > 0) {
        const glm::vec2 size(sprite->width, sprite->height);
        uvMin = glm::vec2(spriteRect->x, spriteRect->y) / size;
        uvMax =
            glm::vec2(spriteRect->x + spriteRect->width, spriteRect->y + spriteRect->height) / size;
    }
    if (preserveAspect && sprite) {
        const glm::vec2 s = SpriteSize();
        if (s.x > 0.f && s.y > 0.f && rect.size.x > 0.f && rect.size.y > 0.f) {
            const float aspect = s.x / s.y;
            glm::vec2 fit = rect.size;
            // A 200 x 100 rect with a square sprite has ratio 2 > 1, so the width shrinks to 100
            // and min then moves right by 50 to centre the picture.
            if (rect.size.x / rect.size.y > aspect)
                fit.x = rect.size.y * aspect;
            else
                fit.y = rect.size.x / aspect;
            rect.min += (rect.size - fit) * 0.5f;
            rect.size = fit;
        }
    }
    std::array<LocalQuad, 8> quads;
    const int n = BuildFillGeometry(rect, uvMin, uvMax, type, fillMethod, fillOrigin, fillAmount,
                                    fillClockwise, quads);
    for (int i = 0; i < n; ++i) {
        Quad2D q;
        for (int k = 0; k < 4; ++k) {
            q.corners[k] = ctx.frame.ToScreen(quads[i].pos[k]);
            q.uvs[k] = quads[i].uv[k];
        }
        q.colour = colour;
        q.texture = sprite.get();
        ctx.out.Add(q);
    }
}

}  // namespace engine
