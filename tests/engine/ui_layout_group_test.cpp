// Layout groups, layout elements and size fitters: child positions and sizes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_text.h"
#include "tests/support/ui_fixture.h"

namespace {

using engine::LayoutElement;
using engine::RectTransform;
using engine::TextAnchor;
using engine::VerticalLayoutGroup;
using testsupport::UiTest;

// A 400 x 600 container at the screen centre: x 760..1160, y 240..840. Padding left 10,
// right 20, top 30, bottom 40, so the inner area is x 770..1140, y 280..810.
class LayoutGroupTest : public UiTest {
  protected:
    // Call this before Child, which parents its rectangles to box. Each call makes a new canvas
    // and points box at the new container.
    template <class Group>
    Group& Container() {
        auto& canvas = MakeCanvas("canvas");
        box = &MakeRect("box", &canvas.transform(), {400, 600});
        auto& g = box->gameObject().AddComponent<Group>();
        g.padding = {10, 20, 30, 40};
        g.spacing = 5;
        return g;
    }
    // Children are added in layout order, so kids[i] is the i-th sibling. The count also supplies
    // the number in the name.
    RectTransform& Child(glm::vec2 size) {
        auto& rt = MakeRect("child" + std::to_string(kids.size()), &box->transform(), size);
        kids.push_back(&rt);
        return rt;
    }
    // Runs the layout directly, without stepping a frame.
    void Layout() { ui().UpdateLayout(); }
    // The minimum is the lower left corner, as y grows upwards. The object's name is printed on
    // failure because the tests call this for several children.
    static void ExpectRect(const RectTransform& rt, glm::vec2 min, glm::vec2 size) {
        const engine::UiRect r = rt.screenRect();
        EXPECT_NEAR(r.min.x, min.x, 1e-2f) << rt.gameObject().name();
        EXPECT_NEAR(r.min.y, min.y, 1e-2f) << rt.gameObject().name();
        EXPECT_NEAR(r.size.x, size.x, 1e-2f) << rt.gameObject().name();
        EXPECT_NEAR(r.size.y, size.y, 1e-2f) << rt.gameObject().name();
    }

