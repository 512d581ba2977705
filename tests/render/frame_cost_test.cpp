// What the renderer leaves out or merges must not change the picture: quads hidden under
// an opaque full-screen quad, overlay batches by texture, and the order where it shows.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/platform/gl_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/debug_overlay.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "tests/support/window_test.h"

namespace {

using engine::Image;
using testsupport::PixelBottomUp;
using testsupport::WindowTest;

// The pixel holds `colour` (to the GPU's rounding of one step in 255).
void ExpectPixel(const Image& img, int x, int y, glm::vec4 colour, const char* what = "") {
    const glm::ivec4 p = PixelBottomUp(img, x, y);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(p[c], colour[c] * 255.f, 1.f) << what << " at " << x << "," << y;
}

class FrameCostTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure()) return;
        gl = eng().GetSubsystem<engine::GlRenderer>();
        ASSERT_NE(gl, nullptr);
        auto& cam = world().CreateObject("cam");
        cam.transform().SetPosition({0.f, 0.f, -10.f});
        cam.AddComponent<engine::Camera>();
        auto& box = world().CreateObject("box");
        auto& mr = box.AddComponent<engine::MeshRenderer>();
        mr.SetSharedMaterial(engine::Material::Create({0.f, 1.f, 0.f, 1.f}));
    }

    void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec4 colour, const Image* texture = nullptr) {
        engine::Quad2D q;
        q.corners = {min, glm::vec2(max.x, min.y), max, glm::vec2(min.x, max.y)};
        q.uvs = {glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0), glm::vec2(0, 0)};
        q.colour = colour;
        q.texture = texture;
        renderer().overlay().Add(q);
    }

    engine::GlRenderer* gl = nullptr;
};

TEST_F(FrameCostTest, OpaqueFullScreenQuadHidesTheSceneButATranslucentOneDoesNot) {
    const glm::vec2 screen(kWidth, kHeight);
    const glm::vec4 panel(0.2f, 0.3f, 0.6f, 1.f);
    AddQuad({0.f, 0.f}, screen, {1.f, 0.f, 0.f, 1.f});                 // hidden by the panel too
    AddQuad({0.0001f, -0.0001f}, screen - glm::vec2(0.0001f), panel);  // a canvas's rounding
    const glm::vec4 badge(1.f, 1.f, 0.f, 1.f);
    AddQuad({10.f, 10.f}, {30.f, 30.f}, badge);  // over the panel: still drawn
    Image img = DrawFrame();
    EXPECT_TRUE(gl->scenesHidden());
    ExpectPixel(img, kWidth / 2, kHeight / 2, panel, "box hidden");
    ExpectPixel(img, 20, 20, badge);
    ExpectPixel(img, kWidth - 2, kHeight - 2, panel);

    AddQuad({0.f, 0.f}, screen, {0.2f, 0.3f, 0.6f, 0.5f});
    img = DrawFrame();
    EXPECT_FALSE(gl->scenesHidden());
    const glm::ivec4 centre = PixelBottomUp(img, kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.g, 150) << "the green box shows through";
    EXPECT_NEAR(centre.b, 0.6f * 0.5f * 255.f, 2.f) << "under the half-transparent panel";
}

TEST_F(FrameCostTest, QuadsOfOneTextureShareADrawUnlessOrderShows) {
    const auto tex = Image::Solid(4, 4, {1.f, 1.f, 1.f, 1.f});
    const glm::vec4 red(1.f, 0.f, 0.f, 1.f), blue(0.f, 0.f, 1.f, 1.f), grey(0.5f, 0.5f, 0.5f, 1.f);
    // Apart: the two plain quads go together around the textured one.
    AddQuad({0.f, 0.f}, {20.f, 20.f}, red);
    AddQuad({40.f, 0.f}, {60.f, 20.f}, grey, tex.get());
    AddQuad({80.f, 0.f}, {100.f, 20.f}, blue);
    Image img = DrawFrame();
    EXPECT_EQ(gl->overlayDrawCalls(), 2);
    ExpectPixel(img, 10, 10, red);
    ExpectPixel(img, 50, 10, grey);
    ExpectPixel(img, 90, 10, blue);

    // Overlapping: blue must stay over the textured quad, which stays over red.
    AddQuad({0.f, 0.f}, {40.f, 40.f}, red);
    AddQuad({20.f, 20.f}, {60.f, 60.f}, grey, tex.get());
    AddQuad({40.f, 40.f}, {80.f, 80.f}, blue);
    img = DrawFrame();
    EXPECT_EQ(gl->overlayDrawCalls(), 3);
    ExpectPixel(img, 30, 30, grey, "textured over red");
    ExpectPixel(img, 50, 50, blue, "blue over textured");
    ExpectPixel(img, 10, 10, red);
}

