// Images: fill geometry, sprite sub-rectangles, colours through groups and tints, draw
// order across canvases, clipping of textured quads.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_image.h"
#include "tests/support/ui_fixture.h"

namespace {

using engine::UiImage;
using engine::UiRect;
using Fill = engine::UiImage::FillMethod;
using testsupport::UiTest;

// Area of a quad (shoelace), degenerate quads included.
float Area(const std::array<glm::vec2, 4>& p) {
    // Sums the cross products of neighbouring corners, the index wrapping so the last edge closes
    // the loop; a quad with coinciding corners just adds zero terms.
    float a = 0.f;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 u = p[i], v = p[(i + 1) % 4];
        a += u.x * v.y - v.x * u.y;
    }
    // The sum's sign depends on the winding, so the absolute value lets quads of either direction
    // add up without cancelling out.
    return std::abs(a) * 0.5f;
}

// Runs each method and origin against each amount. The rectangle covers 20000 square units, so a
// horizontal fill of 0.25 must give a 50 x 100 bar, 5000 units.
TEST(UiImageFill, FilledAreaIsTheFillAmountOfTheRectangle) {
    const UiRect rect{{-100, -50}, {200, 100}};
    struct Case {
        Fill method;
        int origin;
        bool clockwise;
    };
    const Case cases[] = {{Fill::Horizontal, 0, true}, {Fill::Horizontal, 1, true},
                          {Fill::Vertical, 0, true},   {Fill::Vertical, 1, true},
                          {Fill::Radial360, 0, true},  {Fill::Radial360, 2, false},
                          {Fill::Radial360, 3, true}};
    const float amounts[] = {0.f, 0.1f, 0.25f, 0.5f, 0.8f, 1.f};
    for (const Case& c : cases) {
        for (float amount : amounts) {
            SCOPED_TRACE(testing::Message()
                         << static_cast<int>(c.method) << "/" << c.origin << " at " << amount);
            // The caller owns the storage: BuildFillGeometry returns how many entries it filled,
            // and only those first n may be read.
            std::array<UiImage::LocalQuad, 8> quads;
            const int n =
                UiImage::BuildFillGeometry(rect, {0, 0}, {1, 1}, UiImage::Type::Filled, c.method,
                                           c.origin, amount, c.clockwise, quads);
            float area = 0.f;
            for (int i = 0; i < n; ++i) {
                area += Area(quads[i].pos);
                // Clamping leaves a point inside the rectangle unchanged, so the distance to its
                // clamped copy is how far a corner sticks out.
                for (const glm::vec2& p : quads[i].pos)
                    EXPECT_LT(glm::length(glm::clamp(p, rect.min, rect.max()) - p), 1e-3f);
            }
            // Radial fills sweep equal angles of the unit square, so areas match only at
            // the quarter marks; the bars are exact everywhere.
            const bool exact = c.method != Fill::Radial360 || std::fmod(amount * 4.f, 1.f) == 0.f;
            // For radial fills 0, 0.25, 0.5 and 1 pass the quarter test, while 0.1 and 0.8 leave a
            // remainder and are only checked for covering something.
            if (exact) {
                EXPECT_NEAR(area, rect.size.x * rect.size.y * amount, 1e-2f);
            } else {
                EXPECT_GT(area, 0.f);
            }
            // Checked in both directions: an empty fill yields no quads at all rather than
            // degenerate ones, and even a small fill yields at least one.
            EXPECT_EQ(n == 0, amount == 0.f);
        }
    }
}

TEST(UiImageFill, RadialFillTurnsTheChosenWay) {
    // Centred on x = 0, so the sign of a corner's x tells which half it lies in.
    const UiRect rect{{-50, -50}, {100, 100}};
    for (bool clockwise : {true, false}) {
        std::array<UiImage::LocalQuad, 8> quads;
        // A fifth of a turn stays within one half. Above 0.5 the wedge would cross the vertical
        // axis and the sign check below would no longer hold.
        const int n = UiImage::BuildFillGeometry(rect, {0, 0}, {1, 1}, UiImage::Type::Filled,
                                                 Fill::Radial360, 0, 0.2f, clockwise, quads);
        // Without this an empty result would skip the loops and pass.
        ASSERT_GT(n, 0);
        // From the bottom, clockwise on screen runs through the left-hand side first.
        for (int i = 0; i < n; ++i)
            for (const glm::vec2& p : quads[i].pos)
                EXPECT_TRUE(clockwise ? p.x <= 1e-4f : p.x >= -1e-4f);
    }
}

