// Drawing in a real window: sky, meshes, depth, effects, the 2D overlay and screenshots.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/window.h"
#include "tests/support/log_capture.h"
#include "tests/support/window_test.h"

namespace {

using engine::Image;
using testsupport::PixelBottomUp;
using testsupport::WindowTest;

// Draws small scenes in a real window and compares captured pixels with colours worked out in the
// test. The fixture supplies a main camera ten units back on z, looking towards +z, and a helper
// that places coloured boxes. A test sets up the scene, steps a frame through DrawFrame or the
// engine, then reads pixels counted from the bottom-left corner. Scene positions become pixels
// through the camera's own projection, so a sample follows the object it checks. The tolerance
// absorbs small rounding differences in a colour channel.
constexpr int kTolerance = 3;  // 0..255 per channel

// Extends the window fixture with a main camera, so a test body starts with a scene that can
// already be drawn.
class GlRenderTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A fatal assertion in the base SetUp leaves that function but not this one, so without
        // this check the code below would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        auto& go = world().CreateObject("Main Camera");
        go.SetTag("MainCamera");
        go.transform().SetPosition({0.f, 0.f, -10.f});
        camera = &go.AddComponent<engine::Camera>();
    }

    // Makes a new material for each box, so a test can change the blend mode of one box without
    // touching another. Boxes are unlit unless asked otherwise, which lets their colour be
    // compared exactly with the pixels.
    engine::MeshRenderer& AddBox(glm::vec3 position, glm::vec4 colour, bool lit = false) {
        auto& go = world().CreateObject("box");
        go.transform().SetPosition(position);
        auto& mr = go.AddComponent<engine::MeshRenderer>();
        auto material = engine::Material::Create(colour);
        material->lit = lit;
        mr.SetSharedMaterial(material);
        return mr;
    }

    // The pixel where `world` lands, as the camera computes it.
    glm::ivec4 PixelAtWorld(const Image& img, glm::vec3 world) const {
        // The result is in pixels with y counted from the bottom, which is why it goes to
        // PixelBottomUp. The casts drop the fraction and so pick the pixel that contains the
        // point; the depth in z is not used.
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        return PixelBottomUp(img, static_cast<int>(s.x), static_cast<int>(s.y));
    }

    // Points at the component inside the "Main Camera" object, which the world holds; it stays
    // null if SetUp stops early.
    engine::Camera* camera = nullptr;
};

// Adds up the red, green and blue differences, so the result runs from 0 for equal colours to 765
// for black against white. Alpha is ignored. Tests use it to show that two colours clearly differ,
// where a margin such as 60 is far above rounding noise.
int Distance(const glm::ivec4& a, const glm::vec4& b) {
    const glm::ivec4 e(b * 255.f + 0.5f);
    return std::abs(a.r - e.r) + std::abs(a.g - e.g) + std::abs(a.b - e.b);
}

void ExpectColour(const glm::ivec4& actual, const glm::vec4& expected, const char* what) {
    // Adding 0.5 before the conversion cuts off the fraction rounds to the nearest step: 0.5
    // becomes 127.5, then 128. Alpha is not compared, so glm::vec4(0.f) serves as plain black.
    const glm::ivec4 e(expected * 255.f + 0.5f);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(actual[c], e[c], kTolerance) << what << " channel " << c;
}

TEST_F(GlRenderTest, FramebufferMatchesWindowAndInput) {
    const Image img = DrawFrame();
    EXPECT_EQ(img.width, kWidth);
    EXPECT_EQ(img.height, kHeight);
    EXPECT_EQ(renderer().screenSize(), glm::ivec2(kWidth, kHeight));
    // Stops here when there is no window, because the next line dereferences the pointer.
    ASSERT_NE(engine::Window::Current(), nullptr);
    EXPECT_EQ(engine::Window::Current()->drawableSize(), glm::ivec2(kWidth, kHeight));
}

