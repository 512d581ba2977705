/*
 * Turns glyph outlines into white texels whose alpha holds the coverage, and packs them into
 * atlases. Glyph() finds or creates the atlas for a pixel size, measures the bitmap, asks Place()
 * for room and copies the coverage in; the result is cached by glyph index. Growing an atlas
 * raises the face's generation, and FontLibrary sums these so that callers can watch one number.
 * FontLibrary tries each style's file once, on first request, and remembers a failure as well as a
 * success.
 */
#include "engine/ui/font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/files.h"
#include "engine/storage/install_paths.h"
#include "engine/storage/resources.h"

// Private copy: Dear ImGui links its own stb_truetype, built against the real rect packer.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {
// Longest side in texels; at four bytes per texel, an atlas of this size on both sides takes 64
// MiB.
constexpr int kMaxAtlasSize = 4096;

// A first atlas about big enough for the printable ASCII range at `pixelSize`, so that a
// screen's texts rarely make it grow (each growth copies it and moves every glyph's
// texture coordinates).
int FirstAtlasSize(int pixelSize) {
    // Size 36 asks for 234 texels, so 128 doubles once to 256; size 256 asks for 1664 and gets
    // 2048.
    int side = 128;
    while (side < pixelSize * 13 / 2 && side < kMaxAtlasSize) side *= 2;
    return side;
}

// White everywhere with no coverage yet: glyphs write only the alpha bytes.
void FillBlank(std::vector<uint8_t>& pixels, size_t texels) {
    pixels.resize(texels * 4);
    const uint8_t blank[4] = {255, 255, 255, 0};
    for (size_t i = 0; i < texels; ++i) std::memcpy(&pixels[i * 4], blank, 4);
}
}  // namespace

struct FontFace::Impl {
    // The stb_truetype info below points into these bytes, so they must stay in place and
    // unchanged as long as it is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float unitsPerEm = 1.f;  // font units in one em
    int ascent = 0, descent = 0, lineGap = 0;
};

struct FontFace::SizedAtlas {
    Image image;
    float scale = 1.f;  // font units -> pixels at this size
    // Top-left of the next free slot. Starting at 1 keeps an empty texel along the atlas edge.
    glm::ivec2 pen{1, 1};
    // Height of the tallest glyph in the current row; the next row starts below it.
    int rowHeight = 0;
    bool fullWarned = false;
    // Keyed by glyph index, not by code point, so characters sharing a glyph share its bitmap.
    std::unordered_map<int, AtlasGlyph> glyphs;
};

std::unique_ptr<FontFace> FontFace::Load(const std::filesystem::path& path) {
    const std::optional<std::string> bytes = files::ReadText(path);
    if (!bytes) {
        log::Warning("[ui] font file '" + path.string() + "' cannot be read; text is not drawn");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->data.assign(reinterpret_cast<const unsigned char*>(bytes->data()),
                      reinterpret_cast<const unsigned char*>(bytes->data()) + bytes->size());
    // Offset of the first font in the data, which also covers collections holding several;
    // negative when the format is not recognised.
    const int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
        log::Warning("[ui] '" + path.string() + "' is not a TrueType font; text is not drawn");
        return nullptr;
    }
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    // The scale for a one-pixel em is 1 / unitsPerEm, so its inverse recovers the em size, such as
    // 2048.
    impl->unitsPerEm = 1.f / stbtt_ScaleForMappingEmToPixels(&impl->info, 1.f);
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<FontFace> face(new FontFace());
    face->name_ = path.filename().string();
    face->path_ = path;
    face->impl_ = std::move(impl);
    return face;
}

// Defined here because the members' destructors need the full Impl and SizedAtlas types.
FontFace::~FontFace() = default;

float FontFace::Ascent(float em) const {
    // With 2048 units per em, an ascent of 1900 units at em 36 gives about 33.4.
    return impl_->ascent * em / impl_->unitsPerEm;
}
float FontFace::Descent(float em) const {
    return impl_->descent * em / impl_->unitsPerEm;
}
float FontFace::LineGap(float em) const {
    return impl_->lineGap * em / impl_->unitsPerEm;
}