TEST(UiImageFill, BarsGrowFromTheirOriginWithMatchingTextureCoordinates) {
    const UiRect rect{{0, 0}, {200, 100}};
    std::array<UiImage::LocalQuad, 8> q;
    // Stops the test on a wrong count, since the corners read next would hold nothing meaningful.
    ASSERT_EQ(UiImage::BuildFillGeometry(rect, {0, 0}, {1, 1}, UiImage::Type::Filled,
                                         Fill::Horizontal, 1, 0.25f, true, q),
              1);
    EXPECT_EQ(q[0].pos[0], glm::vec2(150, 0));  // from the right edge
    // Corner 0 is the bottom-left: u is 150 / 200 = 0.75, and v is 1 because texture coordinates
    // run downwards from the top.
    EXPECT_EQ(q[0].uv[0], glm::vec2(0.75f, 1));
    ASSERT_EQ(UiImage::BuildFillGeometry(rect, {0, 0}, {1, 1}, UiImage::Type::Filled,
                                         Fill::Vertical, 0, 0.4f, true, q),
              1);
    EXPECT_EQ(q[0].pos[2], glm::vec2(200, 40));  // from the bottom
    // The top edge sits at 40 of 100 units, so v is 1 - 0.4 = 0.6, with a tolerance for rounding
    // in the subtraction.
    EXPECT_NEAR(q[0].uv[2].y, 0.6f, 1e-6f);
    // A simple image ignores the fill amount; odd amounts are clamped.
    EXPECT_EQ(UiImage::BuildFillGeometry(rect, {0, 0}, {1, 1}, UiImage::Type::Simple,
                                         Fill::Horizontal, 0, 0.f, true, q),
              1);
    // NaN counts as an empty fill, so it cannot leak into vertex positions.
    EXPECT_EQ(UiImage::BuildFillGeometry(rect, {0, 0}, {1, 1}, UiImage::Type::Filled,
                                         Fill::Horizontal, 0, NAN, true, q),
              0);
    EXPECT_EQ(UiImage::BuildFillGeometry(rect, {0, 0}, {1, 1}, UiImage::Type::Filled,
                                         Fill::Horizontal, 0, 7.f, true, q),
              1);
    EXPECT_EQ(q[0].pos[2], glm::vec2(200, 100));
}

// Adds images to the UI fixture. The expected positions rely on its 1920 x 1080 screen, whose
// centre is (960, 540).
class UiImageTest : public UiTest {
  protected:
    // Creates the rect first and then puts the image on the same object; the size and offset are
    // in canvas units.
    UiImage& Image(engine::Transform& parent, glm::vec2 size, glm::vec2 pos = {0, 0}) {
        auto& rt = MakeRect("img", &parent, size, pos);
        return rt.gameObject().AddComponent<UiImage>();
    }
};

// The bar spans 760 to 1160 when full. The left edge must stay at 760 while the width shrinks to
// 200 and then 40, which also pins the default fill direction, as only the type is set.
TEST_F(UiImageTest, FillAmountChangesTheDrawnQuad) {
    auto& bar = Image(MakeCanvas("hud").transform(), {400, 40});
    bar.type = UiImage::Type::Filled;
    const float amounts[] = {1.f, 0.5f, 0.1f};
    for (float a : amounts) {
        bar.fillAmount = a;
        // The draw list reflects a changed property only after a step, so quads are fetched anew
        // each round.
        eng().Step();
        ASSERT_EQ(ui().drawList().quads().size(), 1u);
        const auto& q = ui().drawList().quads()[0];
        EXPECT_NEAR(q.corners[1].x - q.corners[0].x, 400 * a, 1e-3f);
        EXPECT_FLOAT_EQ(q.corners[0].x, 760);
    }
    bar.fillAmount = 0;
    eng().Step();
    EXPECT_TRUE(ui().drawList().quads().empty());
}

// With a 256 x 128 sheet, u runs from 64 / 256 = 0.25 to 192 / 256 = 0.75, and v from 32 / 128 to
// 96 / 128, the same range.
TEST_F(UiImageTest, SpriteSubRectangleSelectsTextureCoordinates) {
    auto sheet = engine::Image::Solid(256, 128, {1, 1, 1, 1});
    auto& img = Image(MakeCanvas("c").transform(), {10, 10});
    img.sprite = sheet;
    img.spriteRect = engine::SpriteRect{64, 32, 128, 64};
    eng().Step();
    const auto& q = ui().drawList().quads().at(0);
    EXPECT_EQ(q.texture, sheet.get());
    EXPECT_EQ(q.uvs[3], glm::vec2(0.25f, 0.25f));  // top-left
    EXPECT_EQ(q.uvs[1], glm::vec2(0.75f, 0.75f));  // bottom-right
    // The native size is that of the sub-rectangle, not of the whole sheet.
    img.SetNativeSize();
    EXPECT_EQ(img.rectTransform().sizeDelta(), glm::vec2(128, 64));
    EXPECT_EQ(img.preferredSize(0), 128.f);
    // The 2:1 sprite in a 100 x 100 rect keeps the full width and is drawn 50 high.
    img.preserveAspect = true;
    img.rectTransform().SetSizeDelta({100, 100});
    eng().Step();
    const auto& fitted = ui().drawList().quads().at(0);
    EXPECT_NEAR(fitted.corners[2].y - fitted.corners[0].y, 50, 1e-3f);
    EXPECT_NEAR(fitted.corners[1].x - fitted.corners[0].x, 100, 1e-3f);
}

