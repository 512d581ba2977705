// Pointer routing through the real frame loop: hit order across canvases and siblings,
// blockers, groups, interactability, click semantics, toggles.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "tests/support/ui_fixture.h"

namespace {

using engine::UiButton;
using engine::UiImage;
using testsupport::UiTest;

class UiPointerTest : public UiTest {
  protected:
    // The two pointers have no initial value; Button sets them right after adding the record.
    struct Clickable {
        UiImage* image;
        UiButton* button;
        int clicks = 0;
    };

    engine::Canvas& CanvasAt(const std::string& name, int order) { return MakeCanvas(name, order); }

    UiImage& Image(const std::string& name, engine::Transform& parent, glm::vec2 size,
                   glm::vec2 pos = {0, 0}) {
        auto& rt = MakeRect(name, &parent, size, pos);
        return rt.gameObject().AddComponent<UiImage>();
    }

    // A 200 x 100 button centred `pos` units from the canvas centre.
    Clickable& Button(const std::string& name, engine::Transform& parent, glm::vec2 pos = {0, 0}) {
        auto& c = clickables_.emplace_back();
        c.image = &Image(name, parent, {200, 100}, pos);
        c.button = &c.image->gameObject().AddComponent<UiButton>();
        // The listener refers to the record itself, so the record must stay alive and in place for
        // as long as the button can be clicked.
        c.button->onClick.Subscribe([&c] { ++c.clicks; });
        return c;
    }

    // Keeps the order of the raycast, so a test can check which hit is on top as well as which
    // objects were hit.
    std::vector<std::string> HitNames(glm::vec2 p) {
        std::vector<std::string> names;
        for (const auto& h : ui().RaycastAll(p)) names.push_back(h.gameObject->name());
        return names;
    }

