// UiText: text in its RectTransform's rectangle, in DejaVu Sans (bold on request), with
// optional rich-text markup (rich_text.h) and inline sprites taken from `spriteAsset`.
// The layout is cached and rebuilt only when the text, its settings, the rectangle size
// or the raster size change; changing `color` alone does not rebuild it. Tags that are
// not understood are drawn as written, with a warning naming the object.
#pragma once
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_source.h"
#include "engine/ui/text_cache.h"

namespace engine {

class UiText final : public UiGraphic, public LayoutSource {
  public:
    enum class HorizontalOverflow { Wrap, Overflow };
    enum class VerticalOverflow { Truncate, Overflow };

    std::string text;
    float fontSize = 36.f;  // canvas units per em
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    bool richText = true;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Overflow;
    float lineSpacing = 1.f;
    std::vector<ImagePtr> spriteAsset;  // pictures for <sprite index=N>

    // Width of the text with no wrapping (one line per explicit line break), canvas units;
    // 0 without a UI system.
    float preferredWidth() const;
    // Height of the text wrapped at the current rect width, canvas units.
    float preferredHeight() const;
    // The current layout (local units from the rect's bottom-left); empty without a UI
    // system. Transient: valid until the text next changes.
    const TextLayout& layout();

    void Populate(const UiDrawContext& ctx) override;
    float minSize(int) const override { return 0.f; }
    float preferredSize(int axis) const override;
    void AddLayoutKey(UiKey& key) const override;
    void AddDrawKey(UiKey& key) const override;
    void AddSizeKey(UiKey&) const override {}  // in AddLayoutKey

    TextSettings settings() const;

  private:
    const TextLayout& LayoutFor(glm::vec2 rectSize, float pixelsPerUnit, FontLibrary& fonts);
    mutable TextLayoutCache cache_;  // derived from the public fields
    std::string warnedText_;         // problems are reported once per text
};

}  // namespace engine
