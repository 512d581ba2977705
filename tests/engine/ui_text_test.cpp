// Text layout: quads inside the rectangle, wrapping, alignment, overflow, rich styles,
// inline sprites, preferred sizes, and world-space text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/world_text.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/log_capture.h"
#include "tests/support/ui_fixture.h"

namespace {

using engine::TextAnchor;
using engine::UiRect;
using engine::UiText;
using testsupport::UiTest;

constexpr const char* kPangram = "the quick brown fox jumps over the lazy dog";

UiRect BoundsOf(const std::vector<engine::TextQuad>& quads) {
    glm::vec2 mn(1e9f), mx(-1e9f);
    for (const auto& q : quads) {
        mn = glm::min(mn, q.min);
        mx = glm::max(mx, q.max);
    }
    return {mn, mx - mn};
}

class UiTextTest : public UiTest {
  protected:
    UiText& Text(const std::string& s, glm::vec2 rectSize, float fontSize = 40.f) {
        if (!canvas) canvas = &MakeCanvas("canvas");
        auto& rt = MakeRect("text" + std::to_string(++count), &canvas->transform(), rectSize);
        auto& t = rt.gameObject().AddComponent<UiText>();
        t.text = s;
        t.fontSize = fontSize;
        return t;
    }
    // Quads in the frame's draw list whose texture is `tex` (any when null).
    std::vector<engine::Quad2D> Drawn(const engine::Image* tex = nullptr) {
        std::vector<engine::Quad2D> out;
        for (const auto& q : ui().drawList().quads())
            if (!tex || q.texture == tex) out.push_back(q);
        return out;
    }
    engine::Canvas* canvas = nullptr;
    int count = 0;
};

TEST_F(UiTextTest, WrappedTextStaysInsideItsRectangle) {
    const float widths[] = {300, 180, 520};
    for (float w : widths) {
        SCOPED_TRACE(w);
        UiText& t = Text(kPangram, {w, 600});
        const auto& l = t.layout();
        ASSERT_FALSE(l.quads.empty());
        EXPECT_GT(l.lineCount, 1);
        EXPECT_LE(l.textSize.x, w);
        const UiRect b = BoundsOf(l.quads);
        EXPECT_GE(b.min.x, -2.f);  // a glyph may overhang its advance by a pixel or two
        EXPECT_LE(b.max().x, w + 2.f);
        EXPECT_LE(b.max().y, 600.f);
    }
    // Narrower boxes need more lines.
    EXPECT_GT(Text(kPangram, {180, 600}).layout().lineCount,
              Text(kPangram, {520, 600}).layout().lineCount);
    // 35 letters, each its own quad, however the lines fall.
    EXPECT_EQ(Text(kPangram, {180, 600}).layout().quads.size(), 35u);
}

TEST_F(UiTextTest, PreferredWidthIsTheWidthAtWhichTheTextNoLongerWraps) {
    UiText& t = Text(kPangram, {100, 100});
    const float pw = t.preferredWidth();
    EXPECT_GT(pw, 0.f);
    UiText& exact = Text(kPangram, {pw, 100});
    EXPECT_EQ(exact.layout().lineCount, 1);
    UiText& tight = Text(kPangram, {pw - 1.f, 100});
    EXPECT_EQ(tight.layout().lineCount, 2);
    // Preferred height follows the current width.
    EXPECT_NEAR(exact.preferredHeight(), exact.layout().textSize.y, 1e-3f);
    EXPECT_NEAR(tight.preferredHeight(), 2.f * exact.preferredHeight(), 1e-2f);
    // A word longer than the line is broken between characters rather than lost.
    UiText& word = Text("abcdefghijklmnopqrstuvwxyz", {100, 600});
    EXPECT_GT(word.layout().lineCount, 2);
    EXPECT_EQ(word.layout().quads.size(), 26u);
    EXPECT_LE(word.layout().textSize.x, 100.f);
}

TEST_F(UiTextTest, NewlinesAndOverflowModes) {
    EXPECT_EQ(Text("a\nb\n\nc", {500, 500}).layout().lineCount, 4);
    UiText& overflow = Text(kPangram, {100, 100});
    overflow.horizontalOverflow = UiText::HorizontalOverflow::Overflow;
    EXPECT_EQ(overflow.layout().lineCount, 1);
    EXPECT_GT(overflow.layout().textSize.x, 100.f);

    UiText& all = Text(kPangram, {150, 100});
    UiText& cut = Text(kPangram, {150, 100});
    cut.verticalOverflow = UiText::VerticalOverflow::Truncate;
    EXPECT_GT(all.layout().textSize.y, 100.f);
    EXPECT_LE(cut.layout().textSize.y, 100.f);
    EXPECT_LT(cut.layout().lineCount, all.layout().lineCount);
    EXPECT_GE(BoundsOf(cut.layout().quads).min.y, 0.f);
}

TEST_F(UiTextTest, AlignmentPlacesTheBlockInTheRectangle) {
    const glm::vec2 rect(600, 300);
    const float em = 40;
    for (int a = 0; a < 9; ++a) {
        SCOPED_TRACE(a);
        UiText& t = Text("Hg", rect, em);
        t.alignment = static_cast<TextAnchor>(a);
        const UiRect b = BoundsOf(t.layout().quads);
        const float fx = engine::AnchorFractionX(t.alignment);
        const float fy = engine::AnchorFractionFromTop(t.alignment);
        // Horizontal: the glyphs' box sits at the left edge, centre or right edge.
        EXPECT_NEAR(b.min.x + (b.size.x - rect.x) * fx, 0.f, 0.15f * em);
        // Vertical: the line box (ascent to descent) sits at the top, middle or bottom.
        const float lineTop = rect.y - (rect.y - t.layout().textSize.y) * fy;
        EXPECT_LE(b.max().y, lineTop + 1e-3f);
        EXPECT_GE(b.min.y, lineTop - t.layout().textSize.y - 1e-3f);
        EXPECT_LT(lineTop - b.max().y, 0.35f * em);
    }
}

TEST_F(UiTextTest, RichStylesReachTheDrawnQuads) {
    UiText& t = Text("A<color=red>B</color><size=80>C</size><b>D</b>", {800, 200});
    t.color = {0, 0, 1, 1};
    t.gameObject().AddComponent<engine::CanvasGroup>().alpha = 0.5f;
    eng().Step();
    const auto quads = Drawn();
    ASSERT_EQ(quads.size(), 4u);
    const glm::vec4 blueHalf(0, 0, 1, 0.5f), redHalf(1, 0, 0, 0.5f);
    EXPECT_EQ(quads[0].colour, blueHalf);
    EXPECT_EQ(quads[1].colour, redHalf);  // a tag's colour replaces the text's; alpha multiplies
    EXPECT_EQ(quads[2].colour, blueHalf);
    const auto height = [](const engine::Quad2D& q) { return q.corners[2].y - q.corners[0].y; };
    EXPECT_NEAR(height(quads[2]) / height(quads[0]), 2.f, 0.15f);  // "C" at twice the size
    EXPECT_NE(quads[3].texture, quads[0].texture);                 // bold face, its own atlas
    EXPECT_EQ(quads[0].texture, quads[1].texture);
    for (const auto& q : quads) {
        ASSERT_NE(q.texture, nullptr);
        EXPECT_GE(q.uvs[3].x, 0.f);
        EXPECT_LE(q.uvs[1].x, 1.f);
    }
    // Colour alone changes without a new layout, and shows at once.
    t.color = {0, 1, 0, 1};
    eng().Step();
    EXPECT_EQ(Drawn()[0].colour, glm::vec4(0, 1, 0, 0.5f));
}

TEST_F(UiTextTest, InlineSpritesAreLineHighBoxesWithTheirAspect) {
    auto coin = engine::Image::Solid(64, 32, {1, 1, 0, 1});
    UiText& t = Text("<sprite index=0>+25", {800, 200});
    t.spriteAsset = {coin};
    const auto& l = t.layout();
    ASSERT_EQ(l.quads.size(), 4u);
    const engine::TextQuad& box = l.quads[0];
    EXPECT_TRUE(box.sprite);
    EXPECT_EQ(box.texture, coin.get());
    const glm::vec2 size = box.max - box.min;
    EXPECT_NEAR(size.x, 2.f * size.y, 1e-3f);
    EXPECT_NEAR(size.y, l.textSize.y, 1e-3f);      // one line: the box is the line's height
    EXPECT_LE(box.max.x, l.quads[1].min.x + 2.f);  // the "+" follows the box

    testsupport::LogCapture log;
    UiText& missing = Text("<sprite index=3>7", {800, 200});
    missing.spriteAsset = {coin};
    EXPECT_EQ(missing.layout().quads.size(), 1u);  // the digit only
    UiText& literal = Text("<foo>x", {800, 200});
    EXPECT_EQ(literal.layout().quads.size(), 6u);  // the tag is drawn as written
    eng().RunFrames(3);                            // warned once, not every frame
    const auto& warnings = log.lines();
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("sprite 3"), std::string::npos);
    EXPECT_NE(warnings[1].find("<foo>"), std::string::npos);
}

