// The screen-space UI reaches the window, also in a scene without any camera.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "tests/support/window_test.h"

namespace {

// Draws a flat panel over the left half of the window and reads back pixels at mid-height, a
// quarter or three quarters of the way across, well away from the panel's edge. One test has no
// camera in the world and the other has one, so the UI must appear both by itself and over a drawn
// scene.
class UiOnScreenTest : public testsupport::WindowTest {
  protected:
    void AddPanel(glm::vec4 colour) {
        auto& canvas = engine::CreateUiObject(world(), "canvas", nullptr);
        canvas.AddComponent<engine::Canvas>();
        auto& panel = engine::CreateUiObject(world(), "panel", &canvas.transform());
        auto* rect = panel.GetComponent<engine::RectTransform>();
        rect->SetAnchors({0.f, 0.f}, {0.5f, 1.f});  // left half of the screen
        // Adds nothing to the area between the anchors, so the panel spans exactly half the width
        // and the full height.
        rect->SetSizeDelta({0.f, 0.f});
        panel.AddComponent<engine::UiImage>().color = colour;
    }
};

TEST_F(UiOnScreenTest, PanelShowsWithoutACamera) {
    AddPanel({1.f, 0.f, 0.f, 1.f});
    // This picture is dropped and the second one is sampled, so the test makes no claim about the
    // very first frame.
    DrawFrame();
    const engine::Image frame = DrawFrame();
    const glm::ivec4 left = testsupport::PixelBottomUp(frame, kWidth / 4, kHeight / 2);
    const glm::ivec4 right = testsupport::PixelBottomUp(frame, 3 * kWidth / 4, kHeight / 2);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.g, 50);
    EXPECT_LT(right.r, 50) << "only the panel's half";
}

TEST_F(UiOnScreenTest, PanelShowsOverTheScene) {
    auto& cam = world().CreateObject("cam");
    cam.AddComponent<engine::Camera>();
    AddPanel({0.f, 0.f, 1.f, 1.f});
    DrawFrame();
    const engine::Image frame = DrawFrame();
    const glm::ivec4 left = testsupport::PixelBottomUp(frame, kWidth / 4, kHeight / 2);
    EXPECT_GT(left.b, 200);
    EXPECT_LT(left.r, 50);
}

}  // namespace
