// The plain inside the renderer draws as colour: it must hold only texels equal to the
// centre's, and for the HUD's shapes (rounded panels, discs) cover most of the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/uniform_rect.h"

namespace {

using engine::FindUniformRect;
using engine::Image;
using engine::UniformRect;

// A w x h picture of one colour whose alpha `shape` gives per texel centre.
Image Shape(int w, int h, const std::function<float(float, float)>& shape) {
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.assign(static_cast<size_t>(w) * h * 4, 200);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.pixels[(static_cast<size_t>(y) * w + x) * 4 + 3] = static_cast<uint8_t>(
                std::lround(std::clamp(shape(x + 0.5f, y + 0.5f), 0.f, 1.f) * 255.f));
    return img;
}

Image Rounded(int w, int h, float r) {
    return Shape(w, h, [=](float x, float y) {
        const float cx = std::clamp(x, r, w - r), cy = std::clamp(y, r, h - r);
        return r - std::hypot(x - cx, y - cy) + 0.5f;
    });
}

// Every texel of `r` equals its colour, which is opaque.
void ExpectPlain(const Image& img, const UniformRect& r) {
    ASSERT_EQ(r.rgba[3], 255);
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x)
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(img.pixels[(static_cast<size_t>(y) * img.width + x) * 4 + c], r.rgba[c])
                    << x << "," << y;
}

TEST(UniformRectTest, RoundedPanelKeepsItsCornerColumnsOut) {
    const Image panel = Rounded(240, 100, 24.f);
    const UniformRect r = FindUniformRect(panel);
    ExpectPlain(panel, r);
    EXPECT_EQ(r.x0, 24);
    EXPECT_EQ(r.x1, 216);
    EXPECT_EQ(r.y0, 0);
    EXPECT_EQ(r.y1, 100);
}

TEST(UniformRectTest, DiscGivesMostOfItsInscribedSquare) {
    const Image disc = Rounded(128, 128, 64.f);
    const UniformRect r = FindUniformRect(disc);
    ExpectPlain(disc, r);
    // The inscribed square is 90.5 texels wide; the soft rim takes a little of it.
    EXPECT_GE(r.x1 - r.x0, 86);
    EXPECT_GE(r.y1 - r.y0, 86);
}

TEST(UniformRectTest, NothingPlainAtTheCentreGivesNothing) {
    struct Case {
        const char* what;
        Image image;
    };
    Image checker = Shape(16, 16, [](float, float) { return 1.f; });
    for (int y = 0; y < 16; ++y)
        for (int x = (y % 2); x < 16; x += 2)
            checker.pixels[static_cast<size_t>(y * 16 + x) * 4] = 10;
    const Case cases[] = {
        {"ring with a hole",
         Shape(64, 64,
               [](float x, float y) { return std::hypot(x - 32.f, y - 32.f) > 10.f ? 1.f : 0.f; })},
        {"translucent", Shape(8, 8, [](float, float) { return 0.5f; })},
        {"empty", Image{}},
    };
    for (const Case& c : cases) EXPECT_TRUE(FindUniformRect(c.image).empty()) << c.what;
    // Every neighbour differs: only the centre texel itself.
    const UniformRect r = FindUniformRect(checker);
    ExpectPlain(checker, r);
    EXPECT_EQ((r.x1 - r.x0) * (r.y1 - r.y0), 1);
}

TEST(UniformRectTest, PlainPictureIsPlainToItsEdges) {
    const auto solid = Image::Solid(7, 3, {0.2f, 0.4f, 0.6f, 1.f});
    const UniformRect r = FindUniformRect(*solid);
    EXPECT_EQ(r.x0, 0);
    EXPECT_EQ(r.y0, 0);
    EXPECT_EQ(r.x1, 7);
    EXPECT_EQ(r.y1, 3);
}

}  // namespace
