// The stage's scene data: platform slot layouts, ground widths, the hazard templates and
// the plain fallback look (materials, light and sky pairs). The stage assembly builds its
// objects from these.
#pragma once
#include <array>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/sky.h"

namespace engine {
namespace random {
class Stream;
}
}  // namespace engine

namespace gameplay {

class StageLighting;

namespace stage_scene {

// Layouts ------------------------------------------------------------------------------
struct PlatformSlot {
    glm::vec3 position;  // local to the platform node
    glm::vec3 size;
};
// Ground widths of stage types 1, 2 and 3.
inline constexpr std::array<float, 3> kGroundScale = {24.f, 18.f, 13.f};
// The ground's height and depth; its top lies at y = kGroundY + kGroundSize.y / 2.
inline constexpr glm::vec3 kGroundSize{24.f, 2.f, 3.f};
inline constexpr float kGroundY = -1.f;
// Slots of the generated stage: more than the largest platform count (7) so that the
// layout varies, none low enough for a vertical mover to reach the ground, none where a
// mover could carry a fighter out of the camera's central zone.
const std::vector<PlatformSlot>& GeneratedSlots();
// The tutorial stage: its ground width and its two fixed platforms.
inline constexpr float kTutorialGroundWidth = 20.f;
const std::vector<PlatformSlot>& TutorialPlatforms();

// Look ---------------------------------------------------------------------------------
struct LightSet {
    engine::Sky sky;
    glm::vec4 sunColor{1.f};
    float sunIntensity = 1.f;
    glm::vec4 ambient{0.35f, 0.35f, 0.4f, 1.f};
    glm::vec3 sunEuler{50.f, -30.f, 0.f};  // degrees; the light shines along its forward
};
struct Look {
    std::vector<engine::MaterialPtr> materials;  // at least one
    std::vector<LightSet> lighting;              // at least one
};
// A plain, clear look: three tiled stone tones, a day sky and a dusk sky.
Look PlainLook();
// Builds the light objects (inactive) and the StageLighting that picks one.
StageLighting& CreateLighting(engine::World& world, engine::Transform* parent,
                              const std::vector<LightSet>& sets);

// Hazard templates ---------------------------------------------------------------------
// Each builds one hazard with its up direction along +y. Draws come from `random`, which
// must outlive the built objects (the battle's stream).
engine::ObjectTemplate FireTrapTemplate();
engine::ObjectTemplate ElectricPlatformTemplate();
engine::ObjectTemplate LaserGunTemplate(engine::random::Stream& random);
engine::ObjectTemplate WindTemplate(engine::random::Stream& random);

}  // namespace stage_scene
}  // namespace gameplay
