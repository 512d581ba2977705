// Stage looks per league, Wooden (1) to Immortal (10): the climb reads in the sky (warm
// afternoon, grey noon, cold heights, sunset, thin air, violet dusk, red night, aurora,
// open space) and in the surfaces (planks, riveted iron, brushed silver, gold tiles,
// platinum, crystal, violet stone, obsidian, veined marble, glowing light stone).
//
// The stage assembly picks one of `lighting` (sky and sun) and one of the surface
// materials per battle. Materials are textured in code, so nothing can be missing; a
// model part or surface without a usable material gets NeutralMaterial().
#pragma once
#include <array>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string_view>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/sky.h"

namespace gameplay::stagelook {

enum class Surface { Planks, Plates, Brushed, Tiles, Crystal, Stone, Marble, Glow };

struct LightingSet {
    engine::Sky sky;
    glm::vec4 sunColor;
    float sunIntensity;
    glm::vec4 ambient;
    glm::vec3 sunEuler;  // degrees: the light's rotation (it shines along its forward)
};

struct LeagueLook {
    std::string_view name;
    std::array<LightingSet, 2> lighting;
    Surface surface;
    std::array<glm::vec4, 3> surfaceColors;  // one material each
    glm::vec4 trim;                          // edges, ledges, the surface pattern's lines
};

inline constexpr int kLeagueCount = 10;

// League `league` clamped into 1..10.
const LeagueLook& Look(int league);
// Fresh materials for a league's surfaces, one per surface colour, sharing one texture.
std::vector<engine::MaterialPtr> MakeSurfaceMaterials(int league);
// The fallback look: a plain light grey, lit.
engine::MaterialPtr NeutralMaterial();
// The texture of a surface pattern, `size` pixels square, tinted by the material colour.
engine::ImagePtr MakeSurfaceTexture(Surface surface, glm::vec4 trim, int size = 64);

}  // namespace gameplay::stagelook