    RectTransform* box = nullptr;
    std::vector<RectTransform*> kids;
};

TEST_F(LayoutGroupTest, ChildrenOfFixedSizeStackDownFromTheAlignment) {
    struct Case {
        TextAnchor alignment;
        float blockTop;  // top of the first child
        float columnX;   // where a child of width w starts: columnX(w) = base + k * (370 - w)
        float k;
    };
    // Block height 50 + 60 + 70 + 2 x 5 = 190 in an inner height of 530.
    const Case cases[] = {{TextAnchor::UpperLeft, 810, 770, 0.f},
                          {TextAnchor::MiddleCenter, 810 - (530 - 190) / 2.f, 770, 0.5f},
                          {TextAnchor::LowerRight, 280 + 190, 770, 1.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        // Each case starts the engine again, sets the screen size for it and drops the pointers
        // from the case before, so that kids[i] lines up with sizes[i].
        StartEngine();
        input().SetScreenSize({1920, 1080});
        kids.clear();
        auto& g = Container<VerticalLayoutGroup>();
        // With control and expansion both off, the children keep their own sizes and the group
        // only places them.
        g.childControlWidth = g.childControlHeight = false;
        g.childForceExpandWidth = g.childForceExpandHeight = false;
        g.childAlignment = c.alignment;
        const glm::vec2 sizes[] = {{100, 50}, {150, 60}, {200, 70}};
        for (glm::vec2 s : sizes) Child(s);
        Layout();
        float top = c.blockTop;
        for (size_t i = 0; i < kids.size(); ++i) {
            const glm::vec2 s = sizes[i];
            // For the first child in the centred case the top is 810 - 170 = 640. Its x is 770 +
            // 0.5 x (370 - 100) = 905 and its lower edge is 640 - 50 = 590.
            ExpectRect(*kids[i], {c.columnX + c.k * (370 - s.x), top - s.y}, s);
            top -= s.y + 5;
        }
    }
}

TEST_F(LayoutGroupTest, ControlledChildrenShareTheSpaceByLayoutSizes) {
    auto& g = Container<VerticalLayoutGroup>();  // control and expand both ways (defaults)
    for (int i = 0; i < 3; ++i) Child({10, 10});
    Layout();
    // No layout sizes: every child is flexible and gets an equal share of 530 - 10.
    const float h = (530.f - 10.f) / 3.f;
    // Each height is 520 / 3, about 173.33. The second child ends two heights and one gap below
    // the top, at about 458.33.
    for (int i = 0; i < 3; ++i) ExpectRect(*kids[i], {770, 810 - (i + 1) * h - i * 5.f}, {370, h});

    // Preferred heights, one flexible child taking the rest; widths from preferred widths.
    g.childForceExpandWidth = g.childForceExpandHeight = false;
    const float pref[] = {50, 60, 70};
    for (int i = 0; i < 3; ++i) {
        auto& le = kids[i]->gameObject().AddComponent<LayoutElement>();
        le.preferredHeight = pref[i];
        // Without forced expansion a controlled child gets its preferred width, here 100, 200 and
        // 300, and not the full 370.
        le.preferredWidth = 100.f * (i + 1);
    }
    // The preferred heights and gaps take 180 + 10 = 190 of 530. The remaining 340 all goes to the
    // only flexible child, which grows from 60 to 400.
    kids[1]->gameObject().GetComponent<LayoutElement>()->flexibleHeight = 1;
    Layout();
    ExpectRect(*kids[0], {770, 810 - 50}, {100, 50});
    ExpectRect(*kids[1], {770, 810 - 55 - 400}, {200, 60 + 340});
    ExpectRect(*kids[2], {770, 280}, {300, 70});

    // Minimum sizes hold when the preferred ones do not fit.
    box->SetSizeDelta({400, 70 + 10 + 60});
    for (int i = 0; i < 3; ++i) {
        auto* le = kids[i]->gameObject().GetComponent<LayoutElement>();
        // The preferred heights still add up to 180 while only 60 is available, so the children
        // have to shrink to these minimums.
        le->minHeight = 20;
        // Takes back the flexible height given to the middle child above, so that all three are
        // treated alike.
        le->flexibleHeight = -1;
    }
    Layout();  // inner height 60: exactly the three minimums (and the spacing)
    for (auto* k : kids) EXPECT_NEAR(k->rect().size.y, 20, 1e-3f);
}

TEST_F(LayoutGroupTest, ScaleCountsOnlyWhenAsked) {
    auto& g = Container<VerticalLayoutGroup>();
    g.childControlWidth = g.childControlHeight = false;
    g.childForceExpandWidth = g.childForceExpandHeight = false;
    auto& grown = Child({100, 100});
    auto& next = Child({100, 100});
    // Scaling leaves the rectangle at 100 but makes it look 150 high.
    grown.SetLocalScale({1.5f, 1.5f, 1});
    g.childScaleHeight = true;
    Layout();
    // The next child starts at 655 when the scaled height counts, and at 705 when it does not.
    EXPECT_NEAR(next.screenRect().max().y, 810 - 150 - 5, 1e-2f);
    // A growing row that must not push its neighbours: scale left out of the heights.
    g.childScaleHeight = false;
    Layout();
    EXPECT_NEAR(next.screenRect().max().y, 810 - 100 - 5, 1e-2f);
}

TEST_F(LayoutGroupTest, IgnoredInactiveAndReversedChildren) {
    auto& g = Container<VerticalLayoutGroup>();
    g.childControlWidth = g.childControlHeight = false;
    g.childForceExpandWidth = g.childForceExpandHeight = false;
    auto& a = Child({100, 50});
    auto& hidden = Child({100, 50});
    auto& free = Child({100, 50});
    auto& b = Child({100, 50});
    hidden.gameObject().SetActive(false);
    free.gameObject().AddComponent<LayoutElement>().ignoreLayout = true;
    // An unusual x serves as a marker: had the group placed this child, the value would be gone.
    free.SetAnchoredPosition({-123, 0});
    Layout();
    ExpectRect(a, {770, 760}, {100, 50});
    // The second visible child starts at 760 - 5 = 755 and ends at 705. The hidden and the ignored
    // child between them take up neither height nor a gap.
    ExpectRect(b, {770, 705}, {100, 50});
    EXPECT_NEAR(free.anchoredPosition().x, -123, 1e-3f);
    // Only the placement is reversed, so the two children swap places while the siblings keep
    // their order.
    g.reverseArrangement = true;
    Layout();
    ExpectRect(b, {770, 760}, {100, 50});
    ExpectRect(a, {770, 705}, {100, 50});
}

TEST_F(LayoutGroupTest, HorizontalRowWithAFitterSizesItsContainer) {
    auto& g = Container<engine::HorizontalLayoutGroup>();
    g.childControlWidth = g.childControlHeight = false;
    g.childForceExpandWidth = g.childForceExpandHeight = false;
    g.childAlignment = TextAnchor::MiddleLeft;
    // The fitter sits on the same object as the group and takes its size from what the group
    // prefers, replacing the 400 x 600 set in Container.
    auto& fit = box->gameObject().AddComponent<engine::ContentSizeFitter>();
    fit.horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    fit.verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    Child({100, 40});
    Child({50, 80});
    eng().Step();
    // 10 + 100 + 5 + 50 + 20 wide; 30 + 80 + 40 high.
    EXPECT_NEAR(box->rect().size.x, 185, 1e-3f);
    EXPECT_NEAR(box->rect().size.y, 150, 1e-3f);
    // The fitter has resized the container, so the children are checked relative to its actual
    // corner, not to fixed screen positions.
    const engine::UiRect r = box->screenRect();
    // The 40 high child has 80 - 40 = 40 to spare in the row, half of it below. That puts it 20
    // above the bottom padding of 40.
    ExpectRect(*kids[0], {r.min.x + 10, r.min.y + 40 + 20}, {100, 40});  // middle of the 80 row
    // x is the left padding, the first child and one gap: 10 + 100 + 5 = 115.
    ExpectRect(*kids[1], {r.min.x + 115, r.min.y + 40}, {50, 80});
}

TEST_F(LayoutGroupTest, WrappedTextGetsItsHeightFromTheWidthItIsGiven) {
    auto& g = Container<VerticalLayoutGroup>();
    g.childForceExpandHeight = false;
    // The rectangle starts with no size, so whatever it has after the pass came from the group.
    auto& textRect = Child({0, 0});
    auto& text = textRect.gameObject().AddComponent<engine::UiText>();
    text.text = "a fairly long line of words that has to wrap inside the column";
    text.fontSize = 40;
    Layout();
    // The width has to be settled before the height, because the number of lines depends on it.
    EXPECT_NEAR(textRect.rect().size.x, 370, 1e-3f);
    EXPECT_GT(text.layout().lineCount, 1);
    // The two comparisons belong together: the height given must be both what the text asks for
    // and what its wrapped lines really take up. A height worked out for another width would fail
    // here.
    EXPECT_NEAR(textRect.rect().size.y, text.preferredHeight(), 1e-3f);
    EXPECT_NEAR(textRect.rect().size.y, text.layout().textSize.y, 1e-3f);
}

}  // namespace