TEST_F(GlRenderTest, SkyGradientRunsFromTopToBottomColourAndFollowsExposure) {
    engine::Sky& sky = renderer().sky();
    sky.topColor = {0.1f, 0.2f, 0.9f, 1.f};
    sky.horizonColor = {0.8f, 0.8f, 0.8f, 1.f};
    sky.bottomColor = {0.6f, 0.3f, 0.1f, 1.f};
    camera->transform().SetEulerAngles({0.f, 0.f, 0.f});
    Image img = DrawFrame();
    const glm::ivec4 top = PixelBottomUp(img, kWidth / 2, kHeight - 1);
    const glm::ivec4 middle = PixelBottomUp(img, kWidth / 2, kHeight / 2);
    const glm::ivec4 bottom = PixelBottomUp(img, kWidth / 2, 0);
    // The top row looks upwards at an angle, not straight up, so it shows a mix and never quite
    // the full top colour. The check therefore asks that it be at least 60 closer to that colour
    // than the middle is; the bottom row is treated the same way.
    EXPECT_LT(Distance(top, sky.topColor) + 60, Distance(middle, sky.topColor));
    EXPECT_LT(Distance(bottom, sky.bottomColor) + 60, Distance(middle, sky.bottomColor));
    // With the camera level, the middle row looks along the horizon, where neither the top nor the
    // bottom colour has weight yet.
    ExpectColour(middle, sky.horizonColor, "horizon at eye level");

    // Exposure multiplies the sky colours, so zero must give black even where the top colour was
    // strongest.
    sky.exposure = 0.f;
    img = DrawFrame();
    ExpectColour(PixelBottomUp(img, kWidth / 2, kHeight - 1), glm::vec4(0.f), "no exposure");
}

// The sky is drawn as a coarse grid of colours: everywhere on screen it must still match
// the gradient of the view direction through that pixel, the crease at the horizon too,
// whichever way the camera is pitched and turned.
TEST_F(GlRenderTest, SkyMatchesTheGradientOfEachPixelsViewDirection) {
    engine::Sky& sky = renderer().sky();
    sky.topColor = {0.05f, 0.15f, 0.95f, 1.f};
    sky.horizonColor = {0.95f, 0.85f, 0.6f, 1.f};
    sky.bottomColor = {0.1f, 0.6f, 0.1f, 1.f};
    sky.exposure = 0.9f;
    // Computes the reference colour from the height of the unit view direction, which is 0 at the
    // horizon and 1 straight up. For a direction 30 degrees up, up is 0.5 and red is 0.855 + 0.5 *
    // (0.045 - 0.855) = 0.45, or 115 of 255. At the horizon both max terms are zero, so the two
    // halves meet there with a crease.
    const auto expected = [&](glm::vec3 dir) {
        const float up = glm::normalize(dir).y;
        const glm::vec3 horizon = glm::vec3(sky.horizonColor) * sky.exposure;
        const glm::vec3 top = glm::vec3(sky.topColor) * sky.exposure - horizon;
        const glm::vec3 bottom = glm::vec3(sky.bottomColor) * sky.exposure - horizon;
        return glm::vec4(horizon + top * std::max(up, 0.f) + bottom * std::max(-up, 0.f), 1.f);
    };
    struct View {
        const char* name;
        glm::vec3 euler;  // degrees; +x pitches down
        float fieldOfView;
    };
    // The views move the crease to different screen rows, and one leaves it out: pitched down 70
    // degrees with a 60 degree lens, the highest central direction is still 40 degrees below the
    // horizon.
    const View views[] = {
        {"level", {0.f, 0.f, 0.f}, 60.f},
        {"pitched down, horizon high", {18.f, 0.f, 0.f}, 60.f},
        {"pitched up, horizon low", {-22.f, 30.f, 0.f}, 60.f},
        {"horizon out of view", {70.f, -15.f, 0.f}, 60.f},
        {"wide lens", {8.f, 0.f, 0.f}, 100.f},
    };
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        camera->transform().SetEulerAngles(v.euler);
        camera->fieldOfView = v.fieldOfView;
        const Image img = DrawFrame();
        const glm::vec3 eye = camera->transform().position();
        int worst = 0;
        // The steps of 23 and 37 pixels spread samples over the whole screen while keeping the
        // number of unprojections small.
        for (int y = 1; y < kHeight; y += 23)
            for (int x = 2; x < kWidth; x += 37) {
                // Half a pixel is added because a pixel's colour belongs to its centre. The depth
                // of 100 is arbitrary: subtracting the eye and normalising leaves just the
                // direction.
                const glm::vec3 far = camera->ScreenToWorldPoint(
                    {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 100.f});
                const glm::ivec4 e(expected(far - eye) * 255.f + 0.5f);
                const glm::ivec4 a = PixelBottomUp(img, x, y);
                // Keeps the largest error of the view, so a bad sky reports one failure with its
                // size instead of one for each sample.
                for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a[c] - e[c]));
            }
        EXPECT_LE(worst, kTolerance);
    }
}

