// The UI lays out and redraws only what changed: a steady screen does no layout work, and
// each kind of change brings back exactly the work it needs, with the right result.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "tests/support/ui_fixture.h"

namespace {

using engine::UiSystem;
using testsupport::UiTest;

// A menu: a backdrop, a column of two labelled buttons laid out by a vertical group.
class UiChangeTest : public UiTest {
  protected:
    // The base fixture has to be set up first, because MakeCanvas, MakeRect and eng() come from
    // it.
    void SetUp() override {
        UiTest::SetUp();
        auto& canvas = MakeCanvas("menu");
        backdrop = &canvas.gameObject().AddComponent<engine::UiImage>();
        column = &MakeRect("column", &canvas.transform(), {600, 500});
        group = &column->gameObject().AddComponent<engine::VerticalLayoutGroup>();
        // The column is 500 high. Without forced expansion the buttons keep the 120 their
        // LayoutElement asks for instead of sharing the height that is left over.
        group->childForceExpandHeight = false;
        for (int i = 0; i < 2; ++i) {
            auto& b = MakeRect("button" + std::to_string(i), &column->transform(), {600, 120});
            b.gameObject().AddComponent<engine::UiImage>();
            b.gameObject().AddComponent<engine::UiButton>();
            auto& element = b.gameObject().AddComponent<engine::LayoutElement>();
            element.preferredHeight = 120.f;
            buttons[i] = &b;
            auto& label = MakeRect("label", &b.transform(), {600, 120});
            labels[i] = &label.gameObject().AddComponent<engine::UiText>();
            labels[i]->text = "Button " + std::to_string(i);
        }
        // Building the menu is itself a change. These frames use up the work it causes, so that
        // each test starts from a screen that has settled.
        eng().RunFrames(3);
    }

    // The counters only run on, so the work of a span of frames is the difference between two
    // readings: 4 layout passes before and 5 after give 1. The first reading is held by value, so
    // the frames that follow cannot alter it. The result is filled by position and relies on the
    // order of the fields in Work.
    UiSystem::Work Steps(int frames) {
        const UiSystem::Work before = ui().work();
        eng().RunFrames(frames);
        const UiSystem::Work& after = ui().work();
        return {after.layoutPasses - before.layoutPasses, after.collects - before.collects,
                after.canvasFills - before.canvasFills};
    }

