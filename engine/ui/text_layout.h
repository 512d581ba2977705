// Text layout: UTF-8 text (optionally rich, see rich_text.h) -> lines -> glyph quads.
// Positions are local units relative to the bottom-left corner of the text rectangle,
// y up. Lines break at explicit newlines and, when wrapping, at spaces (a word longer
// than the line is broken between characters). Inline sprites are boxes as tall as the
// line (ascent to descent), as wide as the picture's aspect ratio makes them.
#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/image.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/ui_types.h"

namespace engine {

class FontFace;
class FontLibrary;

struct TextSettings {
    float fontSize = 36.f;  // local units per em
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    bool richText = true;
    bool wrap = true;         // break lines at the rectangle's width
    bool truncate = false;    // drop lines that do not fit the rectangle's height
    float lineSpacing = 1.f;  // multiplies the line height
    bool operator==(const TextSettings&) const = default;
};

struct TextQuad {
    glm::vec2 min{0.f}, max{0.f};      // local units, from the rectangle's bottom-left
    glm::vec2 uvMin{0.f}, uvMax{1.f};  // uvMin is the top-left texel corner
    glm::vec4 colour{1.f};             // a tag's colour, or white for the text's own
    bool ownColour = true;             // true: draw with the text's colour
    bool sprite = false;               // inline sprite (takes only the text's alpha)
    const Image* texture = nullptr;
};

struct TextLayout {
    std::vector<TextQuad> quads;
    int lineCount = 0;
    glm::vec2 textSize{0.f};            // widest line, total height of the lines kept
    std::vector<std::string> problems;  // literal tags, missing sprites (for a warning)
};

// Working memory of laying text out. A caller that lays texts out again and again keeps one,
// so that a changed text costs no allocation once the buffers have grown to it.
struct TextShapingBuffers {
    struct Item {
        FontFace* face = nullptr;
        int glyph = 0;
        float size = 0.f;
        float advance = 0.f;
        float kern = 0.f;  // added before this item unless it starts a line
        int sprite = -1;
        bool space = false;
        bool newline = false;
        bool ownColour = true;
        glm::vec4 colour{1.f};
    };
    struct Line {
        size_t begin = 0, end = 0;
        float width = 0.f;
        float ascent = 0.f, descent = 0.f, height = 0.f;
    };
    RichTextParser parser;
    std::vector<Item> items;
    std::vector<float> x;  // pen position of each item within its line
    std::vector<Line> lines;
};

// Lays `text` out in a rectangle of `rectSize` (a zero width never wraps). Glyphs are
// rasterised at `pixelsPerUnit` screen pixels per local unit. `out` is overwritten.
// `buffers`, when given, is the working memory to reuse.
void LayoutText(std::string_view text, const TextSettings& settings, glm::vec2 rectSize,
                float pixelsPerUnit, std::span<const ImagePtr> sprites, FontLibrary& fonts,
                TextLayout& out, TextShapingBuffers* buffers = nullptr);

// Size of the laid-out text: widest line and total height. A `wrapWidth` of 0 or less
// does not wrap.
glm::vec2 MeasureText(std::string_view text, const TextSettings& settings, float wrapWidth,
                      std::span<const ImagePtr> sprites, FontLibrary& fonts,
                      TextShapingBuffers* buffers = nullptr);

}  // namespace engine