TEST_F(GlRenderTest, UnlitBoxShowsItsColourAtItsProjectedCentre) {
    const glm::vec4 red(0.9f, 0.1f, 0.2f, 1.f);
    AddBox({2.f, 1.f, 0.f}, red);
    const Image img = DrawFrame();
    ExpectColour(PixelAtWorld(img, {2.f, 1.f, 0.f}), red, "box centre");
    // +x is to the right on screen: the box is right of the centre, not mirrored.
    const glm::vec3 s = camera->WorldToScreenPoint({2.f, 1.f, 0.f});
    // The camera sits at x = 0 and y = 0, so a box at (2, 1) must land right of and above the
    // centre.
    EXPECT_GT(s.x, kWidth / 2.f);
    EXPECT_GT(s.y, kHeight / 2.f);
    // Reflects the column about the middle of the screen. If the image were flipped sideways, the
    // box would show up here and the distance to red would be near zero.
    const glm::ivec4 mirrored =
        PixelBottomUp(img, kWidth - static_cast<int>(s.x), static_cast<int>(s.y));
    EXPECT_GT(Distance(mirrored, red), 60) << "the mirrored spot is sky";
}

TEST_F(GlRenderTest, LightingShadesLitFacesByTheirAngleToTheLight) {
    auto& box = AddBox({0.f, 0.f, 0.f}, glm::vec4(1.f), true);
    // The turned faces point at (-0.71, 0, -0.71) and (0.71, 0, -0.71). Against light travelling
    // along (0.98, 0, 0.2) the left one gets a cosine of about 0.83, while the right one gets
    // -0.55 and so no direct light.
    box.transform().SetEulerAngles({0.f, 45.f, 0.f});  // two faces towards the camera
    auto& lightObject = world().CreateObject("light");
    // Travels towards +x (and into the screen): the left-facing side stays dark.
    lightObject.transform().SetRotation(
        glm::quatLookAt(glm::normalize(glm::vec3(-1.f, 0.f, -0.2f)), glm::vec3(0.f, 1.f, 0.f)));
    auto& light = lightObject.AddComponent<engine::DirectionalLight>();
    light.ambient = glm::vec4(0.1f, 0.1f, 0.1f, 1.f);
    // Confirms the direction before anything is drawn; with the light reversed, the brightness
    // checks below would fail for a misleading reason.
    ASSERT_GT(light.direction().x, 0.9f);
    const Image img = DrawFrame();
    // The sign of x selects the face, since the edge between the two faces runs down the middle at
    // x = 0.
    const glm::ivec4 left = PixelAtWorld(img, {-0.35f, 0.f, -0.2f});
    const glm::ivec4 right = PixelAtWorld(img, {0.35f, 0.f, -0.2f});
    // The -x facing side faces the light (it travels to +x): bright; the other dim.
    EXPECT_GT(left.r, right.r + 60);
    EXPECT_NEAR(right.r, 0.1f * 255.f, 20.f) << "ambient only";
}