int FontFace::GlyphIndex(char32_t cp) const {
    return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp));
}

float FontFace::Advance(int glyph, float em) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
    return advance * em / impl_->unitsPerEm;
}

float FontFace::Kerning(int left, int right, float em) const {
    return stbtt_GetGlyphKernAdvance(&impl_->info, left, right) * em / impl_->unitsPerEm;
}

FontFace::SizedAtlas& FontFace::AtlasFor(int pixelSize) {
    auto it = atlases_.find(pixelSize);
    if (it != atlases_.end()) return it->second;
    // Nodes of a std::map do not move, so references to other sizes' atlases stay valid after this
    // insertion.
    SizedAtlas& a = atlases_[pixelSize];
    a.scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(pixelSize));
    const int side = FirstAtlasSize(pixelSize);
    a.image.width = a.image.height = side;
    a.image.mipmaps = false;  // rasterised for the size it is drawn at
    FillBlank(a.image.pixels, static_cast<size_t>(side) * static_cast<size_t>(side));
    // Glyphs are baked as texts first use them: a screen pays for its own glyphs only.
    return a;
}

const Image& FontFace::Atlas(int pixelSize) {
    return AtlasFor(pixelSize).image;
}

// Fills the atlas in rows from left to right, leaving an empty texel after each glyph so that
// neighbours do not touch. When neither the current row nor a new one has room, the atlas grows
// and the search repeats. Returns false, with pos unset, once growing would pass kMaxAtlasSize.
bool FontFace::Place(SizedAtlas& a, glm::ivec2 size, glm::ivec2& pos) {
    for (;;) {
        if (a.pen.x + size.x + 1 > a.image.width) {
            a.pen = {1, a.pen.y + a.rowHeight + 1};
            a.rowHeight = 0;
        }
        if (a.pen.x + size.x + 1 <= a.image.width && a.pen.y + size.y + 1 <= a.image.height) {
            pos = a.pen;
            a.pen.x += size.x + 1;
            a.rowHeight = std::max(a.rowHeight, size.y);
            return true;
        }
        // Grow: height first, then width; old glyphs keep their pixel positions.
        const int newW = a.image.height > a.image.width ? a.image.width * 2 : a.image.width;
        // A 256x256 atlas becomes 256 wide and 512 high, then 512x512.
        const int newH = a.image.height > a.image.width ? a.image.height : a.image.height * 2;
        if (newW > kMaxAtlasSize || newH > kMaxAtlasSize) return false;
        std::vector<uint8_t> grown;
        FillBlank(grown, static_cast<size_t>(newW) * static_cast<size_t>(newH));
        // Copied row by row because a wider atlas has a longer stride.
        for (int y = 0; y < a.image.height; ++y)
            std::copy_n(&a.image.pixels[static_cast<size_t>(y) * a.image.width * 4],
                        a.image.width * 4, &grown[static_cast<size_t>(y) * newW * 4]);
        a.image.pixels = std::move(grown);
        a.image.width = newW;
        a.image.height = newH;
        ++a.image.version;
        // Pixel positions survive, but texture coordinates divided by the old atlas size do not.
        // Adding a glyph without growth raises only the image version.
        ++generation_;
    }
}

