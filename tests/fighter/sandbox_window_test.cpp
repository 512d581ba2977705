// The fighter sandbox in a real window under Xvfb: a scripted mouse drag shows the aim
// arrow through the fighter, the release dashes it away, and the stage fits the screen at
// 16:9, 4:3 and a tall phone shape.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/sandbox_scene.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "fighter/player.h"
#include "fighter/player_control.h"
#include "fighter/player_utils.h"
#include "tests/support/headless.h"
#include "tests/support/sdl_events.h"
#include "tests/support/window_test.h"
#include "tests/support/xvfb.h"

namespace {

using testsupport::MouseButtonEvent;
using testsupport::MouseMotionEvent;
using testsupport::PushEvent;

struct Census {
    int blue = 0, red = 0, orange = 0, yellow = 0;
    float blueX = 0.f;  // mean x of the blue fighter's pixels
};

// Counts the fighters' colours and the arrow's orange (the image origin is top-left).
Census Count(const engine::Image& img) {
    Census c;
    double sumX = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const glm::vec4 p = img.PixelAt(x, y);
            if (p.b > 0.6f && p.r < 0.35f && p.g < 0.5f) ++c.blue, sumX += x;
            if (p.r > 0.6f && p.g < 0.3f && p.b < 0.3f) ++c.red;
            if (p.r > 0.85f && p.g > 0.35f && p.g < 0.7f && p.b < 0.35f) ++c.orange;
            if (p.r > 0.85f && p.g > 0.7f && p.b < 0.35f) ++c.yellow;
        }
    if (c.blue) c.blueX = static_cast<float>(sumX / c.blue);
    return c;
}

class SandboxWindowTest : public testsupport::WindowFixture<> {
  protected:
    void Open(int width, int height) {
        OpenWindow(width, height, "sandbox");
        if (HasFatalFailure()) return;
        HoldFrameTime();  // the scripted drag plays out the same everywhere
        app::RegisterSandboxScene(*engine_);
        engine_->scenes().LoadScene(app::kSandboxSceneIndex);
        engine_->RunFrames(40);  // fighters land
    }
};

TEST_F(SandboxWindowTest, DragShowsTheArrowAndReleaseDashesTheFighter) {
    Open(1280, 720);
    gameplay::Player* you = gameplay::PlayerUtils::FindActivePlayer(0);
    ASSERT_NE(you, nullptr);
    const Census rest = Count(Frame("sandbox_rest.png"));
    EXPECT_GT(rest.blue, 150) << "the human fighter";
    EXPECT_GT(rest.red, 150) << "the second fighter";
    EXPECT_EQ(rest.orange, 0) << "no arrow before a drag";

    // Press right of centre, drag a little down and far to the left: aim up and to the
    // right, low enough to pass under the moving platform wherever it is.
    PushEvent(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, 800, 300));
    engine_->RunFrames(2);
    PushEvent(MouseMotionEvent(650, 330));
    engine_->RunFrames(2);
    PushEvent(MouseMotionEvent(400, 380));
    RunGameSeconds(0.25);
    ASSERT_TRUE(gameplay::PlayerControl::Instance()->isAiming());
    const Census aiming = Count(Frame("sandbox_aiming.png"));
    EXPECT_GT(aiming.orange, 200) << "the aim arrow";
    EXPECT_GT(aiming.blue, 150);
    const float x0 = you->transform().position().x;

    PushEvent(MouseButtonEvent(SDL_MOUSEBUTTONUP, 400, 380));
    RunGameSeconds(0.4);
    const Census after = Count(Frame("sandbox_after_dash.png"));
    EXPECT_GT(you->transform().position().x, x0 + 2.f);
    EXPECT_EQ(after.orange, 0) << "arrow hidden after the release";
    EXPECT_GT(after.blueX, aiming.blueX + 80.f) << "the fighter moved right on screen";
}

class SandboxShapeTest : public SandboxWindowTest,
                         public ::testing::WithParamInterface<glm::ivec2> {};

TEST_P(SandboxShapeTest, WholeStageStaysOnScreen) {
    const glm::ivec2 size = GetParam();
    Open(size.x, size.y);
    const Census c =
        Count(Frame("sandbox_" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png"));
    EXPECT_GT(c.blue, 30);
    EXPECT_GT(c.red, 30);
    // Both ledges and both ground corners in view.
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    for (float x : {-app::SandboxStage::kGroundHalfWidth - 0.25f,
                    app::SandboxStage::kGroundHalfWidth + 0.25f}) {
        const glm::vec3 vp = cam->WorldToViewportPoint({x, -0.1f, 0.f});
        EXPECT_GT(vp.x, 0.02f) << x;
        EXPECT_LT(vp.x, 0.98f) << x;
        EXPECT_GT(vp.y, 0.05f);
        EXPECT_LT(vp.y, 0.95f);
    }
    EXPECT_GT(c.yellow, 4) << "ledge markers";
}

INSTANTIATE_TEST_SUITE_P(Shapes, SandboxShapeTest,
                         ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(960, 720),
                                           glm::ivec2(390, 844)));

}  // namespace

namespace {

// Controller events from SDL reach Input's gamepad: stick with y up, south button, trigger.
TEST_F(SandboxWindowTest, ControllerEventsFeedTheGamepad) {
    Open(320, 180);
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.which = 7;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    axis.caxis.value = 16384;
    PushEvent(axis);
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    axis.caxis.value = 32767;  // pushed down
    PushEvent(axis);
    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.which = 7;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    PushEvent(button);
    engine_->Step();
    const engine::GamepadState& pad = engine::Input::Current()->gamepad();
    EXPECT_TRUE(pad.connected);
    EXPECT_NEAR(pad.leftStick.x, 0.5f, 1e-3f);
    EXPECT_NEAR(pad.leftStick.y, -1.f, 1e-3f);
    EXPECT_TRUE(pad.south);
    button.type = SDL_CONTROLLERBUTTONUP;
    PushEvent(button);
    engine_->Step();
    EXPECT_FALSE(engine::Input::Current()->gamepad().south);
}

}  // namespace