TEST_F(GlRenderTest, NearerBoxHidesFartherOneWhateverTheOrder) {
    const glm::vec4 nearColour(0.f, 0.8f, 0.f, 1.f), farColour(0.f, 0.f, 0.8f, 1.f);
    // Without a depth test the box drawn last would win, and a single order could pass by luck.
    // Trying both orders rules that out.
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near added first" : "far added first");
        std::vector<engine::GameObject*> made;
        if (nearFirst) made.push_back(&AddBox({0.f, 0.f, 0.f}, nearColour).gameObject());
        // The camera looks from z = -10 towards +z, so this box at z = 3 lies behind the one at z
        // = 0.
        made.push_back(&AddBox({0.f, 0.f, 3.f}, farColour).gameObject());
        if (!nearFirst) made.push_back(&AddBox({0.f, 0.f, 0.f}, nearColour).gameObject());
        const Image img = DrawFrame();
        ExpectColour(PixelBottomUp(img, kWidth / 2, kHeight / 2), nearColour, "centre");
        for (auto* go : made) world().Destroy(*go);
        // The step lets the destruction take effect, so the boxes of the first pass are gone
        // before the second pass adds its own.
        eng().Step();
    }
}

TEST_F(GlRenderTest, TransparentMaterialBlendsOverWhatIsBehind) {
    AddBox({0.f, 0.f, 2.f}, glm::vec4(0.f, 0.f, 1.f, 1.f));
    auto& glass = AddBox({0.f, 0.f, 0.f}, glm::vec4(1.f, 0.f, 0.f, 0.5f));
    // Changes the box's own material in place. With alpha 0.5 the result is half of red (1, 0, 0)
    // plus half of the blue behind it, which gives (0.5, 0, 0.5).
    glass.sharedMaterial()->blend = engine::BlendMode::Transparent;
    const Image img = DrawFrame();
    ExpectColour(PixelBottomUp(img, kWidth / 2, kHeight / 2), glm::vec4(0.5f, 0.f, 0.5f, 1.f),
                 "half red over blue");
}

TEST_F(GlRenderTest, CulledLayerAndDisabledRendererAreNotDrawn) {
    // A plain black background makes a missing box unmistakable, which a sky gradient would not.
    camera->clearFlags = engine::CameraClear::SolidColor;
    camera->backgroundColor = {0.f, 0.f, 0.f, 1.f};
    auto& box = AddBox({0.f, 0.f, 0.f}, glm::vec4(1.f));
    ExpectColour(PixelBottomUp(DrawFrame(), kWidth / 2, kHeight / 2), glm::vec4(1.f), "drawn");
    box.gameObject().SetLayer(5);
    // Clears bit 5 and leaves the other 31 layers visible, so the box vanishes because of its
    // layer alone.
    camera->cullingMask = ~(1u << 5);
    ExpectColour(PixelBottomUp(DrawFrame(), kWidth / 2, kHeight / 2), glm::vec4(0.f), "culled");
    // Shows the layer again, so that the last check can pass just through the disabled renderer.
    camera->cullingMask = ~0u;
    box.SetEnabled(false);
    ExpectColour(PixelBottomUp(DrawFrame(), kWidth / 2, kHeight / 2), glm::vec4(0.f), "disabled");
}