  public:  // for the change table
    using UiTest::input;
    using UiTest::MakeRect;
    // SetUp fills these pointers with components that belong to their game objects. The fixture
    // does not delete them, and a pointer must not be used once its object has been destroyed.
    engine::UiImage* backdrop = nullptr;
    engine::RectTransform* column = nullptr;
    engine::VerticalLayoutGroup* group = nullptr;
    engine::RectTransform* buttons[2] = {};
    engine::UiText* labels[2] = {};
};

TEST_F(UiChangeTest, SteadyScreenDoesNoLayoutWorkAndKeepsItsQuads) {
    const size_t quads = ui().drawList().quads().size();
    // The backdrop and the two button images make at least three quads. Without this check an
    // empty list would also pass the comparison at the end.
    ASSERT_GT(quads, 2u);
    const UiSystem::Work w = Steps(30);
    EXPECT_EQ(w.layoutPasses, 0u);
    EXPECT_EQ(w.collects, 0u);
    EXPECT_EQ(w.canvasFills, 0u);
    EXPECT_EQ(ui().drawList().quads().size(), quads) << "the kept quads are still drawn";
}

// One row of the table. The text serves both as the failure message and as the test name, so it
// must be unique and must contain only letters, digits and spaces.
struct Change {
    const char* what;
    std::function<void(UiChangeTest&)> apply;
    bool layout;  // needs a layout pass (else only the quads are rebuilt)
};

// GoogleTest builds a new fixture for each parameter, so every change is applied to an untouched
// menu.
class UiChangeKindTest : public UiChangeTest, public ::testing::WithParamInterface<Change> {};

TEST_P(UiChangeKindTest, BringsBackTheWorkItNeedsOnceThenSettles) {
    GetParam().apply(*this);
    // A single frame is allowed: the change has to be noticed in the very next one. Work that is
    // needed gets a lower bound, since its exact amount is not the point, while work that is not
    // needed must be exactly zero.
    const UiSystem::Work changed = Steps(1);
    EXPECT_GE(changed.canvasFills, 1u) << GetParam().what;
    if (GetParam().layout) {
        EXPECT_GE(changed.layoutPasses, 1u) << GetParam().what;
    } else {
        EXPECT_EQ(changed.layoutPasses, 0u) << GetParam().what;
        EXPECT_EQ(changed.collects, 0u) << GetParam().what;
    }
    // A change that was noticed but not remembered as handled would repeat its work in each of
    // these frames.
    const UiSystem::Work after = Steps(5);
    EXPECT_EQ(after.layoutPasses, 0u) << GetParam().what << ": settles";
    EXPECT_EQ(after.canvasFills, 0u) << GetParam().what << ": settles";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, UiChangeKindTest,
    ::testing::Values(
        Change{"text", [](UiChangeTest& t) { t.labels[0]->text = "Play"; }, true},
        Change{"font size", [](UiChangeTest& t) { t.labels[1]->fontSize = 20.f; }, true},
        Change{"deactivated", [](UiChangeTest& t) { t.buttons[1]->gameObject().SetActive(false); },
               true},
        Change{"size",
               [](UiChangeTest& t) {
                   // Only the width differs from the 600 x 500 given in SetUp.
                   t.column->SetSizeDelta({500, 500});
               },
               true},
        Change{"layout property", [](UiChangeTest& t) { t.group->spacing = 40.f; }, true},
        Change{
            "layout element",
            [](UiChangeTest& t) {
                // The value must differ from the 120 set in SetUp, or there would be no change to
                // notice. The pointer is used unchecked because SetUp gives each button a
                // LayoutElement.
                t.buttons[0]->gameObject().GetComponent<engine::LayoutElement>()->preferredHeight =
                    200.f;
            },
            true},
        Change{"transform scale",
               [](UiChangeTest& t) {
                   t.buttons[0]->transform().SetLocalScale({2.f, 2.f, 1.f});
               },
               true},
        Change{"screen size",
               [](UiChangeTest& t) {
                   t.input().SetScreenSize({1280, 720});
               },
               true},
        Change{"group alpha",
               [](UiChangeTest& t) {
                   t.column->gameObject().AddComponent<engine::CanvasGroup>().alpha = 0.5f;
               },
               true},
        Change{"graphic disabled", [](UiChangeTest& t) { t.backdrop->SetEnabled(false); }, true},
        Change{"new child",
               [](UiChangeTest& t) {
                   t.MakeRect("extra", &t.column->transform(), {10, 10});
               },
               true},
        Change{"colour",
               [](UiChangeTest& t) {
                   t.backdrop->color = {1.f, 0.f, 0.f, 1.f};
               },
               false},
        Change{"fill amount",
               [](UiChangeTest& t) {
                   // Both fields are needed, as a simple image ignores its fill amount.
                   t.backdrop->type = engine::UiImage::Type::Filled;
                   t.backdrop->fillAmount = 0.5f;
               },
               false}),
    [](const auto& info) {
        // GoogleTest rejects spaces in parameter names, so "fill amount" becomes "fill_amount".
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST_F(UiChangeTest, ChangedLayoutIsWhatAFreshPassGives) {
    // Two changes of different kinds fall in the same frame, so one pass has to take in both.
    group->spacing = 40.f;
    labels[0]->text = "A much longer label than before";
    eng().Step();
    // The rectangle is kept as a copy from the change-driven pass, to compare with the result of
    // the full pass below.
    const engine::UiRect second = buttons[1]->screenRect();
    const auto quads = ui().drawList().quads().size();
    ui().UpdateLayout();  // everything again, from scratch
    // The comparison has no tolerance: the same inputs must give the same numbers, whichever way
    // the pass was started.
    EXPECT_EQ(buttons[1]->screenRect(), second);
    eng().Step();
    EXPECT_EQ(ui().drawList().quads().size(), quads);
    // The second button moved down by the added spacing.
    EXPECT_NEAR(buttons[0]->screenRect().min.y - second.max().y, 40.f, 1e-3f);
}

TEST_F(UiChangeTest, ColourChangeReachesTheDrawList) {
    backdrop->color = {0.f, 1.f, 0.f, 1.f};
    eng().Step();
    // The backdrop sits on the canvas object itself, the parent of everything else, so its quad
    // comes first. No group or tint alters the colour.
    EXPECT_EQ(ui().drawList().quads().front().colour, glm::vec4(0.f, 1.f, 0.f, 1.f));
}

TEST_F(UiChangeTest, DestroyedButtonLeavesTheDrawListAndHitTesting) {
    // The centre is read now because the button must not be touched after it is destroyed.
    const glm::vec2 centre = buttons[1]->screenRect().center();
    const size_t quads = ui().drawList().quads().size();
    eng().world().Destroy(buttons[1]->gameObject());
    // Two frames are run, so the checks do not depend on removal and redraw falling in the same
    // frame.
    eng().Step();
    eng().Step();
    EXPECT_LT(ui().drawList().quads().size(), quads);
    // Names are compared instead of expecting no hits, since other graphics such as the backdrop
    // may still lie under this point.
    for (const auto& hit : ui().RaycastAll(centre)) EXPECT_NE(hit.gameObject->name(), "button1");
}

}  // namespace
