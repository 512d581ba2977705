/*
 * Turns text into positioned quads, or just its size. Shaper converts the text into items (glyphs,
 * sprites, newlines), breaks them into lines and measures each line; LayoutText and MeasureText
 * both run it, so they agree on line breaks for the same width. LayoutText then drops lines that
 * do not fit, rasterises the glyphs and places quads downwards from the top line, with y pointing
 * up. The working arrays live in TextShapingBuffers, which a caller can pass in to reuse between
 * texts.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>

#include "engine/ui/font.h"
#include "engine/ui/rich_text.h"

namespace engine {
namespace {

constexpr float kFit = 1e-3f;  // tolerance so that text exactly as wide as its box fits

// Decodes one UTF-8 sequence at `i` (advancing it); malformed bytes give U+FFFD.
char32_t NextCodepoint(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3, cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // The last byte needed is at i + extra. A sequence cut off by the end of the text gives one
    // replacement character and ends decoding.
    if (i + extra >= s.size()) {
        i = s.size();
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char cc = byte(i + k);
        if ((cc & 0xC0) != 0x80) {
            // Resumes at the offending byte, not after it, so a valid character following a broken
            // sequence survives.
            i += k;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: C3 A9 starts with 3, then (3 << 6) | 0x29 gives
        // U+00E9.
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += extra + 1;
    return cp;
}

using Item = TextShapingBuffers::Item;
using Line = TextShapingBuffers::Line;

// Works in the caller's buffers and keeps references to them and to the settings, so both must
// outlive it. The regular face is required (see ok()); a missing bold face falls back to regular.
class Shaper {
  public:
    Shaper(const TextSettings& s, std::span<const ImagePtr> sprites, FontLibrary& fonts,
           std::vector<std::string>* problems, TextShapingBuffers& buffers)
        : items(buffers.items),
          x(buffers.x),
          lines_(buffers.lines),
          settings_(s),
          sprites_(sprites),
          problems_(problems),
          parser_(buffers.parser) {
        regular_ = fonts.Face(FontStyle::Regular);
        bold_ = fonts.Face(FontStyle::Bold);
    }

    bool ok() const { return regular_ != nullptr; }

    void Shape(std::string_view text, float wrapWidth) {
        // The buffers may still hold the previous text. Clearing them before the ok() check leaves
        // no old lines behind when there is no font.
        items.clear();
        lines_.clear();
        if (!ok()) return;
        if (settings_.richText) {
            for (const TextRun& run : parser_.Parse(text, problems_)) AddRun(run, run.text);
        } else {
            AddRun(TextRun{}, text);
        }
        BreakLines(wrapWidth);
        for (Line& l : lines_) Measure(l);
    }

    float FullHeight() const {
        float h = 0.f;
        for (const Line& l : lines_) h += l.height;
        return h;
    }
    float MaxWidth(size_t count) const {
        float w = 0.f;
        for (size_t i = 0; i < count && i < lines_.size(); ++i) w = std::max(w, lines_[i].width);
        return w;
    }

    std::vector<Item>& items;
    std::vector<float>& x;  // pen position of each item within its line
    std::vector<Line>& lines_;

  private:
    FontFace* FaceFor(bool bold) const { return bold && bold_ ? bold_ : regular_; }

    // `run` gives the style, `text` the characters.
    void AddRun(const TextRun& run, std::string_view text) {
        const float size = run.size.Resolve(settings_.fontSize);
        FontFace* face = FaceFor(settings_.bold || run.bold);
        Item base;
        base.face = face;
        base.size = size;
        if (run.colour) {
            base.ownColour = false;
            base.colour = *run.colour;
        }
        if (run.spriteIndex >= 0) {
            const auto i = static_cast<size_t>(run.spriteIndex);
            // A missing sprite takes no space in the line. The height check also protects the
            // division below.
            if (i >= sprites_.size() || !sprites_[i] || sprites_[i]->height <= 0) {
                if (problems_)
                    problems_->push_back("sprite " + std::to_string(run.spriteIndex) +
                                         " is not in the text's sprite list");
                return;
            }
            const Image& img = *sprites_[i];
            Item it = base;
            it.sprite = run.spriteIndex;
            // The picture spans the font's ascent to descent and keeps its proportions: ascent 15,
            // descent -5 and a 64x32 image give an advance of 40.
            it.advance = (face->Ascent(size) - face->Descent(size)) *
                         static_cast<float>(img.width) / static_cast<float>(img.height);
            items.push_back(it);
            return;
        }
        size_t i = 0;
        while (i < text.size()) {
            char32_t cp = NextCodepoint(text, i);
            // Dropping the carriage return makes "\r\n" a single line break.
            if (cp == '\r') continue;
            Item it = base;
            if (cp == '\n') {
                it.newline = true;
                items.push_back(it);
                continue;
            }
            if (cp == '\t') cp = ' ';
            if (cp < 32) continue;
            // U+3000 is the ideographic space; lines may break at it as at an ordinary space.
            it.space = cp == ' ' || cp == 0x3000;
            it.glyph = face->GlyphIndex(cp);
            it.advance = face->Advance(it.glyph, size);
            if (!items.empty()) {
                const Item& prev = items.back();
                // Kerning applies only between glyphs of the same face and size; a sprite or
                // newline before this glyph has no glyph to pair with.
                if (prev.sprite < 0 && !prev.newline && prev.face == face && prev.size == size)
                    it.kern = face->Kerning(prev.glyph, it.glyph, size);
            }
            items.push_back(it);
        }
    }

    // Greedy line breaking: items are placed until one does not fit, then the line ends at its
    // last space, or before that item if it has none. Lines are half-open index ranges; the
    // newline or space that ends a line belongs to neither neighbour. Text without items gives no
    // lines at all.
    void BreakLines(float wrapWidth) {
        const bool wrap = settings_.wrap && wrapWidth > 0.f;
        x.assign(items.size(), 0.f);
        if (items.empty()) return;
        size_t start = 0;
        float pen = 0.f;
        ptrdiff_t lastSpace = -1;
        const auto Advance = [&](size_t i) {
            return (i > start ? items[i].kern : 0.f) + items[i].advance;
        };
        // A pair's kerning moves the glyph it comes before, not the one after it.
        const auto Place = [&](size_t i) {
            if (i > start) pen += items[i].kern;
            x[i] = pen;
            pen += items[i].advance;
        };
        // Starts a line at `from` and places again the items already passed, since their x and
        // kerning belonged to the old line.
        const auto Restart = [&](size_t from, size_t upTo) {
            start = from;
            pen = 0.f;
            lastSpace = -1;
            for (size_t j = from; j < upTo; ++j) {
                Place(j);
                if (items[j].space) lastSpace = static_cast<ptrdiff_t>(j);
            }
        };
        for (size_t i = 0; i < items.size(); ++i) {
            const Item& it = items[i];
            if (it.newline) {
                lines_.push_back({start, i});
                Restart(i + 1, i + 1);
                continue;
            }
            // Spaces never cause a break; they may hang past the edge. Requiring i > start leaves
            // at least one item on every wrapped line, however narrow the box. With 10-unit
            // characters and width 50, "aaa bbb" overflows at the second b: the line ends at the
            // space and the first b moves to x 0.
            if (wrap && !it.space && i > start && pen + Advance(i) > wrapWidth + kFit) {
                if (lastSpace >= static_cast<ptrdiff_t>(start)) {
                    const auto sp = static_cast<size_t>(lastSpace);
                    lines_.push_back({start, sp});
                    Restart(sp + 1, i);
                } else {
                    lines_.push_back({start, i});
                    Restart(i, i);
                }
                // The word carried over may still be too long: break it between characters.
                while (i > start && pen + Advance(i) > wrapWidth + kFit && lastSpace < 0) {
                    lines_.push_back({start, i});
                    Restart(i, i);
                }
            }
            Place(i);
            if (it.space) lastSpace = static_cast<ptrdiff_t>(i);
        }
        // Closes the last line; after a trailing newline it is empty, but still counts towards the
        // height.
        lines_.push_back({start, items.size()});
    }

    void Measure(Line& l) {
        float asc = 0.f, desc = 0.f, gap = 0.f;
        bool any = false;
        for (size_t i = l.begin; i < l.end; ++i) {
            const Item& it = items[i];
            asc = std::max(asc, it.face->Ascent(it.size));
            desc = std::min(desc, it.face->Descent(it.size));
            gap = std::max(gap, it.face->LineGap(it.size));
            any = true;
            // Spaces add to the line's height but not its width, so trailing ones do not shift
            // centred or right-aligned text.
            if (!it.space) l.width = std::max(l.width, x[i] + it.advance);
        }
        if (!any) {  // an empty line keeps the height of the text's own size
            FontFace* f = FaceFor(settings_.bold);
            asc = f->Ascent(settings_.fontSize);
            desc = f->Descent(settings_.fontSize);
            gap = f->LineGap(settings_.fontSize);
        }
        l.ascent = asc;
        l.descent = desc;
        // Descent is negative below the baseline, so subtracting it adds height: 15, -5 and gap 2
        // at spacing 1.5 give 33.
        l.height = (asc - desc + gap) * settings_.lineSpacing;
    }

    const TextSettings& settings_;
    std::span<const ImagePtr> sprites_;
    std::vector<std::string>* problems_;
    RichTextParser& parser_;
    FontFace* regular_ = nullptr;
    FontFace* bold_ = nullptr;
};

}  // namespace

void LayoutText(std::string_view text, const TextSettings& settings, glm::vec2 rectSize,
                float pixelsPerUnit, std::span<const ImagePtr> sprites, FontLibrary& fonts,
                TextLayout& out, TextShapingBuffers* buffers) {
    // Emptied before any return, so a reused `out` never shows an earlier text.
    out.quads.clear();
    out.problems.clear();
    out.lineCount = 0;
    out.textSize = glm::vec2(0.f);
    TextShapingBuffers local;
    Shaper shaper(settings, sprites, fonts, &out.problems, buffers ? *buffers : local);
    if (!shaper.ok()) return;
    // A width of 0 turns wrapping off in BreakLines.
    shaper.Shape(text, settings.wrap ? rectSize.x : 0.f);
    if (pixelsPerUnit <= 0.f) pixelsPerUnit = 1.f;

    size_t kept = shaper.lines_.size();
    if (settings.truncate) {
        float h = 0.f;
        for (kept = 0; kept < shaper.lines_.size(); ++kept) {
            // Stops at the first line that does not fit, even if a later one would. A box lower
            // than the first line shows nothing.
            if (h + shaper.lines_[kept].height > rectSize.y + kFit) break;
            h += shaper.lines_[kept].height;
        }
    }
    float total = 0.f;
    for (size_t i = 0; i < kept; ++i) total += shaper.lines_[i].height;
    out.lineCount = static_cast<int>(kept);
    out.textSize = {shaper.MaxWidth(kept), total};

    // Rasterise every glyph first: an atlas that grows moves its texture coordinates.
    const auto Bucket = [&](const Item& it) {
        return FontLibrary::PixelBucket(it.size * pixelsPerUnit);
    };
    for (size_t li = 0; li < kept; ++li)
        for (size_t i = shaper.lines_[li].begin; i < shaper.lines_[li].end; ++i)
            if (const Item& it = shaper.items[i]; it.sprite < 0 && !it.space && it.size > 0.f)
                it.face->Glyph(it.glyph, Bucket(it));

    const float fx = AnchorFractionX(settings.alignment);
    const float fy = AnchorFractionFromTop(settings.alignment);
    // A box 100 high with 40 of text and fraction 0.5 starts at 70, leaving 30 above and below.
    // Text taller than the box makes the difference negative and sticks out.
    float top = rectSize.y - (rectSize.y - total) * fy;
    for (size_t li = 0; li < kept; ++li) {
        const Line& l = shaper.lines_[li];
        const float left = (rectSize.x - l.width) * fx;
        const float baseline = top - l.ascent;
        for (size_t i = l.begin; i < l.end; ++i) {
            const Item& it = shaper.items[i];
            if (it.space || it.size <= 0.f) continue;
            TextQuad q;
            q.ownColour = it.ownColour;
            q.colour = it.colour;
            const float penX = left + shaper.x[i];
            if (it.sprite >= 0) {
                const FontFace& f = *it.face;
                q.min = {penX, baseline + f.Descent(it.size)};
                q.max = {penX + it.advance, baseline + f.Ascent(it.size)};
                q.sprite = true;
                // Quads point at the sprite and atlas images without owning them, so those must
                // outlive the layout's use.
                q.texture = sprites[static_cast<size_t>(it.sprite)].get();
                out.quads.push_back(q);
                continue;
            }
            const int px = Bucket(it);
            const AtlasGlyph& g = it.face->Glyph(it.glyph, px);
            // Glyphs without pixels need no quad; their advance is already in x.
            if (g.size.x <= 0) continue;
            const Image& atlas = it.face->Atlas(px);
            // Converts raster pixels to canvas units: size 20 rasterised at 32 pixels gives 0.625,
            // so a bitmap 16 pixels wide covers 10 units.
            const float k = it.size / static_cast<float>(px);
            // Glyph offsets run downwards from the baseline while y runs up, hence the
            // subtraction. Offset -12 and height 12 at k 1 put the quad from the baseline to 12
            // above it.
            q.min = {penX + g.offset.x * k, baseline - (g.offset.y + g.size.y) * k};
            q.max = {penX + (g.offset.x + g.size.x) * k, baseline - g.offset.y * k};
            const glm::vec2 atlasSize(atlas.width, atlas.height);
            q.uvMin = glm::vec2(g.atlasPos) / atlasSize;
            q.uvMax = glm::vec2(g.atlasPos + g.size) / atlasSize;
            q.texture = &atlas;
            out.quads.push_back(q);
        }
        top -= l.height;
    }
}

// Shapes without rasterising, so measuring adds no glyph bitmaps here. Missing sprites are not
// reported either: LayoutText collects those problems.
glm::vec2 MeasureText(std::string_view text, const TextSettings& settings, float wrapWidth,
                      std::span<const ImagePtr> sprites, FontLibrary& fonts,
                      TextShapingBuffers* buffers) {
    TextShapingBuffers local;
    Shaper shaper(settings, sprites, fonts, nullptr, buffers ? *buffers : local);
    if (!shaper.ok()) return glm::vec2(0.f);
    shaper.Shape(text, settings.wrap ? wrapWidth : 0.f);
    return {shaper.MaxWidth(shaper.lines_.size()), shaper.FullHeight()};
}

}  // namespace engine
