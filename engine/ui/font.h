// Fonts: TrueType faces rasterised with stb_truetype into one glyph atlas Image per face
// and pixel size. Glyphs are added to an atlas on first use (or ahead with
// FontLibrary::Bake); a full atlas doubles in size
// (which bumps FontLibrary::generation(), as atlas coordinates change). Sizes are em
// sizes: a font size of 36 maps the font's em square to 36 units.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/image.h"

namespace engine {

// A rasterised glyph. Offsets are pixels at the atlas's pixel size from the pen position
// on the baseline, y down (as stb_truetype gives them).
struct AtlasGlyph {
    glm::ivec2 offset{0};    // top-left of the bitmap relative to the pen
    glm::ivec2 size{0};      // bitmap size; zero for blanks
    glm::ivec2 atlasPos{0};  // top-left in the atlas image
};

class FontFace {
  public:
    // Reads a .ttf file; null (with a warning) when unreadable or not a font.
    static std::unique_ptr<FontFace> Load(const std::filesystem::path& path);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& name() const { return name_; }  // the file name
    const std::filesystem::path& path() const { return path_; }

    // Metrics for an em size, in the same units (ascent > 0, descent < 0).
    float Ascent(float em) const;
    float Descent(float em) const;
    float LineGap(float em) const;
    int GlyphIndex(char32_t codepoint) const;            // 0 (the missing-glyph box) when absent
    float Advance(int glyph, float em) const;            // pen movement after the glyph
    float Kerning(int left, int right, float em) const;  // extra movement between two glyphs

    // The glyph rasterised at `pixelSize` (an em size in pixels), added on first use.
    const AtlasGlyph& Glyph(int glyph, int pixelSize);
    // The atlas for `pixelSize` (created with the printable ASCII range on first use).
    const Image& Atlas(int pixelSize);

    uint64_t generation() const { return generation_; }  // bumps when an atlas grows

  private:
    struct Impl;
    struct SizedAtlas;
    FontFace() = default;
    SizedAtlas& AtlasFor(int pixelSize);
    bool Place(SizedAtlas& a, glm::ivec2 size, glm::ivec2& pos);

    std::string name_;
    std::filesystem::path path_;
    std::unique_ptr<Impl> impl_;
    std::map<int, SizedAtlas> atlases_;
    std::vector<uint8_t> scratch_;  // one glyph's coverage while rasterising
    uint64_t generation_ = 0;
};

enum class FontStyle { Regular, Bold };

// The UI's fonts (DejaVu Sans regular and bold), loaded on first use and owned here.
class FontLibrary {
  public:
    // The fonts shipped in the assets ("fonts/"), else the system's DejaVu folder.
    FontLibrary();
    static std::vector<std::filesystem::path> DefaultDirs();
    // Each font is read from the first of `fontDirs` that has its file, on first use.
    explicit FontLibrary(std::vector<std::filesystem::path> fontDirs);
    explicit FontLibrary(std::filesystem::path fontDir)
        : FontLibrary(std::vector<std::filesystem::path>{std::move(fontDir)}) {}
    ~FontLibrary();

    // Null when the font file is missing (warned once); bold falls back to regular.
    FontFace* Face(FontStyle style);
    // Reads both faces now rather than on the first frame that shows text (at boot).
    void Preload();
    // Rasterises the ASCII glyphs of `text` at `pixelSize` now, e.g. while a screen is
    // built, so that its first frame does not (other characters are baked on first use).
    void Bake(std::string_view text, FontStyle style, int pixelSize);
    // Changes whenever any atlas was repacked; cached atlas coordinates are then stale.
    uint64_t generation() const;

    // The raster size used for text drawn at `pixels` per em: exact when small, in
    // coarser steps when large so that animated sizes share atlases.
    static int PixelBucket(float pixels);

  private:
    std::vector<std::filesystem::path> dirs_;
    std::unique_ptr<FontFace> faces_[2];
    bool tried_[2] = {false, false};
};

}  // namespace engine