TEST_F(GlRenderTest, OverlayCameraDrawsOverTheMainOneWithoutClearingIt) {
    camera->clearFlags = engine::CameraClear::SolidColor;
    camera->backgroundColor = {0.f, 0.f, 0.4f, 1.f};
    auto& fx = world().CreateObject("fx camera");
    // The second camera and its box stand 500 units away on x and y, out of the main camera's
    // sight. Yellow at the screen centre can therefore come from the second camera alone.
    fx.transform().SetPosition({500.f, 500.f, -10.f});
    auto& fxCam = fx.AddComponent<engine::Camera>();
    fxCam.clearFlags = engine::CameraClear::DepthOnly;
    // The higher depth makes this camera draw after the main one.
    fxCam.depth = 1.f;
    AddBox({500.f, 500.f, 0.f}, glm::vec4(1.f, 1.f, 0.f, 1.f));
    const Image img = DrawFrame();
    ExpectColour(PixelBottomUp(img, kWidth / 2, kHeight / 2), glm::vec4(1.f, 1.f, 0.f, 1.f), "fx");
    // The corner lies outside the yellow box. Had the second camera cleared colour as well as
    // depth, the main camera's blue would be lost here.
    ExpectColour(PixelBottomUp(img, 2, 2), camera->backgroundColor, "main camera's clear");
}

TEST_F(GlRenderTest, LineAndParticlesAppearWhereTheyAre) {
    camera->clearFlags = engine::CameraClear::SolidColor;
    camera->backgroundColor = {0.f, 0.f, 0.f, 1.f};
    auto& lineObject = world().CreateObject("line");
    auto& line = lineObject.AddComponent<engine::LineRenderer>();
    line.SetPositions({{-3.f, -1.f, 0.f}, {3.f, -1.f, 0.f}});
    // Centred on y = -1, the line covers -1.2 to -0.8. That leaves y = 0.5, sampled at the end,
    // free of both the line and the dot around y = 2.
    line.SetWidth(0.4f);
    line.SetColor({0.f, 1.f, 0.f, 1.f});

    auto& burst = world().CreateObject("burst");
    burst.transform().SetPosition({0.f, 2.f, 0.f});
    auto& ps = burst.AddComponent<engine::ParticleSystem>();
    // No speed, no continuous emission and no fading keep the five burst particles stacked on the
    // emitter in full colour, so both their count and their pixel are predictable.
    ps.startSpeed = 0.f;
    ps.startSize = 1.f;
    ps.burstCount = 5;
    ps.emissionRate = 0.f;
    ps.fadeOut = false;
    ps.startColor = {1.f, 0.f, 0.f, 1.f};
    const Image img = DrawFrame();
    ASSERT_EQ(ps.particleCount(), 5);
    ExpectColour(PixelAtWorld(img, {1.f, -1.f, 0.f}), line.startColor, "line");
    const glm::ivec4 dot = PixelAtWorld(img, {0.f, 2.f, 0.f});
    EXPECT_GT(dot.r, 200) << "soft dot is opaque at its centre";
    EXPECT_LT(dot.g, 20);
    ExpectColour(PixelAtWorld(img, {0.f, 0.5f, 0.f}), glm::vec4(0.f), "between them");
}

TEST_F(GlRenderTest, OverlayQuadCoversItsPixelRectangleOnTopOfTheScene) {
    AddBox({0.f, 0.f, 0.f}, glm::vec4(1.f));
    struct Rect {
        glm::vec2 min, max;
    };
    const Rect rect{{20.f, 10.f}, {60.f, 40.f}};  // pixels, bottom-left origin
    const glm::vec4 colour(1.f, 0.5f, 0.f, 1.f);
    engine::Quad2D q;
    // Corners run bottom-left, bottom-right, top-right, top-left, and the uvs below follow the
    // same order. There v is 1 at the bottom, because row 0 of an image is its top row.
    q.corners = {glm::vec2(rect.min.x, rect.min.y), glm::vec2(rect.max.x, rect.min.y),
                 glm::vec2(rect.max.x, rect.max.y), glm::vec2(rect.min.x, rect.max.y)};
    q.uvs = {glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0), glm::vec2(0, 0)};
    q.colour = colour;
    renderer().overlay().Add(q);
    const Image img = DrawFrame();
    EXPECT_TRUE(renderer().overlay().quads().empty()) << "cleared after the frame";
    ExpectColour(PixelBottomUp(img, 21, 11), colour, "inside, bottom-left corner");
    ExpectColour(PixelBottomUp(img, 58, 38), colour, "inside, top-right corner");
    // Each point lies two pixels beyond one side of the rectangle, such as x = 18 against the left
    // edge at 20, so a quad that is slightly too large or shifted is noticed.
    for (const glm::ivec2 outside :
         {glm::ivec2(18, 25), glm::ivec2(62, 25), glm::ivec2(40, 8), glm::ivec2(40, 42)})
        EXPECT_GT(Distance(PixelBottomUp(img, outside.x, outside.y), colour), 30)
            << "outside at " << outside.x << "," << outside.y;
    // Next frame without a quad: gone.
    const Image next = DrawFrame();
    EXPECT_NE(PixelBottomUp(next, 40, 25), PixelBottomUp(img, 40, 25));
}

