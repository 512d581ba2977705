// The kit's rounded pictures: solid inside and along the straight edges, see-through at
// the outer corners, the same in all four corners, whatever the size and radius.
#include <gtest/gtest.h>

#include "battle/hud_kit.h"
#include "tests/support/headless.h"

namespace {

class HudKitTest : public testsupport::HeadlessTest {};

// Reads the fourth byte of a four-byte pixel, rows stored one after another. In a 64-wide picture
// (1, 2) is at (2 * 64 + 1) * 4 + 3 = 519.
int Alpha(const engine::Image& img, int x, int y) {
    return img.pixels[(static_cast<size_t>(y) * img.width + x) * 4 + 3];
}

TEST_F(HudKitTest, RoundedPicturesAreSolidWithFourMatchingCorners) {
    struct Case {
        int w, h, r;
    };
    for (const Case c : {Case{64, 40, 12}, Case{7, 9, 3}, Case{30, 30, 15}, Case{50, 20, 40},
                         Case{16, 16, 0}, Case{200, 120, 1}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " r" + std::to_string(c.r));
        const engine::ImagePtr img = gameplay::hud::RoundedSprite(c.w, c.h, c.r);
        ASSERT_EQ(img->width, c.w);
        ASSERT_EQ(img->height, c.h);
        // The radius cannot pass half the shorter side: for 50x20 the asked 40 becomes 10. At
        // 30x30 with 15 the corners cover the whole picture, so only the mirror checks apply; with
        // 0 there are no corners and every pixel must be solid.
        const int r = std::min(c.r, std::min(c.w, c.h) / 2);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const int a = Alpha(*img, x, y);
                ASSERT_EQ(a, Alpha(*img, c.w - 1 - x, y)) << x << "," << y;
                ASSERT_EQ(a, Alpha(*img, x, c.h - 1 - y)) << x << "," << y;
                const bool inCorner = (x < r || x >= c.w - r) && (y < r || y >= c.h - r);
                if (!inCorner) ASSERT_EQ(a, 255) << x << "," << y;
            }
        if (r >= 3) EXPECT_EQ(Alpha(*img, 0, 0), 0) << "the outer corner is cut";
        // Compares pointers, not pixels: asking again for the same size and radius must hand back
        // the same image.
        EXPECT_EQ(gameplay::hud::RoundedSprite(c.w, c.h, c.r), img) << "made once";
    }
}

}  // namespace