TEST_F(UiTextTest, BiggerTextMeasuresBigger) {
    UiText& small = Text("Score", {0, 0}, 20);
    UiText& big = Text("Score", {0, 0}, 40);
    UiText& rich = Text("<size=40>Score</size>", {0, 0}, 20);
    EXPECT_NEAR(big.preferredWidth(), 2.f * small.preferredWidth(), 0.5f);
    EXPECT_NEAR(rich.preferredWidth(), big.preferredWidth(), 1e-3f);
    EXPECT_FLOAT_EQ(Text("", {0, 0}).preferredWidth(), 0.f);
}

TEST_F(UiTextTest, WorldTextIsProjectedBelowTheCanvasesFarthestFirst) {
    // An orthographic side view: 100 pixels per world unit, the origin at the screen centre.
    ui().SetWorldToScreen([](const glm::vec3& w) -> std::optional<glm::vec3> {
        if (w.z > 5.f) return std::nullopt;  // "behind the camera"
        return glm::vec3(960.f + w.x * 100.f, 540.f + w.y * 100.f, 10.f - w.z);
    });
    auto& near = world().CreateObject("near").AddComponent<engine::WorldText>();
    near.text = "42";
    near.transform().SetPosition({1, 2, 0});
    auto& far = world().CreateObject("far").AddComponent<engine::WorldText>();
    far.text = "7";
    far.fontSize = 0.8f;
    far.color = {1, 0, 0, 1};
    far.transform().SetPosition({-1, 0, -3});
    auto& hidden = world().CreateObject("hidden").AddComponent<engine::WorldText>();
    hidden.text = "x";
    hidden.transform().SetPosition({0, 0, 9});
    auto& panel = MakeRect("panel", &MakeCanvas("canvas").transform(), {10, 10});
    panel.gameObject().AddComponent<engine::UiImage>();
    eng().Step();

    const auto& quads = ui().drawList().quads();
    ASSERT_EQ(quads.size(), 4u);  // "7", "4", "2", then the canvas image
    EXPECT_EQ(quads[0].colour, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(quads[3].texture, nullptr);
    // "42" centred on its projected point, about 0.4 units (40 px) per em.
    glm::vec2 mn = quads[1].corners[0], mx = quads[2].corners[2];
    EXPECT_NEAR((mn.x + mx.x) * 0.5f, 1060.f, 3.f);
    EXPECT_NEAR((mn.y + mx.y) * 0.5f, 740.f, 6.f);
    EXPECT_NEAR(mx.y - mn.y, 40.f * 0.73f, 4.f);  // digit height is about 0.73 em
    // "7" at twice the size.
    EXPECT_NEAR(quads[0].corners[2].y - quads[0].corners[0].y, 2.f * (mx.y - mn.y), 4.f);

    ui().SetWorldToScreen({});
    eng().Step();
    EXPECT_EQ(ui().drawList().quads().size(), 1u);  // without a camera: canvases only
}

}  // namespace