// The returned reference survives later insertions, since std::unordered_map does not move its
// elements when it rehashes.
const AtlasGlyph& FontFace::Glyph(int glyph, int pixelSize) {
    SizedAtlas& a = AtlasFor(pixelSize);
    auto it = a.glyphs.find(glyph);
    if (it != a.glyphs.end()) return it->second;
    AtlasGlyph g;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box is relative to the pen on the baseline with y down, so y0 is negative for a glyph
    // that rises above it.
    stbtt_GetGlyphBitmapBox(&impl_->info, glyph, a.scale, a.scale, &x0, &y0, &x1, &y1);
    const glm::ivec2 size(x1 - x0, y1 - y0);
    if (size.x > 0 && size.y > 0) {
        glm::ivec2 pos;
        if (Place(a, size, pos)) {
            // One coverage byte per texel, rows tightly packed; the buffer is reused from glyph to
            // glyph.
            scratch_.assign(static_cast<size_t>(size.x) * size.y, 0);
            stbtt_MakeGlyphBitmap(&impl_->info, scratch_.data(), size.x, size.y, size.x, a.scale,
                                  a.scale, glyph);
            // Writes only the fourth byte of each texel, leaving the white that FillBlank() put in
            // the colour bytes.
            for (int y = 0; y < size.y; ++y)
                for (int x = 0; x < size.x; ++x)
                    a.image
                        .pixels[(static_cast<size_t>(pos.y + y) * a.image.width + pos.x + x) * 4 +
                                3] = scratch_[static_cast<size_t>(y) * size.x + x];
            ++a.image.version;
            g.offset = {x0, y0};
            g.size = size;
            g.atlasPos = pos;
        } else if (!a.fullWarned) {
            a.fullWarned = true;
            log::Warning("[ui] glyph atlas of " + name_ + " at " + std::to_string(pixelSize) +
                         " px is full; further glyphs are not drawn");
        }
    }
    // Blanks and glyphs that found no room are stored too, with size zero, so they are not
    // measured or placed again.
    return a.glyphs.emplace(glyph, g).first->second;
}

// Library -----------------------------------------------------------------------------

FontLibrary::FontLibrary() : FontLibrary(DefaultDirs()) {}

std::vector<std::filesystem::path> FontLibrary::DefaultDirs() {
    return {resources::Root() / "fonts", install::SystemFontDir()};
}

FontLibrary::FontLibrary(std::vector<std::filesystem::path> fontDirs)
    : dirs_(std::move(fontDirs)) {}
void FontLibrary::Preload() {
    Face(FontStyle::Regular);
    Face(FontStyle::Bold);
}

void FontLibrary::Bake(std::string_view text, FontStyle style, int pixelSize) {
    FontFace* face = Face(style);
    if (!face) return;
    // Reading bytes as unsigned puts the parts of multi-byte UTF-8 characters at 128 or above,
    // where this range skips them.
    for (unsigned char c : text)
        if (c >= 32 && c < 127) face->Glyph(face->GlyphIndex(c), pixelSize);
}
FontLibrary::~FontLibrary() = default;

FontFace* FontLibrary::Face(FontStyle style) {
    const int i = style == FontStyle::Bold ? 1 : 0;
    if (!tried_[i]) {
        // Set before loading, so a missing file is searched for and warned about once rather than
        // at each request.
        tried_[i] = true;
        const char* file = i ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
        // When no folder has the file, this path in the first folder is the one that Load() tries
        // and names in its warning.
        std::filesystem::path path = dirs_.empty() ? file : dirs_.front() / file;
        // The error_code overload reports an unreadable folder as false instead of throwing, so
        // the search goes on.
        std::error_code ec;
        for (const auto& dir : dirs_)
            if (std::filesystem::is_regular_file(dir / file, ec)) {
                path = dir / file;
                break;
            }
        faces_[i] = FontFace::Load(path);
        if (faces_[i]) log::Info("[ui] font " + path.string());
    }
    // The recursion ends after one step, because Regular has index 0. The fallback face is not
    // stored in the bold slot, so generation() does not count it twice.
    if (!faces_[i] && i == 1) return Face(FontStyle::Regular);
    return faces_[i].get();
}

uint64_t FontLibrary::generation() const {
    // Each counter only rises and loaded faces are kept, so growth in one face cannot be cancelled
    // out by another.
    uint64_t g = 0;
    for (const auto& f : faces_)
        if (f) g += f->generation();
    return g;
}

int FontLibrary::PixelBucket(float pixels) {
    if (!(pixels > 1.f)) return 1;  // also catches NaN
    const float p = std::min(pixels, 256.f);
    // 20.4 gives 20, 30 gives 32, 70 gives 72 and 150 gives 144. Anything above 256 shares the 256
    // raster.
    if (p <= 24.f) return static_cast<int>(std::lround(p));
    if (p <= 64.f) return static_cast<int>(std::lround(p / 4.f)) * 4;
    if (p <= 128.f) return static_cast<int>(std::lround(p / 8.f)) * 8;
    return static_cast<int>(std::lround(p / 16.f)) * 16;
}

}  // namespace engine
