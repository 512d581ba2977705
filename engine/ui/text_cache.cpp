/*
 * Remembers the results of laying out and measuring one text. Every public call first goes through
 * Sync, which drops all results when the text, settings or sprites differ; each result then checks
 * the inputs that concern it alone. Layout and both measurements share the shaping buffers, so
 * calls on one cache must not overlap.
 */
#include "engine/ui/text_cache.h"

#include <algorithm>

#include "engine/ui/font.h"

namespace engine {

void TextLayoutCache::Sync(std::string_view text, const TextSettings& settings,
                           std::span<const ImagePtr> sprites) {
    if (synced_ && text_ == text && settings_ == settings &&
        std::equal(sprites_.begin(), sprites_.end(), sprites.begin(), sprites.end()))
        return;
    text_.assign(text);
    settings_ = settings;
    sprites_.assign(sprites.begin(), sprites.end());
    synced_ = true;
    layoutValid_ = false;
    // Negative means not measured yet; real sizes start at 0.
    prefWidth_ = prefHeight_ = -1.f;
}

const TextLayout& TextLayoutCache::Layout(std::string_view text, const TextSettings& settings,
                                          std::span<const ImagePtr> sprites, glm::vec2 rectSize,
                                          float ppu, FontLibrary& fonts, bool* rebuilt) {
    Sync(text, settings, sprites);
    // The scale counts only through its pixel bucket, so a change of ppu that stays in the same
    // bucket keeps the layout.
    const int bucket = FontLibrary::PixelBucket(settings.fontSize * ppu);
    const bool fresh = layoutValid_ && layoutRect_ == rectSize && layoutBucket_ == bucket &&
                       layoutGeneration_ == fonts.generation();
    if (rebuilt) *rebuilt = !fresh;
    if (fresh) return layout_;
    LayoutText(text_, settings_, rectSize, ppu, sprites_, fonts, layout_, &shaping_);
    layoutValid_ = true;
    layoutRect_ = rectSize;
    layoutBucket_ = bucket;
    layoutGeneration_ = fonts.generation();  // after: laying out may itself grow an atlas
    return layout_;
}

float TextLayoutCache::PreferredWidth(std::string_view text, const TextSettings& settings,
                                      std::span<const ImagePtr> sprites, FontLibrary& fonts) {
    Sync(text, settings, sprites);
    if (prefWidth_ < 0.f) {
        TextSettings s = settings_;
        // Settings with wrapping on would break lines, so a copy is measured.
        s.wrap = false;
        prefWidth_ = MeasureText(text_, s, 0.f, sprites_, fonts, &shaping_).x;
    }
    return prefWidth_;
}

float TextLayoutCache::PreferredHeight(std::string_view text, const TextSettings& settings,
                                       std::span<const ImagePtr> sprites, float width,
                                       FontLibrary& fonts) {
    Sync(text, settings, sprites);
    // Only the last width is remembered; asking for another measures again.
    if (prefHeight_ < 0.f || prefHeightWidth_ != width) {
        prefHeight_ = MeasureText(text_, settings_, width, sprites_, fonts, &shaping_).y;
        prefHeightWidth_ = width;
    }
    return prefHeight_;
}

}  // namespace engine