namespace {

TEST_F(UiTextTest, GrowingAnAtlasRefreshesTextsLaidOutBefore) {
    // At 128 px per em (an exact raster size) a glyph's texels match its screen pixels.
    UiText& first = Text("Hello", {2000, 400}, 128);
    eng().Step();
    const engine::Image* atlas = ui().drawList().quads().at(0).texture;
    ASSERT_NE(atlas, nullptr);
    const int areaBefore = atlas->width * atlas->height;
    // Many glyphs outside the first baked range fill the atlas until it grows.
    std::string many;
    const auto add = [&](char32_t from, char32_t to) {
        for (char32_t cp = from; cp < to; ++cp) {
            many += static_cast<char>(0xC0 | (cp >> 6));
            many += static_cast<char>(0x80 | (cp & 0x3F));
        }
    };
    add(0x100, 0x180);  // Latin Extended-A
    add(0x400, 0x460);  // Cyrillic
    UiText& second = Text(many, {40000, 400}, 128);
    second.horizontalOverflow = UiText::HorizontalOverflow::Overflow;
    second.rectTransform().SetAnchoredPosition({0, -400});  // below the first text
    eng().Step();
    ASSERT_GT(atlas->width * atlas->height, areaBefore);
    // The first text's quads, drawn in that same frame, already use the grown atlas.
    int checked = 0;
    for (const auto& q : ui().drawList().quads()) {
        if (q.texture != atlas || q.corners[0].y < 340) continue;
        const glm::vec2 texels = (q.uvs[1] - q.uvs[3]) * glm::vec2(atlas->width, atlas->height);
        const glm::vec2 pixels = q.corners[2] - q.corners[0];
        EXPECT_NEAR(texels.x, pixels.x, 1e-2f);
        EXPECT_NEAR(texels.y, pixels.y, 1e-2f);
        ++checked;
    }
    EXPECT_EQ(checked, 5);
    (void)first;
}

TEST_F(UiTextTest, BadInputDrawsSafely) {
    engine::log::SetQuiet(true);
    struct Case {
        const char* name;
        std::string text;
        float fontSize;
        size_t quads;
    };
    const Case cases[] = {
        {"invalid UTF-8 shows replacement marks",
         "a\xff\xfe"
         "b\xe2\x82",
         40, 5},
        {"negative size draws nothing", "abc", -10, 0},
        {"not-a-number size draws nothing", "abc", NAN, 0},
        {"zero size inside markup", "a<size=0>bc</size>d", 40, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiText& t = Text(c.text, {500, 200}, c.fontSize);
        EXPECT_EQ(t.layout().quads.size(), c.quads);
        eng().Step();
    }
    // No font file: nothing is laid out, with a warning, and nothing breaks.
    testsupport::LogCapture log;
    engine::FontLibrary missing("/nonexistent-font-dir");
    engine::TextLayout layout;
    engine::LayoutText("abc", {}, {100, 100}, 1.f, {}, missing, layout);
    EXPECT_TRUE(layout.quads.empty());
    EXPECT_EQ(engine::MeasureText("abc", {}, 0.f, {}, missing), glm::vec2(0.f));
    const auto& warnings = log.lines();
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings[0].find("cannot be read"), std::string::npos);
}

// Buffers kept from earlier (longer, wrapped, styled) texts lay the next one out exactly as
// fresh ones do, and a changed number is laid out again without allocating.
TEST_F(UiTextTest, ReusedShapingBuffersLayOutLikeFreshOnesWithoutAllocating) {
    engine::FontLibrary& fonts = ui().fonts();
    engine::TextSettings wrapped;
    engine::TextSettings centred;
    centred.alignment = TextAnchor::MiddleCenter;
    centred.richText = false;
    struct Case {
        std::string text;
        engine::TextSettings settings;
        glm::vec2 rect;
    };
    const Case cases[] = {
        {kPangram, wrapped, {300, 400}},
        {"<b>12</b> <color=red>hits</color>\nnext <size=150%>line</size>", wrapped, {500, 300}},
        {"x 3", centred, {200, 100}},
        {"", wrapped, {100, 100}},
        {"a <b>bold</b> word wrapped here", wrapped, {120, 400}},
    };
    engine::TextShapingBuffers buffers;
    engine::TextLayout reused;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::TextLayout fresh;
        engine::LayoutText(c.text, c.settings, c.rect, 1.f, {}, fonts, fresh);
        engine::LayoutText(c.text, c.settings, c.rect, 1.f, {}, fonts, reused, &buffers);
        EXPECT_EQ(reused.lineCount, fresh.lineCount);
        EXPECT_EQ(reused.textSize, fresh.textSize);
        ASSERT_EQ(reused.quads.size(), fresh.quads.size());
        for (size_t i = 0; i < fresh.quads.size(); ++i) {
            const engine::TextQuad &a = reused.quads[i], &b = fresh.quads[i];
            EXPECT_TRUE(a.min == b.min && a.max == b.max && a.uvMin == b.uvMin &&
                        a.uvMax == b.uvMax && a.colour == b.colour && a.texture == b.texture &&
                        a.ownColour == b.ownColour)
                << "quad " << i;
        }
        EXPECT_EQ(engine::MeasureText(c.text, c.settings, c.rect.x, {}, fonts, &buffers),
                  engine::MeasureText(c.text, c.settings, c.rect.x, {}, fonts));
    }
    engine::LayoutText("<b>x 95</b>", wrapped, {300, 100}, 1.f, {}, fonts, reused, &buffers);
    testsupport::CountAllocations count;
    engine::LayoutText("<b>x 12</b>", wrapped, {300, 100}, 1.f, {}, fonts, reused, &buffers);
    EXPECT_EQ(count.count(), 0u);
    EXPECT_EQ(reused.quads.size(), 3u);  // the space draws nothing
}

}  // namespace
