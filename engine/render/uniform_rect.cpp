/*
 * Grows a rectangle outward from the centre texel, trying each side in turn, until all four have
 * met a differing texel or the image edge.
 */
#include "engine/render/uniform_rect.h"

#include <cstring>

namespace engine {

UniformRect FindUniformRect(const Image& image) {
    const int w = image.width, h = image.height;
    // Widened to size_t before multiplying, so a large image cannot overflow int.
    if (w <= 0 || h <= 0 || image.pixels.size() < static_cast<size_t>(w) * h * 4) return {};
    const auto at = [&](int x, int y) {
        return &image.pixels[(static_cast<size_t>(y) * w + x) * 4];
    };
    UniformRect r;
    const int cx = w / 2, cy = h / 2;
    std::memcpy(r.rgba.data(), at(cx, cy), 4);
    if (r.rgba[3] != 255) return {};
    const auto same = [&](int x, int y) { return std::memcmp(at(x, y), r.rgba.data(), 4) == 0; };
    const auto row = [&](int y) {
        for (int x = r.x0; x < r.x1; ++x)
            if (!same(x, y)) return false;
        return true;
    };
    const auto column = [&](int x) {
        for (int y = r.y0; y < r.y1; ++y)
            if (!same(x, y)) return false;
        return true;
    };
    r.x0 = cx, r.x1 = cx + 1, r.y0 = cy, r.y1 = cy + 1;
    // Each side stops for good at its first mismatch; the others keep going.
    bool left = true, right = true, top = true, bottom = true;
    // Each test spans the rectangle as grown so far, so corners are checked too. In a 5 x 5 image
    // of one opaque colour, x runs [2, 3), [1, 4), [0, 5), and the third pass stops every side.
    while (left || right || top || bottom) {
        if (left && (left = r.x0 > 0 && column(r.x0 - 1))) --r.x0;
        if (right && (right = r.x1 < w && column(r.x1))) ++r.x1;
        if (top && (top = r.y0 > 0 && row(r.y0 - 1))) --r.y0;
        if (bottom && (bottom = r.y1 < h && row(r.y1))) ++r.y1;
    }
    return r;
}

}  // namespace engine