TEST_F(GlRenderTest, TexturedOverlayQuadSamplesImageTopRowAtTheTop) {
    auto texture = engine::Image::Solid(2, 2, glm::vec4(0.f, 0.f, 1.f, 1.f));
    // Linear filtering would blend red and blue around the middle; nearest sampling keeps each
    // half one solid colour.
    texture->filterLinear = false;
    for (int x = 0; x < 2; ++x) {  // top row red
        // Row 0 fills the first eight bytes, four for each pixel. Setting byte 0 and clearing byte
        // 2 turns blue into red and leaves green and alpha alone.
        texture->pixels[static_cast<size_t>(x) * 4 + 0] = 255;
        texture->pixels[static_cast<size_t>(x) * 4 + 2] = 0;
    }
    engine::Quad2D q;
    q.corners = {glm::vec2(0, 0), glm::vec2(40, 0), glm::vec2(40, 40), glm::vec2(0, 40)};
    q.uvs = {glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0), glm::vec2(0, 0)};
    // The quad takes a raw pointer, so the texture has to stay alive until the frame is drawn.
    q.texture = texture.get();
    renderer().overlay().Add(q);
    const Image img = DrawFrame();
    // At y = 35 of 40, v is about 0.12 and falls in the red first row; at y = 5 it is about 0.87
    // and falls in the blue second row.
    ExpectColour(PixelBottomUp(img, 20, 35), glm::vec4(1.f, 0.f, 0.f, 1.f), "top half");
    ExpectColour(PixelBottomUp(img, 20, 5), glm::vec4(0.f, 0.f, 1.f, 1.f), "bottom half");
}

TEST_F(GlRenderTest, ScreenshotWritesTheDrawnFrameAsPng) {
    AddBox({0.f, 0.f, 0.f}, glm::vec4(0.2f, 0.9f, 0.3f, 1.f));
    const auto path = dataDir_ / "shot.png";
    renderer().RequestScreenshot(path);
    // The request is carried out during this step. Capturing straight afterwards, with no further
    // step, reads the same frame, and PNG is lossless, so the pixels can be compared for equality.
    eng().Step();
    const Image frame = renderer().CaptureFrame();
    auto saved = engine::Image::Load(path);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->width, frame.width);
    EXPECT_EQ(saved->height, frame.height);
    EXPECT_EQ(saved->pixels, frame.pixels);
    // A frame that is not blank: many distinct colours between sky and box.
    EXPECT_NE(frame.PixelAt(0, 0), frame.PixelAt(kWidth / 2, kHeight / 2));
}

TEST_F(GlRenderTest, ScreenshotToAnUnwritablePathIsLoggedOnce) {
    testsupport::LogCapture log;
    // The parent folder does not exist, so the write fails; the last check also shows that the
    // folder is not created on demand.
    renderer().RequestScreenshot(dataDir_ / "missing-folder" / "shot.png");
    eng().Step();
    eng().Step();  // the failed request does not linger
    EXPECT_EQ(log.Count(engine::log::Level::Error, "screenshot"), 1);
    EXPECT_FALSE(std::filesystem::exists(dataDir_ / "missing-folder" / "shot.png"));
}

}  // namespace