    // The middle of the 1920 x 1080 screen, where a child placed at {0, 0} is centred.
    static constexpr glm::vec2 kCentre{960, 540};
    std::deque<Clickable> clickables_;  // stable addresses for the listeners
};

TEST_F(UiPointerTest, HitsComeTopMostFirstAcrossCanvasesAndSiblings) {
    auto& low = CanvasAt("low", -1);
    auto& mid = CanvasAt("mid", 0);
    auto& high = CanvasAt("high", 5);
    Image("c", low.transform(), {300, 300});
    Image("a1", mid.transform(), {300, 300});
    auto& a2 = Image("a2", mid.transform(), {300, 300});
    Image("a2child", a2.transform(), {50, 50});
    Image("b", high.transform(), {300, 300});
    Image("elsewhere", high.transform(), {10, 10}, {500, 0});
    // Canvases come by descending order. Within the middle one, the child lies over its parent a2,
    // and a2 lies over its earlier sibling a1. The image moved 500 to the side is not hit.
    EXPECT_EQ(HitNames(kCentre), (std::vector<std::string>{"b", "a2child", "a2", "a1", "c"}));
    EXPECT_TRUE(HitNames({5, 5}).empty());

    // Raising a canvas's order at run time puts it on top (the settings screen does this).
    low.sortingOrder = 10;
    // No frame is run in between, so a raycast has to use the current order and not one remembered
    // from the last frame.
    EXPECT_EQ(HitNames(kCentre).front(), "c");
    // Equal orders: the canvas enabled later is on top.
    low.sortingOrder = 5;
    // Switching the canvas off and on makes it the one enabled last, which decides between the two
    // orders of 5.
    high.gameObject().SetActive(false);
    high.gameObject().SetActive(true);
    EXPECT_EQ(HitNames(kCentre).front(), "b");
}

TEST_F(UiPointerTest, OnlyTheTopMostControlGetsTheClick) {
    auto& under = Button("under", CanvasAt("under", 0).transform());
    auto& over = Button("over", CanvasAt("over", 1).transform(), {50, 0});
    // The lower button covers x from 860 to 1060 and the upper one 910 to 1110. This tap at 1010
    // is on both, while the one at 870 below is only on the lower one.
    Tap(kCentre + glm::vec2(50, 0));
    EXPECT_EQ(over.clicks, 1);
    EXPECT_EQ(under.clicks, 0);
    Tap(kCentre + glm::vec2(-90, 0));  // only the lower button is there
    EXPECT_EQ(under.clicks, 1);
    EXPECT_EQ(over.clicks, 1);
}

TEST_F(UiPointerTest, WhatLiesOverAControlDecidesWhetherItIsClicked) {
    struct Case {
        const char* name;
        // Plain function pointers are enough because the lambdas capture nothing.
        void (*cover)(UiImage& coverImage, engine::Canvas& coverCanvas);
        bool clicked;
    };
    const Case cases[] = {
        {"transparent blocker swallows", [](UiImage& i, engine::Canvas&) { i.color.a = 0; }, false},
        {"non-raycast image ignored", [](UiImage& i, engine::Canvas&) { i.raycastTarget = false; },
         true},
        {"group without raycasts passes through",
         [](UiImage& i, engine::Canvas&) {
             i.gameObject().AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
         },
         true},
        {"invisible group still blocks",
         [](UiImage& i, engine::Canvas&) {
             i.gameObject().AddComponent<engine::CanvasGroup>().alpha = 0;
         },
         false},
        {"display-only canvas passes through",
         [](UiImage&, engine::Canvas& c) { c.acceptsPointer = false; }, true},
        {"disabled blocker object",
         [](UiImage& i, engine::Canvas&) { i.gameObject().SetActive(false); }, true},
        {"disabled blocker component", [](UiImage& i, engine::Canvas&) { i.SetEnabled(false); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The engine is started again before the records are cleared, since listeners on the
        // previous buttons refer to those records.
        StartEngine();
        input().SetScreenSize({1920, 1080});
        clickables_.clear();
        auto& target = Button("target", CanvasAt("game", 0).transform());
        auto& coverCanvas = CanvasAt("blocker", 50);
        auto& cover = Image("cover", coverCanvas.transform(), {0, 0});
        // Stretching replaces the zero size given above, so the cover reaches the tap point
        // wherever that is on the canvas.
        cover.rectTransform().StretchToParent();
        cover.color = {0, 0, 0, 0.2f};
        c.cover(cover, coverCanvas);
        Tap(kCentre);
        EXPECT_EQ(target.clicks, c.clicked ? 1 : 0);
        // This holds in every case: when the cover does not count, the pointer is still over the
        // target button.
        EXPECT_TRUE(ui().IsPointerOverUi());
    }
}

TEST_F(UiPointerTest, ControlsThatCannotBeUsedGetNoClickButStillSwallowThePress) {
    struct Case {
        const char* name;
        void (*disable)(Clickable& top);
        bool lowerClicked;  // the press passes to the button beneath
    };
    const Case cases[] = {
        {"not interactable", [](Clickable& b) { b.button->interactable = false; }, false},
        {"group not interactable",
         [](Clickable& b) {
             b.image->gameObject().AddComponent<engine::CanvasGroup>().interactable = false;
         },
         false},
        {"button component disabled", [](Clickable& b) { b.button->SetEnabled(false); }, false},
        {"object inactive", [](Clickable& b) { b.image->gameObject().SetActive(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartEngine();
        input().SetScreenSize({1920, 1080});
        clickables_.clear();
        auto& lower = Button("lower", CanvasAt("c0", 0).transform());
        auto& top = Button("top", CanvasAt("c1", 1).transform());
        // The upper button is complete before it is disabled, and no frame runs before the tap.
        // The change therefore has to take effect by the time the press is handled.
        c.disable(top);
        Tap(kCentre);
        EXPECT_EQ(top.clicks, 0);
        // The image, not the button, catches the pointer. As long as it is active the press stops
        // there, and only deactivating the whole object lets the lower button have it.
        EXPECT_EQ(lower.clicks, c.lowerClicked ? 1 : 0);
    }
}

TEST_F(UiPointerTest, AClickNeedsDownAndUpOnTheSameControl) {
    auto& canvas = CanvasAt("canvas", 0);
    auto& a = Button("a", canvas.transform(), {-300, 0});
    auto& b = Button("b", canvas.transform(), {300, 0});
    // The buttons span x from 560 to 760 and from 1160 to 1360, so the two points share no
    // control.
    const glm::vec2 onA = kCentre + glm::vec2(-300, 0), onB = kCentre + glm::vec2(300, 0);
    // Neither end of this drag may count: a sees the press without the release, and b the release
    // without the press.
    TapMoving(onA, onB);
    TapMoving(onA, {10, 10});
    EXPECT_EQ(a.clicks, 0);
    EXPECT_EQ(b.clicks, 0);
    // Held for a while, slid off and back on before release: still a click.
    const int64_t f = engine::Time::frameCount() + 1;
    using A = engine::ScriptedPointer::Action;
    // A button reaches 50 above and below its centre, so moving up by 200 leaves it, while 5 to
    // the side stays on it.
    input().Script({{f, A::Down, onA},
                    {f + 2, A::Move, onA + glm::vec2(0, 200)},
                    {f + 4, A::Move, onA + glm::vec2(5, 0)},
                    {f + 6, A::Up, onA + glm::vec2(5, 0)}});
    // Runs frames f and f + 1: the press has happened and the pointer has not yet moved.
    eng().RunFrames(2);
    EXPECT_TRUE(a.button->isPressed());
    EXPECT_LT(a.image->rendererColor.r, 1.f);  // pressed tint
    // Runs f + 2 and f + 3, with the pointer off the button but the press still held.
    eng().RunFrames(2);
    EXPECT_FALSE(a.button->isPressed());  // off the control: looks released
    EXPECT_FLOAT_EQ(a.image->rendererColor.r, 1.f);
    // Runs f + 4 to f + 6, in which the pointer comes back and is released. Fewer frames would end
    // before the release.
    eng().RunFrames(3);
    EXPECT_EQ(a.clicks, 1);
    EXPECT_EQ(b.clicks, 0);
    // A press that starts off every control and ends on one is no click either.
    TapMoving({10, 10}, onB);
    EXPECT_EQ(b.clicks, 0);
}

TEST_F(UiPointerTest, DisabledButtonsShowTheDisabledTint) {
    auto& b = Button("b", CanvasAt("canvas", 0).transform());
    // The tint is applied while a frame runs, so a step is needed before reading it, and again
    // after changing a field.
    eng().Step();
    EXPECT_EQ(b.image->rendererColor, b.button->normalColor);
    b.button->interactable = false;
    eng().Step();
    EXPECT_EQ(b.image->rendererColor, b.button->disabledColor);
    EXPECT_EQ(b.button->state(), engine::UiSelectable::State::Disabled);

    // A button added before its image still tints it.
    auto& rt = MakeRect("late", &CanvasAt("other", 0).transform(), {10, 10});
    // The button has no image to tint at this moment, so it must look for one later and not only
    // when it is added.
    auto& late = rt.gameObject().AddComponent<UiButton>();
    auto& img = rt.gameObject().AddComponent<UiImage>();
    late.interactable = false;
    eng().Step();
    EXPECT_EQ(img.rendererColor, late.disabledColor);
}

TEST_F(UiPointerTest, PressHandlersGetTheDownAtOnce) {
    // A component takes part in pointer events by also deriving from the handler interface, with
    // no further registration here.
    struct PressDown : engine::Component, engine::PointerDownHandler {
        int downs = 0;
        void OnPointerDown(const engine::PointerEventData&) override { ++downs; }
    };
    auto& img = Image("img", CanvasAt("canvas", 0).transform(), {100, 100});
    auto& h = img.gameObject().AddComponent<PressDown>();
    const int64_t f = engine::Time::frameCount() + 1;
    // The script holds a press and no release, so a handler that waited for the full click would
    // still count 0.
    input().Script({{f, engine::ScriptedPointer::Action::Down, kCentre}});
    eng().Step();
    EXPECT_EQ(h.downs, 1);  // in the frame of the press, before release
}

TEST_F(UiPointerTest, AButtonMayDestroyItselfInItsClick) {
    auto& b = Button("b", CanvasAt("canvas", 0).transform());
    // The object is looked up beforehand, so the listener does not need to go through the button
    // it is about to destroy.
    engine::GameObject* go = &b.image->gameObject();
    // This destroys the object that owns the event while the event is being raised, so raising it
    // must cope with losing its owner.
    b.button->onClick.Subscribe([this, go] { world().Destroy(*go); });
    Tap(kCentre);
    // The record lives in the fixture and can still be read, but its image and button pointers
    // must no longer be used.
    EXPECT_EQ(b.clicks, 1);
    eng().RunFrames(2);
    EXPECT_TRUE(HitNames(kCentre).empty());
}

TEST_F(UiPointerTest, PointerOverUiFollowsThePointer) {
    Image("panel", CanvasAt("canvas", 0).transform(), {100, 100});
    // The pointer moves without pressing. The answer is read after a step, once the frame has
    // taken in the new position.
    input().FeedPointerMove(kCentre);
    eng().Step();
    EXPECT_TRUE(ui().IsPointerOverUi());
    input().FeedPointerMove({5, 5});
    eng().Step();
    EXPECT_FALSE(ui().IsPointerOverUi());
}

TEST_F(UiPointerTest, TogglesFlipOnClickAndReportTheirValue) {
    auto& canvas = CanvasAt("canvas", 0);
    auto& bg = Image("toggle", canvas.transform(), {100, 100});
    auto& check = Image("check", bg.transform(), {60, 60});
    auto& toggle = bg.gameObject().AddComponent<engine::UiToggle>();
    toggle.graphic = &check;  // set after the toggle was enabled: still kept in step
    std::vector<bool> seen;
    toggle.onValueChanged.Subscribe([&](bool on) { seen.push_back(on); });
    eng().Step();
    EXPECT_FALSE(toggle.isOn());
    // When off, the mark is hidden through its tint alpha and stays active. It can therefore still
    // catch the press that follows.
    EXPECT_FLOAT_EQ(check.rendererColor.a, 0.f);

    Tap(kCentre);  // the press lands on the check mark and bubbles up to the toggle
    EXPECT_TRUE(toggle.isOn());
    EXPECT_FLOAT_EQ(check.rendererColor.a, 1.f);
    Tap(kCentre);
    EXPECT_FALSE(toggle.isOn());
    // One entry for each flip, holding the new value. Setting up the toggle must not have added
    // one.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    // The quiet setter turns the toggle on without an event, which makes the next call a request
    // for the value it already has. The count stays at 2 after both.
    toggle.SetIsOnWithoutNotify(true);
    toggle.SetIsOn(true);  // no change, no event
    EXPECT_EQ(seen.size(), 2u);
    // A tap that got through would turn the toggle off and add a third entry, so both checks below
    // would notice it.
    toggle.interactable = false;
    Tap(kCentre);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
