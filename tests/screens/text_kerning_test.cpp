// Letter spacing of interface text: a kerning pair moves the second letter of the pair and
// nothing after it (the "Tu" of "Tutorial" tucks the u under the T; the t keeps its place
// after the u).
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"

namespace {

engine::TextLayout Layout(engine::FontLibrary& fonts, const std::string& text, bool bold) {
    engine::TextSettings s;
    s.fontSize = 100.f;
    s.bold = bold;
    s.wrap = false;
    engine::TextLayout out;
    engine::LayoutText(text, s, {2000.f, 200.f}, 1.f, {}, fonts, out);
    return out;
}

float GapAfter(const engine::TextLayout& l, size_t i) {
    return l.quads[i + 1].min.x - l.quads[i].max.x;
}

TEST(TextKerningTest, APairMovesItsSecondLetterOnly) {
    engine::FontLibrary fonts;
    for (bool bold : {false, true}) {
        SCOPED_TRACE(bold ? "bold" : "regular");
        engine::FontFace& face =
            *fonts.Face(bold ? engine::FontStyle::Bold : engine::FontStyle::Regular);
        const int T = face.GlyphIndex('T'), u = face.GlyphIndex('u');
        const float kern = face.Kerning(T, u, 100.f);
        ASSERT_LT(kern, -1.f) << "the font kerns T and u";

        // The u sits one advance of T plus the pair's kerning after the T's pen position.
        const engine::TextLayout tu = Layout(fonts, "Tu", bold);
        const engine::TextLayout uAlone = Layout(fonts, "u", bold);
        const engine::TextLayout tAlone = Layout(fonts, "T", bold);
        ASSERT_EQ(tu.quads.size(), 2u);
        const float penT = tu.quads[0].min.x - tAlone.quads[0].min.x;
        EXPECT_NEAR(tu.quads[1].min.x - uAlone.quads[0].min.x - penT, face.Advance(T, 100.f) + kern,
                    0.01f);

        // After the pair everything keeps the spacing it has without the T.
        const engine::TextLayout word = Layout(fonts, "Tutorial", bold);
        const engine::TextLayout rest = Layout(fonts, "utorial", bold);
        ASSERT_EQ(word.quads.size(), 8u);
        for (size_t i = 0; i + 1 < rest.quads.size(); ++i)
            EXPECT_NEAR(GapAfter(word, i + 1), GapAfter(rest, i), 0.01f)
                << "after letter " << i + 1;
        EXPECT_NEAR(word.textSize.x - rest.textSize.x, face.Advance(T, 100.f) + kern, 0.01f);
    }
}

}  // namespace
