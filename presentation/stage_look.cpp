/*
 * Turns a league number into sky, light and surface looks: a constant table holds the colours, and
 * the textures are computed pixel by pixel. Look picks the table entry; MakeSurfaceMaterials has
 * MakeSurfaceTexture paint one tile through Pattern, then shares that tile between one material
 * per surface colour. Pattern settles only brightness and trim weight, so hue comes from the trim
 * and the material. Noise comes from a fixed hash, not a random stream, so a surface is the same
 * on each call and draws no random numbers.
 */
#include "presentation/stage_look.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "presentation/palette.h"

namespace gameplay::stagelook {

namespace {

using palette::Rgb;

engine::Sky MakeSky(int top, int horizon, int bottom, float exposure = 1.f) {
    return {Rgb(top), Rgb(horizon), Rgb(bottom), exposure};
}

// The values fill LightingSet by position, so their order here must follow that type's.
LightingSet Set(engine::Sky sky, int sun, float intensity, int ambient, glm::vec3 euler) {
    return {sky, Rgb(sun), intensity, Rgb(ambient), euler};
}

// Skies get colder, higher and darker league by league, ending in open space; the sun
// drops from a high afternoon light to a low rim light.
const std::array<LeagueLook, kLeagueCount> kLooks = {{
    {"Wooden",
     {Set(MakeSky(0x6FB1F0, 0xFBE3B8, 0x8C7A5E), 0xFFF1D6, 1.0f, 0x6E6A66, {50, 30, 0}),
      Set(MakeSky(0x7FC3F5, 0xF7F0D0, 0x7E8C63), 0xFFFFFF, 0.95f, 0x6A6F6A, {45, -35, 0})},
     Surface::Planks,
     {Rgb(0xB07A45), Rgb(0x9C6A3A), Rgb(0xC08A52)},
     Rgb(0x5E3B1E)},
    {"Iron",
     {Set(MakeSky(0x8395A8, 0xCBD3DA, 0x5B6168), 0xE8EEF5, 0.85f, 0x676C74, {55, 20, 0}),
      Set(MakeSky(0x6E849C, 0xB9C6D1, 0x50565E), 0xDDE6F0, 0.9f, 0x61666E, {40, -25, 0})},
     Surface::Plates,
     {Rgb(0x7A8088), Rgb(0x6B7078), Rgb(0x868C94)},
     Rgb(0x3A3E44)},
    {"Silver",
     {Set(MakeSky(0x5E9EE0, 0xE4EEF7, 0x6F7C8A), 0xFFFFFF, 1.05f, 0x707884, {60, 25, 0}),
      Set(MakeSky(0x73A8DC, 0xF0F4F8, 0x7A8593), 0xF4F8FF, 1.0f, 0x6C7482, {45, -30, 0})},
     Surface::Brushed,
     {Rgb(0xC4CAD2), Rgb(0xB3BAC4), Rgb(0xD3D8DE)},
     Rgb(0x6B7380)},
    {"Gold",
     {Set(MakeSky(0x3C4C8C, 0xFFB25E, 0x6A4A3A), 0xFFD08A, 1.1f, 0x6E5A58, {20, 40, 0}),
      Set(MakeSky(0x46508E, 0xFF9D6B, 0x5C4040), 0xFFC07A, 1.05f, 0x68545A, {18, -40, 0})},
     Surface::Tiles,
     {Rgb(0xE0B042), Rgb(0xCF9C30), Rgb(0xEDC25C)},
     Rgb(0x8A5E12)},
    {"Platinum",
     {Set(MakeSky(0x8FC4E8, 0xF4FAFF, 0xB8C8D6), 0xFFFFFF, 1.1f, 0x7C8894, {65, 15, 0}),
      Set(MakeSky(0x9CCBE8, 0xFFFFFF, 0xC2D0DC), 0xF8FCFF, 1.05f, 0x7A8590, {55, -20, 0})},
     Surface::Brushed,
     {Rgb(0xE3E9EE), Rgb(0xD4DCE3), Rgb(0xEEF2F5)},
     Rgb(0x8D9BA8)},
    {"Diamond",
     {Set(MakeSky(0x1E6FC0, 0xE6F8FC, 0x3C7A9A), 0xE6FBFF, 1.1f, 0x5E7A8C, {50, 30, 0}),
      Set(MakeSky(0x2562B5, 0xF0FAFC, 0x3A6E94), 0xDDF8FF, 1.05f, 0x5A7488, {40, -30, 0})},
     Surface::Crystal,
     {Rgb(0x7FD8F0), Rgb(0x66C8E6), Rgb(0x9BE4F5)},
     Rgb(0x2A7FA8)},
    {"Master",
     {Set(MakeSky(0x2B1F5C, 0x784070, 0x3A2A50), 0xF0D8FF, 0.95f, 0x5C5070, {25, 35, 0}),
      Set(MakeSky(0x33215E, 0xA8689E, 0x40284E), 0xFFD8F0, 0.95f, 0x5E4E6E, {22, -35, 0})},
     Surface::Stone,
     {Rgb(0x7A5AA6), Rgb(0x6A4C94), Rgb(0x8A6AB6)},
     Rgb(0x3A2560)},
    {"Grandmaster",
     {Set(MakeSky(0x1A0F1E, 0x6E2236, 0x2A1418), 0xFFB8A0, 0.9f, 0x50383C, {15, 45, 0}),
      Set(MakeSky(0x200E18, 0x7A3020, 0x301418), 0xFFC090, 0.9f, 0x543A3A, {15, -45, 0})},
     Surface::Stone,
     {Rgb(0x5A2026), Rgb(0x4A1A20), Rgb(0x6A282E)},
     Rgb(0xE0583A)},
    {"Legend",
     {Set(MakeSky(0x070B1E, 0x1F6E66, 0x0C1424), 0xC8FFE8, 0.9f, 0x3E4E58, {30, 30, 0}),
      Set(MakeSky(0x0A0820, 0x24467A, 0x0E1026), 0xD0E4FF, 0.9f, 0x40485C, {30, -30, 0})},
     Surface::Marble,
     {Rgb(0x2A2C36), Rgb(0x22242E), Rgb(0x34363F)},
     Rgb(0xE8C060)},
    {"Immortal",
     {Set(MakeSky(0x02020A, 0x3A1C6E, 0x0A0418), 0xFFF4D0, 1.15f, 0x4A3E60, {35, 25, 0}),
      Set(MakeSky(0x000006, 0x5A1A50, 0x100418), 0xFFE8F4, 1.15f, 0x4C3A5E, {35, -25, 0})},
     Surface::Glow,
     {Rgb(0xFFF2C8), Rgb(0xF8E6FF), Rgb(0xE8F8FF)},
     Rgb(0xFFB84A)},
}};

// Deterministic value noise in 0..1.
float Hash(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps on overflow by definition, which the mixing relies on; signed ints
    // would not allow it. Each use in Pattern passes its own seed, so the patterns do not repeat
    // each other's noise.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // The low 16 bits over 65535 include both ends, 0 and 1.
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.f;
}

// Brightness (0..1.2) and trim weight (0..1) of a surface at pixel (x, y) of a tile `n` wide.
struct Texel {
    // May exceed 1 for highlights; MakeSurfaceTexture cuts it to 1 before blending in the trim.
    float shade = 1.f;
    float trim = 0.f;
};

Texel Pattern(Surface s, int x, int y, int n) {
    const float u = static_cast<float>(x) / n, v = static_cast<float>(y) / n;
    // Starts as plain white without trim, which is also the result for a surface that has no case
    // below.
    Texel t;
    switch (s) {
        case Surface::Planks: {  // 16 rows of planks half a repeat long, staggered
            const int rowH = n / 16, plank = n / 2;
            const int row = y / rowH;
            // Three staggers, then repeat. With n = 256 a plank is 128 wide and the shifts are 0,
            // 42 and 84, so row 1 has its end seams at x = 86 and 214.
            const int off = (row % 3) * (plank / 3);
            const bool seam = y % rowH == 0 || (x + off) % plank == 0;
            // Nine waves of grain run across the tile; the hash shifts their phase per row so
            // neighbouring rows do not line up, and the inner sine bends them slightly.
            const float grain = 0.06f * std::sin((u * 9.f + Hash(row, 0, 7) * 3.f) * 6.283f +
                                                 std::sin(v * 90.f) * 0.6f);
            // (x + off) / plank numbers the plank within its row, with the same shift as the
            // seams, so the tone changes exactly at a seam.
            t.shade = 0.9f + grain + 0.12f * Hash(row, (x + off) / plank, 3);
            t.trim = seam ? 1.f : 0.f;
            break;
        }
        case Surface::Plates: {  // riveted plates, 8 across
            const int c = n / 8;
            const int px = x % c, py = y % c;
            const auto rivet = [&](int cx, int cy) {
                // A squared distance of at most 2 covers a 3 x 3 pixel block around the centre,
                // whatever the tile size.
                return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= 2;
            };
            const bool r = rivet(3, 3) || rivet(c - 3, 3) || rivet(3, c - 3) || rivet(c - 3, c - 3);
            t.shade = 0.9f + 0.1f * Hash(x / c, y / c, 5) + (r ? 0.25f : 0.f);
            t.trim = (px == 0 || py == 0) ? 1.f : 0.f;
            break;
        }
        case Surface::Brushed:
            // The first hash ignores x and gives full-width streaks; the second breaks them into
            // 8-pixel dashes.
            t.shade = 0.94f + 0.08f * Hash(0, y, 11) + 0.04f * Hash(x / 8, y, 12);
            t.trim = y % (n / 8) == 0 ? 0.6f : 0.f;
            break;
        case Surface::Tiles: {  // 12 x 12 bevelled tiles
            const int c = n / 12;
            // The pixel just after each joint is brighter, so the tiles look lit from one corner.
            const float bevel = (x % c == 1 || y % c == 1) ? 0.15f : 0.f;
            t.shade = 0.92f + 0.12f * Hash(x / c, y / c, 17) + bevel;
            t.trim = (x % c == 0 || y % c == 0) ? 1.f : 0.f;
            break;
        }
        case Surface::Crystal: {  // facets: crossing diagonal bands
            // d and e run from 0 to 1 across each band of their own direction.
            const float d = std::fmod(u + v * 0.6f + 2.f, 0.0625f) / 0.0625f;
            // u * 0.7 - v can fall to nearly -1, and fmod keeps the sign of its argument; adding 2
            // keeps e from going negative.
            const float e = std::fmod(u * 0.7f - v + 2.f, 0.083f) / 0.083f;
            t.shade = 0.8f + 0.3f * d * (1.f - e * 0.5f);
            t.trim = (d < 0.08f || e < 0.08f) ? 0.8f : 0.f;
            break;
        }
        case Surface::Stone: {  // bricks in 10 courses
            const int c = n / 10;
            const int row = y / c;
            // Bricks are two courses' height wide, so a shift of c moves odd rows by half a brick.
            // With c = 25, joints fall at x = 0, 50 in even rows and 25, 75 in odd ones.
            const int off = (row % 2) * c;
            const bool seam = y % c == 0 || (x + off) % (c * 2) == 0;
            t.shade = 0.85f + 0.2f * Hash((x + off) / (c * 2), row, 19) + 0.06f * Hash(x, y, 20);
            t.trim = seam ? 0.7f : 0.f;
            break;
        }
        case Surface::Marble: {  // wandering veins
            // The sine is zero wherever the bracketed sum is a whole number, so veins follow those
            // lines; the two inner sines make them wander.
            const float vein = std::abs(std::sin(
                (u * 12.f + v * 8.f + 0.4f * std::sin(v * 40.f) + 0.25f * std::sin(u * 60.f)) *
                3.1416f));
            t.shade = 0.9f + 0.15f * Hash(x / 4, y / 4, 23);
            t.trim = vein < 0.06f ? 1.f : 0.f;
            break;
        }
        case Surface::Glow: {  // ripples over a fine grid
            const float r = std::hypot(u - 0.5f, v - 0.5f);
            // Rings lie about 0.09 of a tile apart (6.283 / 70). Shade swings between 0.95 and
            // 1.15, so after the cut at 1 just the dips show.
            t.shade = 1.05f + 0.1f * std::cos(r * 70.f);
            t.trim = (x % (n / 6) == 0 || y % (n / 6) == 0) ? 0.5f : 0.f;
            break;
        }
    }
    return t;
}

}  // namespace

const LeagueLook& Look(int league) {
    // Leagues count from 1: league 3 reads index 2, Silver. Zero and negative numbers give the
    // first league, too large ones the last.
    return kLooks[std::clamp(league, 1, kLeagueCount) - 1];
}

engine::ImagePtr MakeSurfaceTexture(Surface surface, glm::vec4 trim, int size) {
    size = std::max(size, 8);
    auto image = std::make_shared<engine::Image>();
    image->width = image->height = size;
    // Four bytes per pixel, row by row; the cast comes first so the product is computed in size_t.
    image->pixels.resize(static_cast<size_t>(size) * size * 4);
    // The texture is white-ish and multiplied by the material colour; the trim is stored as
    // its ratio to white so it comes out close to `trim` on a mid-bright material.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Texel t = Pattern(surface, x, y, size);
            uint8_t* p = &image->pixels[(static_cast<size_t>(y) * size + x) * 4];
            for (int c = 0; c < 3; ++c) {
                const float base = std::min(t.shade, 1.f);
                // Blends from the base to 0.7 of the trim colour by the trim weight. Base 1, trim
                // channel 0.5 and weight 0.5 give 1 + (0.35 - 1) * 0.5 = 0.675, stored as 172.
                const float mixed = base + (trim[c] * 0.7f - base) * t.trim;
                p[c] = static_cast<uint8_t>(std::clamp(mixed, 0.f, 1.f) * 255.f + 0.5f);
            }
            p[3] = 255;
        }
    return image;
}

std::vector<engine::MaterialPtr> MakeSurfaceMaterials(int league) {
    const LeagueLook& look = Look(league);
    // Painted anew on each call, then shared by the materials made in that call.
    const engine::ImagePtr texture = MakeSurfaceTexture(look.surface, look.trim);
    std::vector<engine::MaterialPtr> out;
    int i = 0;
    for (const glm::vec4& colour : look.surfaceColors) {
        // The counter rises before use, so names start at 1, such as Wooden_surface_1.
        auto m = engine::Material::Create(
            colour, std::string(look.name) + "_surface_" + std::to_string(++i));
        m->texture = texture;
        // Light stone of the top league shines by itself, in every light.
        m->lit = look.surface != Surface::Glow;
        out.push_back(std::move(m));
    }
    return out;
}

engine::MaterialPtr NeutralMaterial() {
    return engine::Material::Create(palette::Rgb(0xB8BCC6), "neutral");
}

}  // namespace gameplay::stagelook
