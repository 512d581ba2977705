// TextLayoutCache: keeps one text's layout and preferred sizes, recomputing them only when
// the text, its settings, sprites, rectangle or raster size (or the font atlases) changed.
// An unchanged text costs a comparison per frame and no allocation.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/text_layout.h"

namespace engine {

class TextLayoutCache {
  public:
    // `rebuilt`, when given, is set to whether the layout was computed anew.
    const TextLayout& Layout(std::string_view text, const TextSettings& settings,
                             std::span<const ImagePtr> sprites, glm::vec2 rectSize,
                             float pixelsPerUnit, FontLibrary& fonts, bool* rebuilt = nullptr);
    // Widest line without wrapping.
    float PreferredWidth(std::string_view text, const TextSettings& settings,
                         std::span<const ImagePtr> sprites, FontLibrary& fonts);
    // Total height when wrapped at `width`.
    float PreferredHeight(std::string_view text, const TextSettings& settings,
                          std::span<const ImagePtr> sprites, float width, FontLibrary& fonts);

  private:
    void Sync(std::string_view text, const TextSettings& settings,
              std::span<const ImagePtr> sprites);

    std::string text_;
    TextSettings settings_;
    std::vector<ImagePtr> sprites_;
    bool synced_ = false;

    TextShapingBuffers shaping_;  // kept: a changed text re-lays out without allocating
    TextLayout layout_;
    bool layoutValid_ = false;
    glm::vec2 layoutRect_{0.f};
    int layoutBucket_ = 0;
    uint64_t layoutGeneration_ = 0;

    float prefWidth_ = -1.f;
    float prefHeight_ = -1.f;
    float prefHeightWidth_ = 0.f;
};

}  // namespace engine
