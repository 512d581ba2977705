// Rect transforms under a canvas: anchors, pivots, offsets, scale and rotation at several
// screen sizes, canvas scaling from the 1920 x 1080 reference, point conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/viewport.h"
#include "tests/support/ui_fixture.h"

namespace {

using engine::RectTransform;
using engine::UiRect;
using testsupport::UiTest;

void ExpectRectNear(const UiRect& got, glm::vec2 min, glm::vec2 size, float tol = 1e-3f) {
    EXPECT_NEAR(got.min.x, min.x, tol);
    EXPECT_NEAR(got.min.y, min.y, tol);
    EXPECT_NEAR(got.size.x, size.x, tol);
    EXPECT_NEAR(got.size.y, size.y, tol);
}

struct ScreenCase {
    glm::vec2 screen;
    float match;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

// Independent form of the blend: a weighted geometric mean of the two ratios.
float ExpectedScale(glm::vec2 screen, float match) {
    return std::pow(screen.x / 1920.f, 1.f - match) * std::pow(screen.y / 1080.f, match);
}

class CanvasScaling : public UiTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CanvasScaling, ScaleFactorAndAnchoredRectsFollowTheScreen) {
    const auto [screen, match] = GetParam();
    input().SetScreenSize(screen);
    auto& canvas = MakeCanvas("canvas");
    canvas.matchWidthOrHeight = match;
    const float s = ExpectedScale(screen, match);
    EXPECT_NEAR(canvas.scaleFactor(), s, 1e-4f);
    EXPECT_NEAR(engine::viewport::CanvasScaleFactor(screen, {1920, 1080}, match), s, 1e-4f);
    EXPECT_NEAR(canvas.size().x * s, screen.x, 1e-2f);
    EXPECT_NEAR(canvas.size().y * s, screen.y, 1e-2f);

    // Top-right corner badge: pivot at its own top-right, 20 x 10 units in from the corner.
    auto& badge = MakeRect("badge", &canvas.transform(), {200, 100}, {-20, -10}, {1, 1});
    badge.SetPivot({1, 1});
    ExpectRectNear(badge.screenRect(), screen - glm::vec2(220, 110) * s, glm::vec2(200, 100) * s);

    // Stretched panel with margins (left 10, bottom 20, right 30, top 40 units).
    auto& panel = MakeRect("panel", &canvas.transform(), {0, 0});
    panel.SetAnchors({0, 0}, {1, 1});
    panel.SetOffsetMin({10, 20});
    panel.SetOffsetMax({-30, -40});
    ExpectRectNear(panel.screenRect(), glm::vec2(10, 20) * s, screen - glm::vec2(40, 60) * s);

