/*
 * Turns the component's public fields into coloured, textured screen quads. Drawing and layout
 * queries both go through LayoutFor, which gets glyph quads in local units from the cache for one
 * rectangle size and raster scale; Populate then colours them and maps them through the frame. The
 * key functions feed UiSystem's change detection, so a new field that affects layout must also go
 * into AddLayoutKey, or changing it alone triggers no new layout.
 */
#include "engine/ui/ui_text.h"

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/draw2d.h"
#include "engine/ui/ui_key.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Measures the screen image of the local x unit vector, so rotation does not change the result and
// a scale along y alone is not seen.
float PixelsPerUnit(const RectTransform::Frame& f) {
    return glm::length(f.toScreen.x);
}

}  // namespace

void UiText::AddLayoutKey(UiKey& key) const {
    key.Add(std::string_view(text));
    key.Add(fontSize);
    key.Add(static_cast<int>(alignment));
    key.Add(bold);
    key.Add(richText);
    key.Add(static_cast<int>(horizontalOverflow));
    key.Add(static_cast<int>(verticalOverflow));
    key.Add(lineSpacing);
    key.Add(static_cast<uint64_t>(spriteAsset.size()));
    for (const ImagePtr& s : spriteAsset) key.Add(s.get());
}

void UiText::AddDrawKey(UiKey& key) const {
    AddBaseDrawKey(key);
}

TextSettings UiText::settings() const {
    TextSettings s;
    s.fontSize = fontSize;
    s.alignment = alignment;
    s.bold = bold;
    s.richText = richText;
    s.wrap = horizontalOverflow == HorizontalOverflow::Wrap;
    s.truncate = verticalOverflow == VerticalOverflow::Truncate;
    s.lineSpacing = lineSpacing;
    return s;
}

const TextLayout& UiText::LayoutFor(glm::vec2 rectSize, float ppu, FontLibrary& fonts) {
    bool rebuilt = false;
    const TextLayout& l =
        cache_.Layout(text, settings(), spriteAsset, rectSize, ppu, fonts, &rebuilt);
    // Only the last reported text is remembered: a rebuild caused by resizing stays quiet, while
    // going from faulty text A to faulty B and back warns again.
    if (rebuilt && !l.problems.empty() && warnedText_ != text) {
        warnedText_ = text;
        for (const std::string& p : l.problems)
            log::Warning("[ui] text on '" + gameObject().name() + "': " + p +
                         " (drawn as written)");
    }
    return l;
}

const TextLayout& UiText::layout() {
    static const TextLayout kEmpty;
    FontLibrary* fonts = UiFonts();
    if (!fonts) return kEmpty;
    const RectTransform::Frame f = rectTransform().Resolve();
    return LayoutFor(f.size, PixelsPerUnit(f), *fonts);
}

float UiText::preferredWidth() const {
    FontLibrary* fonts = UiFonts();
    return fonts ? cache_.PreferredWidth(text, settings(), spriteAsset, *fonts) : 0.f;
}

float UiText::preferredHeight() const {
    FontLibrary* fonts = UiFonts();
    if (!fonts) return 0.f;
    // The height follows from the current width, so the width has to be settled before this is
    // asked.
    const RectTransform* rt = ownRect();
    const float width = rt ? rt->rect().size.x : 0.f;
    return cache_.PreferredHeight(text, settings(), spriteAsset, width, *fonts);
}

float UiText::preferredSize(int axis) const {
    return axis == 0 ? preferredWidth() : preferredHeight();
}

void UiText::Populate(const UiDrawContext& ctx) {
    const glm::vec4 base = FinalColor(ctx.alpha);
    // Leaving before LayoutFor means invisible text costs no layout and reports no markup problems
    // until it is shown.
    if (base.a <= 0.f || text.empty()) return;
    const TextLayout& l = LayoutFor(ctx.frame.size, PixelsPerUnit(ctx.frame), ctx.fonts);
    const glm::vec2 origin = ctx.frame.localRect().min;
    const glm::vec3 tint(rendererColor);
    for (const TextQuad& tq : l.quads) {
        Quad2D q;
        // Sprites ignore the text colour but fade with it. Other quads carry their own colour,
        // with alphas multiplied: 0.5 in the quad and 0.5 in base give 0.25.
        if (tq.sprite)
            q.colour = glm::vec4(tint, base.a);
        else if (tq.ownColour)
            q.colour = base;
        else
            q.colour = glm::vec4(glm::vec3(tq.colour) * tint, tq.colour.a * base.a);
        const glm::vec2 mn = origin + tq.min, mx = origin + tq.max;
        q.corners = {ctx.frame.ToScreen({mn.x, mn.y}), ctx.frame.ToScreen({mx.x, mn.y}),
                     ctx.frame.ToScreen({mx.x, mx.y}), ctx.frame.ToScreen({mn.x, mx.y})};
        // Corners run counter-clockwise from the bottom-left, so the bottom pair takes uvMax.y and
        // the top pair uvMin.y.
        q.uvs = {glm::vec2{tq.uvMin.x, tq.uvMax.y},
                 {tq.uvMax.x, tq.uvMax.y},
                 {tq.uvMax.x, tq.uvMin.y},
                 {tq.uvMin.x, tq.uvMin.y}};
        q.texture = tq.texture;
        ctx.out.Add(q);
    }
}

}  // namespace engine
