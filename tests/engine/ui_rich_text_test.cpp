// Rich-text markup parsing: tags understood, nesting, and malformed tags kept literally.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/rich_text.h"
#include "tests/support/alloc_counter.h"

namespace {

using engine::ParseRichText;
using engine::TextRun;
using engine::TextSize;
using Unit = engine::TextSize::Unit;

// Checks the rich-text parser by comparing the runs it returns with runs built by hand. Small
// builders make an expected run with at most one style set, and everything else keeps the TextRun
// defaults. One table of cases feeds two parameterised tests: the first goes through
// ParseRichText, the second through a parser object that has already handled another text. Two
// standalone tests cover turning a size into a number and parsing again without allocating.
TextRun Text(std::string s) {
    TextRun r;
    r.text = std::move(s);
    return r;
}
TextRun Coloured(std::string s, glm::vec4 c) {
    TextRun r = Text(std::move(s));
    r.colour = c;
    return r;
}
// The value is in the unit's own scale, as written in the tag: 70 for "70%", 1.5 for "1.5em", -4
// for "-4".
TextRun Sized(std::string s, Unit unit, float value) {
    TextRun r = Text(std::move(s));
    r.size = {unit, value};
    return r;
}
TextRun Bold(std::string s) {
    TextRun r = Text(std::move(s));
    r.bold = true;
    return r;
}
// Text stays empty, and the tests compare it, so a sprite has to arrive as a run of its own with
// no characters in it.
TextRun Sprite(int index) {
    TextRun r;
    r.spriteIndex = index;
    return r;
}

const glm::vec4 kRed{1, 0, 0, 1};
// Green is 235/255 and blue 4/255, so a parser giving pure {1, 1, 0} for the name would miss the
// 1e-4 tolerance.
const glm::vec4 kYellow{1.f, 0.92156863f, 0.015686275f, 1.f};
const glm::vec4 kWhite{1, 1, 1, 1};

struct Case {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    std::string input;
    std::vector<TextRun> expected;
    // Not every literal counts: "<i>x</i>" gives 2, one per tag, but "a<color=red" without its
    // bracket, the bare "<" in "1 < 2" and stray closing tags give 0.
    int problems;  // tags reported as not understood
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of a raw
// dump of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class RichTextParse : public ::testing::TestWithParam<Case> {};

TEST_P(RichTextParse, GivesExpectedRuns) {
    const Case& c = GetParam();
    std::vector<std::string> problems;
    const auto runs = ParseRichText(c.input, &problems);
    // Fatal, because the loop indexes both lists by the same i.
    ASSERT_EQ(runs.size(), c.expected.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        EXPECT_EQ(runs[i].text, c.expected[i].text);
        EXPECT_EQ(runs[i].spriteIndex, c.expected[i].spriteIndex);
        EXPECT_EQ(runs[i].bold, c.expected[i].bold);
        EXPECT_EQ(runs[i].size, c.expected[i].size);
        // Fatal too: the next block dereferences both colours after testing only the parsed one.
        ASSERT_EQ(runs[i].colour.has_value(), c.expected[i].colour.has_value());
        if (runs[i].colour) {
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR((*runs[i].colour)[k], (*c.expected[i].colour)[k], 1e-4f);
        }
    }
    EXPECT_EQ(static_cast<int>(problems.size()), c.problems);
}

// A parser kept from a longer text with tags left open parses the next one as a fresh one does.
TEST_P(RichTextParse, AReusedParserGivesTheSameRuns) {
    const Case& c = GetParam();
    engine::RichTextParser parser;
    // Leaves bold, red and 50% open. If any of them survived into the next call, even the "Plain"
    // case would come back styled.
    parser.Parse("<b><color=red><size=50%>a long first text that leaves its tags open<sprite=2>x");
    std::vector<std::string> problems;
    const auto runs = parser.Parse(c.input, &problems);
    const std::vector<TextRun> fresh = ParseRichText(c.input);
    // Exact equality works here because both sides come from parsing the same input, so colours
    // need no tolerance.
    EXPECT_EQ(std::vector<TextRun>(runs.begin(), runs.end()), fresh);
    EXPECT_EQ(static_cast<int>(problems.size()), c.problems);
}

// Each case runs once per TEST_P. Neighbouring text of equal style is expected as one run:
// "<b>a<b>b</b>c</b>d" gives bold "abc" then "d", which also shows that the inner closing tag
// leaves the outer bold open.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextParse,
    ::testing::Values(
        Case{"Plain", "hello world", {Text("hello world")}, 0}, Case{"Empty", "", {}, 0},
        Case{"NamedColour",
             "a<color=red>b</color>c",
             {Text("a"), Coloured("b", kRed), Text("c")},
             0},
        Case{"NamedColourCaseAndQuotes", "<color=\"Yellow\">x", {Coloured("x", kYellow)}, 0},
        Case{"SingleQuotes", "<color='white'>x", {Coloured("x", kWhite)}, 0},
        Case{"Hex6", "<color=#FF0000>x</color>", {Coloured("x", kRed)}, 0},
        Case{"Hex8", "<color=#00FF0080>x", {Coloured("x", {0, 1, 0, 128.f / 255.f})}, 0},
        Case{"Hex3", "<color=#F00>x", {Coloured("x", kRed)}, 0},
        Case{"NestedColoursPop",
             "<color=red>a<color=white>b</color>c</color>d",
             {Coloured("a", kRed), Coloured("b", kWhite), Coloured("c", kRed), Text("d")},
             0},
        Case{"AbsoluteSize", "<size=25>MAX</size>", {Sized("MAX", Unit::Absolute, 25)}, 0},
        Case{"PercentSize", "<size=70%>x", {Sized("x", Unit::Percent, 70)}, 0},
        Case{"PxAndEm",
             "<size=12px>a<size=1.5em>b",
             {Sized("a", Unit::Absolute, 12), Sized("b", Unit::Em, 1.5f)},
             0},
        Case{"OffsetSize",
             "<size=+10>a</size><size=-4>b",
             {Sized("a", Unit::Offset, 10), Sized("b", Unit::Offset, -4)},
             0},
        Case{"NestedSizeInnerWinsThenPops",
             "<size=50>a<size=20>b</size>c</size>d",
             {Sized("a", Unit::Absolute, 50), Sized("b", Unit::Absolute, 20),
              Sized("c", Unit::Absolute, 50), Text("d")},
             0},
        Case{"UnclosedTagsLastToEnd",
             "<size=100%><color=\"yellow\">Name\n<size=70%><color=\"white\">Desc",
             {[] {
                  // Built in a lambda called on the spot, since this run needs both a size and a
                  // colour and each builder sets one style. The newline stays in the run's text.
                  TextRun r = Sized("Name\n", Unit::Percent, 100);
                  r.colour = kYellow;
                  return r;
              }(),
              [] {
                  TextRun r = Sized("Desc", Unit::Percent, 70);
                  r.colour = kWhite;
                  return r;
              }()},
             0},
        Case{"BoldNested", "<b>a<b>b</b>c</b>d", {Bold("abc"), Text("d")}, 0},
        Case{"SpriteIndex", "<sprite index=0>1,500", {Sprite(0), Text("1,500")}, 0},
        Case{"SpriteShortForm", "x<sprite=3>", {Text("x"), Sprite(3)}, 0},
        Case{"SpriteTakesStyle",
             "<color=red><sprite index=1>",
             {[] {
                 // A sprite takes the colour open at its position, just as text would.
                 TextRun r = Sprite(1);
                 r.colour = kRed;
                 return r;
             }()},
             0},
        Case{"StrayClosingTagsIgnored", "a</color></size></b>b", {Text("ab")}, 0},
        Case{"UnknownTagLiteral", "<i>x</i>", {Text("<i>x</i>")}, 2},
        Case{"MisspeltNameLiteral", "<colour=red>x", {Text("<colour=red>x")}, 1},
        Case{"BadHexLiteral", "<color=#12>x", {Text("<color=#12>x")}, 1},
        Case{"UnknownColourNameLiteral", "<color=rouge>x", {Text("<color=rouge>x")}, 1},
        Case{"BadSizeLiteral", "<size=big>x", {Text("<size=big>x")}, 1},
        Case{"NegativeSpriteLiteral", "<sprite index=-1>", {Text("<sprite index=-1>")}, 1},
        Case{"SpaceAfterBracketLiteral", "< b>x", {Text("< b>x")}, 1},
        Case{"UnterminatedLiteral", "a<color=red", {Text("a<color=red")}, 0},
        Case{"LessThanBeforeTag", "1 < 2 <b>x", {Text("1 < 2 "), Bold("x")}, 0},
        Case{"EmptyTagLiteral", "<>", {Text("<>")}, 1}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(TextSizeResolve, ResolvesEachUnitAgainstTheBaseSize) {
    struct Row {
        TextSize size;
        float expected;
    };
    // Against a base of 40: 50% gives 20, 2 em gives 80, and an offset of -5 gives 35. An offset
    // of -100 would reach -60 but is held at 0.
    const Row rows[] = {{{Unit::Inherit, 0}, 40},  {{Unit::Absolute, 25}, 25},
                        {{Unit::Percent, 50}, 20}, {{Unit::Em, 2}, 80},
                        {{Unit::Offset, -5}, 35},  {{Unit::Offset, -100}, 0}};
    for (const Row& r : rows) EXPECT_FLOAT_EQ(r.size.Resolve(40.f), r.expected);
}

TEST(RichTextParser, ParsingAChangedTextAgainAllocatesNothingOnceGrown) {
    engine::RichTextParser parser;
    // Warms the parser up so its storage has grown. The second text differs only in its digits, so
    // it needs no more room.
    parser.Parse(
        "<color=#FFD700>x 12</color> <size=+8><b>hits</b></size><sprite=0> long tail text");
    // Counting has to start after the warm-up parse, whose allocations are expected.
    testsupport::CountAllocations count;
    const auto runs = parser.Parse(
        "<color=#FFD700>x 47</color> <size=+8><b>hits</b></size><sprite=0> long tail text");
    EXPECT_EQ(count.count(), 0u);
    // The five are "x 47", the single space between the tags, bold "hits" at +8, the sprite, and
    // the tail.
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, "x 47");
}

}  // namespace