// Stripes one texel wide: drawn enlarged each shows its own colour; drawn 3.2 times
// smaller they blur to grey as the image's smaller copies give, not to whichever stripe
// a pixel centre lands near (the plain filter's answer).
TEST_F(FrameCostTest, ShrunkTextureStillUsesItsSmallerCopiesAndEnlargedOneNeedNot) {
    auto stripes = Image::Solid(64, 64, {0.f, 0.f, 0.f, 1.f});
    for (int y = 0; y < 64; ++y)
        for (int x = 1; x < 64; x += 2)
            for (int c = 0; c < 3; ++c)
                stripes->pixels[static_cast<size_t>(y * 64 + x) * 4 + c] = 255;
    AddQuad({0.f, 0.f}, {20.f, 20.f}, glm::vec4(1.f), stripes.get());
    // Its first 8 columns, 8 pixels each.
    engine::Quad2D big;
    big.corners = {glm::vec2(40.f, 0.f), glm::vec2(104.f, 0.f), glm::vec2(104.f, 64.f),
                   glm::vec2(40.f, 64.f)};
    big.uvs = {glm::vec2(0.f, 1.f), glm::vec2(0.125f, 1.f), glm::vec2(0.125f, 0.f),
               glm::vec2(0.f, 0.f)};
    big.texture = stripes.get();
    renderer().overlay().Add(big);
    const Image img = DrawFrame();
    for (int x = 2; x < 18; x += 3) {
        const glm::ivec4 p = PixelBottomUp(img, x, 10);
        EXPECT_NEAR(p.r, 128, 30) << "shrunk, at x " << x;
    }
    for (int column = 1; column < 7; ++column) {
        const glm::ivec4 p = PixelBottomUp(img, 40 + column * 8 + 4, 30);
        EXPECT_NEAR(p.r, column % 2 ? 255 : 0, 20) << "enlarged, column " << column;
    }
}

TEST_F(FrameCostTest, TranslucentTextureIsBlendedEvenAtFullColourAlpha) {
    auto tex = Image::Solid(2, 2, {1.f, 1.f, 1.f, 0.5f});
    const glm::vec2 screen(kWidth, kHeight);
    AddQuad({0.f, 0.f}, screen, {1.f, 0.f, 0.f, 1.f});
    AddQuad({0.f, 0.f}, screen, glm::vec4(0.f, 0.f, 1.f, 1.f), tex.get());
    const Image img = DrawFrame();
    const glm::ivec4 p = PixelBottomUp(img, kWidth / 2, kHeight / 2);
    EXPECT_NEAR(p.r, 128, 2) << "red under the half-transparent texture";
    EXPECT_NEAR(p.b, 128, 2);
}

TEST_F(FrameCostTest, ScreenshotFrameIsReadBeforeTheSwapWithoutKeepingFrames) {
    renderer().KeepLastFrame(false);
    const glm::vec4 colour(0.9f, 0.4f, 0.1f, 1.f);
    AddQuad({0.f, 0.f}, {float(kWidth), float(kHeight)}, colour);
    const auto path = dataDir_ / "shot.png";
    renderer().RequestScreenshot(path);
    eng().Step();
    const Image kept = renderer().CaptureFrame();
    ASSERT_EQ(kept.width, kWidth);
    ExpectPixel(kept, 5, 5, colour);
    const auto saved = Image::Load(path);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->pixels, kept.pixels);
}

TEST_F(FrameCostTest, DebugOverlayShowsTheFrameReadoutAtTheTopLeft) {
    const glm::vec4 panel(1.f, 1.f, 0.f, 1.f);
    AddQuad({0.f, 0.f}, {float(kWidth), float(kHeight)}, panel);
    Image img = DrawFrame();
    ExpectPixel(img, 30, kHeight - 20, panel, "overlay hidden");
    engine::DebugOverlay::Current()->SetVisible(true);
    // ImGui sizes a new window a frame late; times are read from the frame after it shows.
    for (int frame = 0; frame < 4; ++frame) {
        AddQuad({0.f, 0.f}, {float(kWidth), float(kHeight)}, panel);
        img = DrawFrame();
    }
    const glm::ivec4 p = PixelBottomUp(img, 30, kHeight - 20);
    EXPECT_LT(p.r + p.g, 300) << "the readout window covers the panel there";
    ExpectPixel(img, kWidth - 2, 2, panel, "and nothing far from it");
}

}  // namespace
