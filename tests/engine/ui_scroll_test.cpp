// Horizontal scroll areas: dragging, clamping, normalized positions, inertia, buttons
// inside the content and clipping to the viewport.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_image.h"
#include "tests/support/ui_fixture.h"

namespace {

using engine::RectTransform;
using engine::ScrollRect;
using testsupport::UiTest;

// A 400 x 200 viewport at the screen centre (x 760..1160) holding content whose left edge
// starts at the viewport's left edge.
class ScrollTest : public UiTest {
  protected:
    void Build(float contentWidth) {
        auto& canvas = MakeCanvas("canvas");
        view = &MakeRect("view", &canvas.transform(), {400, 200});
        view->gameObject().AddComponent<engine::UiImage>();
        view->gameObject().AddComponent<engine::RectMask2D>();
        scroll = &view->gameObject().AddComponent<ScrollRect>();
        content = &MakeRect("content", &view->transform(), {contentWidth, 200}, {0, 0}, {0, 0.5f});
        content->SetPivot({0, 0.5f});
        scroll->content = content;
        scroll->inertia = false;
    }
    float ContentX() { return content->anchoredPosition().x; }

    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    static constexpr glm::vec2 kCentre{960, 540};
};

TEST_F(ScrollTest, DraggingMovesTheContentAndClampsAtBothEnds) {
    Build(1200);  // 800 units can scroll
    struct Step {
        float dragBy;     // pointer travel, pixels (steps of a tenth, the first starts the drag)
        float expectedX;  // content position afterwards
        float normalized;
    };
    const Step steps[] = {
        {-300, -270, 270.f / 800.f},  // the drag starts after the first 30 px step
        {-3000, -800, 1.f},           // far past the right end: clamped
        {+200, -620, 620.f / 800.f},
        {+5000, 0, 0.f},  // far past the left end: clamped
    };
    for (const Step& s : steps) {
        Drag(kCentre, kCentre + glm::vec2(s.dragBy, 0), 10);
        EXPECT_NEAR(ContentX(), s.expectedX, 1e-2f) << s.dragBy;
        EXPECT_NEAR(scroll->horizontalNormalizedPosition(), s.normalized, 1e-4f);
        EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.f);  // horizontal only
    }
    Drag(kCentre, kCentre + glm::vec2(0, -300), 10);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.f);
}

TEST_F(ScrollTest, NormalizedPositionShowsTheRequestedFraction) {
    Build(1200);
    const struct {
        float set, expectedX, get;
    } rows[] = {
        {0.5f, -400, 0.5f}, {1.f, -800, 1.f}, {0.f, 0, 0.f}, {1.5f, -800, 1.f}, {-2.f, 0, 0.f}};
    for (const auto& r : rows) {
        scroll->SetHorizontalNormalizedPosition(r.set);
        EXPECT_NEAR(ContentX(), r.expectedX, 1e-2f) << r.set;
        EXPECT_NEAR(scroll->horizontalNormalizedPosition(), r.get, 1e-4f);
    }
}

TEST_F(ScrollTest, ContentBuiltThisFrameIsLaidOutBeforeScrolling) {
    Build(0);
    auto& row = content->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    row.childControlWidth = row.childForceExpandWidth = false;
    content->gameObject().AddComponent<engine::ContentSizeFitter>().horizontalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 10; ++i)
        MakeRect("icon" + std::to_string(i), &content->transform(), {200, 200});
    scroll->SetHorizontalNormalizedPosition(9 * 0.111f);
    EXPECT_NEAR(content->rect().size.x, 2000.f, 1e-3f);
    EXPECT_NEAR(ContentX(), -(2000.f - 400.f) * 0.999f, 1e-2f);
}

TEST_F(ScrollTest, ContentSmallerThanTheViewStaysPut) {
    Build(300);
    Drag(kCentre, kCentre + glm::vec2(-200, 0), 10);
    EXPECT_FLOAT_EQ(ContentX(), 0.f);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.f);
}

TEST_F(ScrollTest, InertiaGlidesAfterReleaseAndStopsAtTheEdge) {
    Build(4000);
    scroll->inertia = true;
    Drag(kCentre + glm::vec2(150, 0), kCentre + glm::vec2(-150, 0), 3);  // a quick flick
    const float atRelease = ContentX();
    EXPECT_LT(scroll->velocity().x, 0.f);
    eng().RunFrames(10);
    EXPECT_LT(ContentX(), atRelease);  // still moving left
    eng().RunSeconds(10);
    EXPECT_FLOAT_EQ(scroll->velocity().x, 0.f);
    EXPECT_GE(ContentX(), -3600.f);

    scroll->SetHorizontalNormalizedPosition(0.98f);
    Drag(kCentre + glm::vec2(150, 0), kCentre + glm::vec2(-150, 0), 3);
    eng().RunSeconds(3);
    EXPECT_NEAR(ContentX(), -3600.f, 1e-2f);  // glided into the right end and stopped there
    EXPECT_FLOAT_EQ(scroll->velocity().x, 0.f);
}

TEST_F(ScrollTest, AButtonInTheContentClicksOnATapButNotWhenDragged) {
    Build(1200);
    auto& btnRect = MakeRect("button", &content->transform(), {100, 100}, {200, 0}, {0, 0.5f});
    btnRect.gameObject().AddComponent<engine::UiImage>();
    auto& button = btnRect.gameObject().AddComponent<engine::UiButton>();
    int clicks = 0;
    button.onClick.Subscribe([&] { ++clicks; });
    const glm::vec2 onButton(760 + 200, 540);
    Tap(onButton);
    EXPECT_EQ(clicks, 1);
    Drag(onButton, onButton + glm::vec2(-100, 0), 5);
    EXPECT_EQ(clicks, 1);  // the drag took the press over
    EXPECT_LT(ContentX(), 0.f);
}

TEST_F(ScrollTest, ContentIsClippedToTheViewport) {
    const glm::vec4 kTile{1, 0, 0, 1};
    Build(1200);
    for (int i = 0; i < 6; ++i) {
        auto& r = MakeRect("tile" + std::to_string(i), &content->transform(), {200, 200},
                           {i * 200.f + 100.f, 0}, {0, 0.5f});
        r.gameObject().AddComponent<engine::UiImage>().color = kTile;
    }
    scroll->SetHorizontalNormalizedPosition(0.3f);  // content at -240: tiles 1 to 3 show
    eng().Step();
    const engine::UiRect viewRect = view->screenRect();
    int tiles = 0;
    float covered = 0.f;
    for (const auto& q : ui().drawList().quads()) {
        const glm::vec2 mn = q.corners[0], mx = q.corners[2];
        EXPECT_GE(mn.x, viewRect.min.x - 1e-3f);
        EXPECT_LE(mx.x, viewRect.max().x + 1e-3f);
        if (q.colour == kTile) {
            ++tiles;
            covered += mx.x - mn.x;
        }
    }
    EXPECT_EQ(tiles, 3);  // two partly cut, one whole
    EXPECT_NEAR(covered, 400.f, 1e-2f);
    // A tile's uncovered half cannot be pressed either.
    EXPECT_EQ(ui().RaycastAll({viewRect.min.x - 20, 540}).size(), 0u);
}

}  // namespace