    // Bottom-centre bar, pivot at its bottom, raised by 5 units.
    auto& bar = MakeRect("bar", &canvas.transform(), {600, 50}, {0, 5}, {0.5f, 0});
    bar.SetPivot({0.5f, 0});
    ExpectRectNear(bar.screenRect(), {screen.x * 0.5f - 300 * s, 5 * s}, glm::vec2(600, 50) * s);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaling,
    ::testing::Values(ScreenCase{{1920, 1080}, 0.5f}, ScreenCase{{1280, 720}, 0.5f},
                      ScreenCase{{3840, 2160}, 0.5f}, ScreenCase{{2340, 1080}, 0.5f},  // wide phone
                      ScreenCase{{2340, 1080}, 0.f}, ScreenCase{{2340, 1080}, 1.f},
                      ScreenCase{{1080, 2340}, 0.5f}));  // portrait

class RectTransformTest : public UiTest {};

TEST_F(RectTransformTest, ChildrenFollowParentsAnchorsPivotsAndScale) {
    auto& canvas = MakeCanvas("canvas");
    // Parent: its bottom-left corner (pivot 0,0) at the screen centre.
    auto& parent = MakeRect("parent", &canvas.transform(), {400, 300});
    parent.SetPivot({0, 0});
    // Child centred on the parent's bottom-right corner.
    auto& child = MakeRect("child", &parent.transform(), {50, 50}, {0, 0}, {1, 0});
    ExpectRectNear(child.screenRect(), {960 + 400 - 25, 540 - 25}, {50, 50});

    // Moving or growing the parent carries the child along.
    parent.SetAnchoredPosition({-100, 20});
    parent.SetSizeDelta({200, 300});
    ExpectRectNear(child.screenRect(), {960 - 100 + 200 - 25, 540 + 20 - 25}, {50, 50});

    // Scale is about the pivot; the parent's scale scales the child's offset too.
    parent.SetLocalScale({2, 2, 1});
    ExpectRectNear(parent.screenRect(), {860, 560}, {400, 600});
    ExpectRectNear(child.screenRect(), {860 + 400 - 50, 560 - 50}, {100, 100});

    // Rotation is about z, around the pivot: a quarter turn stands the parent upright.
    parent.SetLocalScale({1, 1, 1});
    parent.SetRotation(90);
    EXPECT_NEAR(parent.rotation(), 90, 1e-3f);
    ExpectRectNear(parent.screenRect(), {860 - 300, 560}, {300, 200}, 1e-2f);
}

TEST_F(RectTransformTest, ResizingTheScreenKeepsAnchoredElementsInPlace) {
    auto& canvas = MakeCanvas("canvas");
    canvas.matchWidthOrHeight = 1;  // height decides: scale stays 1 while the height is 1080
    auto& right = MakeRect("right", &canvas.transform(), {100, 100}, {-60, 0}, {1, 0.5f});
    ExpectRectNear(right.screenRect(), {1920 - 110, 490}, {100, 100});
    input().SetScreenSize({2400, 1080});
    eng().Step();
    ExpectRectNear(right.screenRect(), {2400 - 110, 490}, {100, 100});
}

TEST_F(RectTransformTest, WritingTheTransformMovesTheAnchoredPosition) {
    auto& canvas = MakeCanvas("canvas");
    auto& rt = MakeRect("box", &canvas.transform(), {100, 100}, {10, 10}, {0, 0});
    // Anchored at the canvas's bottom-left: the local position is relative to its centre.
    EXPECT_NEAR(rt.transform().localPosition().x, -960 + 10, 1e-3f);
    rt.transform().SetLocalPosition({-900, -500, 0});
    EXPECT_NEAR(rt.anchoredPosition().x, 60, 1e-3f);
    EXPECT_NEAR(rt.anchoredPosition().y, 40, 1e-3f);
    ExpectRectNear(rt.screenRect(), {60 - 50, 40 - 50}, {100, 100});
    // The canvas keeps UI world positions in screen pixels.
    eng().Step();
    EXPECT_NEAR(rt.transform().position().x, 60, 1e-3f);
    EXPECT_NEAR(rt.transform().position().y, 40, 1e-3f);
}

TEST_F(RectTransformTest, PointConversionsRoundTripAndContainsHonoursRotation) {
    auto& canvas = MakeCanvas("canvas");
    auto& rt = MakeRect("box", &canvas.transform(), {200, 100}, {100, 50});
    rt.SetPivot({0.25f, 0.5f});
    rt.SetRotation(30);
    rt.SetLocalScale({1.5f, 0.5f, 1});
    const glm::vec2 locals[] = {{0, 0}, {-50, -50}, {150, 50}, {12.5f, -3.f}};
    for (glm::vec2 local : locals) {
        const auto back = rt.ScreenToLocalPoint(rt.LocalToScreenPoint(local));
        ASSERT_TRUE(back.has_value());
        EXPECT_NEAR(back->x, local.x, 1e-3f);
        EXPECT_NEAR(back->y, local.y, 1e-3f);
    }
    struct Probe {
        glm::vec2 local;
        bool inside;
    };
    // The local rect is x in [-50, 150], y in [-50, 50].
    const Probe probes[] = {{{0, 0}, true},          {{-49, 49}, true}, {{149, -49}, true},
                            {{149.9f, 49.9f}, true}, {{151, 0}, false}, {{0, 51}, false},
                            {{-60, 0}, false}};
    for (const Probe& p : probes)
        EXPECT_EQ(rt.Contains(rt.LocalToScreenPoint(p.local)), p.inside)
            << p.local.x << "," << p.local.y;

    // Edges count as inside (exact without rotation or scale).
    rt.SetRotation(0);
    rt.SetLocalScale({1, 1, 1});
    const auto corners = rt.GetScreenCorners();
    for (const glm::vec2& c : corners) EXPECT_TRUE(rt.Contains(c)) << c.x << "," << c.y;
    EXPECT_FALSE(rt.Contains(corners[2] + glm::vec2(0.01f, 0.f)));

    rt.SetLocalScale({0, 1, 1});  // collapsed: no point maps back, nothing is inside
    EXPECT_FALSE(rt.ScreenToLocalPoint({960, 540}).has_value());
    EXPECT_FALSE(rt.Contains({960, 540}));
}

TEST_F(RectTransformTest, CanvasAndViewportConversions) {
    input().SetScreenSize({1280, 720});
    auto& canvas = MakeCanvas("canvas");
    const struct {
        glm::vec2 screen, canvasPoint;
    } rows[] = {{{640, 360}, {0, 0}},
                {{0, 0}, {-960, -540}},
                {{1280, 720}, {960, 540}},
                {{320, 540}, {-480, 270}}};
    for (const auto& r : rows) {
        const glm::vec2 c = canvas.ScreenToCanvasPoint(r.screen);
        EXPECT_NEAR(c.x, r.canvasPoint.x, 1e-3f);
        EXPECT_NEAR(c.y, r.canvasPoint.y, 1e-3f);
        const glm::vec2 s = canvas.CanvasToScreenPoint(r.canvasPoint);
        EXPECT_NEAR(s.x, r.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, r.screen.y, 1e-3f);
    }
    namespace vp = engine::viewport;
    const glm::vec2 screen(1280, 720);
    const glm::vec2 ref = vp::ScreenToReference({640, 180}, screen);
    EXPECT_NEAR(ref.x, 960, 1e-3f);
    EXPECT_NEAR(ref.y, 270, 1e-3f);
    const glm::vec2 back = vp::ReferenceToScreen(ref, screen);
    EXPECT_NEAR(back.x, 640, 1e-3f);
    EXPECT_NEAR(back.y, 180, 1e-3f);
    const glm::vec2 v = vp::ScreenToViewport({320, 720}, screen);
    EXPECT_FLOAT_EQ(v.x, 0.25f);
    EXPECT_FLOAT_EQ(v.y, 1.f);
    EXPECT_EQ(vp::ScreenToViewport({5, 5}, {0, 0}), glm::vec2(0.f));
    EXPECT_FLOAT_EQ(vp::CanvasScaleFactor({0, 720}), 1.f);  // a degenerate screen falls back to 1
}

}  // namespace
