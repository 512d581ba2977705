/*
 * Draws text anchored to a world point as upright screen quads. Project works out the screen
 * point, depth and scale; once it has returned true, Populate can use that placement to lay the
 * text out and add its quads. Enabling and disabling only register with the current UiSystem, if
 * there is one.
 */
#include "engine/ui/world_text.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/draw2d.h"
#include "engine/ui/ui_system.h"

namespace engine {

TextSettings WorldText::settings() const {
    TextSettings s;
    s.fontSize = fontSize;
    s.alignment = alignment;
    s.bold = bold;
    s.richText = richText;
    // Populate passes a zero-sized rectangle, so there is no width to wrap to.
    s.wrap = false;
    s.lineSpacing = lineSpacing;
    return s;
}

void WorldText::OnEnable() {
    if (UiSystem* ui = UiSystem::Current()) ui->RegisterWorldText(*this);
}

void WorldText::OnDisable() {
    if (UiSystem* ui = UiSystem::Current()) ui->UnregisterWorldText(*this);
}

bool WorldText::Project(const WorldToScreenFn& project, Placement& out) const {
    // Written as a negated comparison so that a NaN size is rejected too; the division below
    // relies on it.
    if (!project || text.empty() || !(fontSize > 0.f)) return false;
    const glm::vec3 p = transform().position();
    const auto base = project(p);
    // Projects a second point one font size higher in world y to measure scale: with fontSize 2
    // and 50 pixels between the points, a unit is 25 pixels.
    const auto up = project(p + glm::vec3(0.f, fontSize, 0.f));
    if (!base || !up) return false;
    out.screen = glm::vec2(*base);
    out.depth = base->z;
    out.pixelsPerUnit = glm::length(glm::vec2(*up) - glm::vec2(*base)) / fontSize;
    // Seen straight along the y axis both points coincide and the scale is 0. The placement is
    // already written by then, so callers must go by the return value.
    return std::isfinite(out.pixelsPerUnit) && out.pixelsPerUnit > 0.f;
}

void WorldText::Populate(const Placement& where, FontLibrary& fonts, DrawList2D& out) {
    if (color.a <= 0.f) return;
    bool rebuilt = false;
    const TextLayout& l = cache_.Layout(text, settings(), spriteAsset, glm::vec2(0.f),
                                        where.pixelsPerUnit, fonts, &rebuilt);
    if (rebuilt && !l.problems.empty() && warnedText_ != text) {
        warnedText_ = text;
        for (const std::string& p : l.problems)
            log::Warning("[ui] world text on '" + gameObject().name() + "': " + p +
                         " (drawn as written)");
    }
    const float k = where.pixelsPerUnit;
    for (const TextQuad& tq : l.quads) {
        Quad2D q;
        if (tq.sprite)
            q.colour = glm::vec4(1.f, 1.f, 1.f, color.a);
        else if (tq.ownColour)
            q.colour = color;
        else
            q.colour = glm::vec4(glm::vec3(tq.colour), tq.colour.a * color.a);
        // Only scaled and shifted, never rotated, so the text keeps facing the screen however the
        // object is turned.
        const glm::vec2 mn = where.screen + tq.min * k, mx = where.screen + tq.max * k;
        q.corners = {glm::vec2{mn.x, mn.y}, {mx.x, mn.y}, {mx.x, mx.y}, {mn.x, mx.y}};
        q.uvs = {glm::vec2{tq.uvMin.x, tq.uvMax.y},
                 {tq.uvMax.x, tq.uvMax.y},
                 {tq.uvMax.x, tq.uvMin.y},
                 {tq.uvMin.x, tq.uvMin.y}};
        q.texture = tq.texture;
        out.Add(q);
    }
}

}  // namespace engine
