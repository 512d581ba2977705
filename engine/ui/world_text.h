// WorldText: text placed at its object's world position (floating damage numbers, name
// tags), drawn into the UI draw list below every canvas, farther texts first. The UI
// system projects the position through the function the camera supplies
// (UiSystem::SetWorldToScreen); without one, world texts are not drawn. The text's
// height scales with distance like the world around it: fontSize is in world units per em,
// measured along world +y at the text's position.
#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/image.h"
#include "engine/ui/text_cache.h"

namespace engine {

class DrawList2D;
class FontLibrary;

// World point -> (screen x pixels, screen y pixels, depth); none when it cannot be seen
// (behind the camera).
using WorldToScreenFn = std::function<std::optional<glm::vec3>(const glm::vec3& world)>;

class WorldText final : public Component {
  public:
    std::string text;
    float fontSize = 0.4f;  // world units per em
    glm::vec4 color{1.f};
    TextAnchor alignment = TextAnchor::MiddleCenter;  // around the position
    bool bold = false;
    bool richText = true;
    float lineSpacing = 1.f;
    std::vector<ImagePtr> spriteAsset;

    void OnEnable() override;   // registers with the UI system
    void OnDisable() override;  // unregisters

    // UI pass: where the text lands on screen; false when it cannot be seen.
    struct Placement {
        glm::vec2 screen{0.f};
        float pixelsPerUnit = 0.f;
        float depth = 0.f;
    };
    bool Project(const WorldToScreenFn& project, Placement& out) const;
    // Appends the text's quads at `where`.
    void Populate(const Placement& where, FontLibrary& fonts, DrawList2D& out);

    TextSettings settings() const;  // the layout settings these fields make (no wrapping)

  private:
    TextLayoutCache cache_;
    std::string warnedText_;  // problems are reported once per text
};

}  // namespace engine