// Tint and renderer colour multiply per channel, while groups scale alpha only: 0.8 x 0.5 x 0.5 =
// 0.2. Exact comparison works because halving a float loses nothing.
TEST_F(UiImageTest, ColourCombinesTintAndEveryEnclosingGroup) {
    auto& canvas = MakeCanvas("c");
    auto& outer = MakeRect("outer", &canvas.transform(), {100, 100});
    auto& outerGroup = outer.gameObject().AddComponent<engine::CanvasGroup>();
    outerGroup.alpha = 0.5f;
    auto& inner = MakeRect("inner", &outer.transform(), {100, 100});
    auto& innerGroup = inner.gameObject().AddComponent<engine::CanvasGroup>();
    innerGroup.alpha = 0.5f;
    auto& img = Image(inner.transform(), {50, 50});
    img.color = {1, 0.5f, 0, 0.8f};
    img.rendererColor = {0.5f, 1, 1, 1};
    eng().Step();
    EXPECT_EQ(ui().drawList().quads().at(0).colour, glm::vec4(0.5f, 0.5f, 0, 0.2f));
    // Cuts the outer group out of the product, leaving 0.8 x 0.5 = 0.4.
    innerGroup.ignoreParentGroups = true;
    eng().Step();
    EXPECT_EQ(ui().drawList().quads().at(0).colour, glm::vec4(0.5f, 0.5f, 0, 0.4f));
    innerGroup.alpha = 0;
    eng().Step();
    EXPECT_TRUE(ui().drawList().quads().empty());  // nothing to see: not drawn
}

TEST_F(UiImageTest, CanvasesDrawInSortingOrderAndChildrenOverParents) {
    const glm::vec4 red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1), white(1);
    // Created before the lower canvas, so drawing in creation order would fail the check.
    auto& top = MakeCanvas("top", 3);
    auto& bottom = MakeCanvas("bottom", -2);
    Image(top.transform(), {10, 10}).color = red;
    auto& parent = Image(bottom.transform(), {10, 10});
    parent.color = green;
    Image(parent.transform(), {10, 10}).color = blue;
    Image(bottom.transform(), {10, 10}).color = white;
    eng().Step();
    std::vector<glm::vec4> order;
    for (const auto& q : ui().drawList().quads()) order.push_back(q.colour);
    EXPECT_EQ(order, (std::vector<glm::vec4>{green, blue, white, red}));

    // Sibling order is drawing order: moved first it goes under, moved last back on top.
    const auto drawn = [&] {
        eng().Step();
        std::vector<glm::vec4> o;
        for (const auto& q : ui().drawList().quads()) o.push_back(q.colour);
        return o;
    };
    // White was added last, so it is the last child of the bottom canvas.
    engine::Transform& whiteT = bottom.transform().children().back()->transform();
    whiteT.SetAsFirstSibling();
    EXPECT_EQ(drawn(), (std::vector<glm::vec4>{white, green, blue, red}));
    whiteT.SetAsLastSibling();
    EXPECT_EQ(drawn(), (std::vector<glm::vec4>{green, blue, white, red}));
    // Blue moves along with green, being its child, and still draws right after it.
    parent.transform().SetAsLastSibling();
    EXPECT_EQ(drawn(), (std::vector<glm::vec4>{white, green, blue, red}));
    top.transform().SetAsFirstSibling();  // a root: nothing to reorder, nothing breaks
    EXPECT_EQ(drawn(), (std::vector<glm::vec4>{white, green, blue, red}));

    // Into an external list (the renderer's overlay) once set.
    engine::DrawList2D overlay;
    ui().SetTarget(&overlay);
    eng().Step();
    EXPECT_EQ(overlay.quads().size(), 4u);
    // The overlay is a local, so the UI must let go of its pointer before the test body ends.
    ui().SetTarget(nullptr);
}

// The mask spans x 910 to 1010 and the image 910 to 1110, so the cut halves both the quad's width
// and its u range. The mask has no image of its own, hence a single quad.
TEST_F(UiImageTest, MasksCutTexturedQuadsAndTheirCoordinates) {
    auto& canvas = MakeCanvas("c");
    auto& mask = MakeRect("mask", &canvas.transform(), {100, 100});
    mask.gameObject().AddComponent<engine::RectMask2D>();
    auto& img = Image(mask.transform(), {200, 100}, {50, 0});  // right half sticks out
    img.sprite = engine::Image::Solid(4, 4, {1, 1, 1, 1});
    eng().Step();
    ASSERT_EQ(ui().drawList().quads().size(), 1u);
    const auto& q = ui().drawList().quads()[0];
    EXPECT_FLOAT_EQ(q.corners[0].x, 910);
    EXPECT_FLOAT_EQ(q.corners[1].x, 1010);
    EXPECT_NEAR(q.uvs[1].x, 0.5f, 1e-6f);  // only the left half of the picture shows
    EXPECT_NEAR(q.uvs[0].x, 0.f, 1e-6f);
    // Now spans 1360 to 1560, past the mask's right edge at 1010, so the quad is dropped instead
    // of being kept with zero width.
    img.rectTransform().SetAnchoredPosition({500, 0});  // wholly outside
    eng().Step();
    EXPECT_TRUE(ui().drawList().quads().empty());
}

}  // namespace
