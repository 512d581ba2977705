// The art direction as code (fighter colours, impact feel, text scale, league looks) and
// the accessibility switches stored with the settings.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/storage/preference_store.h"
#include "fighter/presentation/player_skin.h"
#include "game/game_setting.h"
#include "presentation/audio_manager.h"
#include "presentation/palette.h"
#include "presentation/stage_look.h"
#include "tests/support/headless.h"

namespace {

namespace palette = gameplay::palette;
namespace stagelook = gameplay::stagelook;
using gameplay::GameSetting;

// A god-mode fighter wears gold all over: no team colour, in either set, may pass for it.
TEST(PaletteTest, NoTeamColourPassesForGodModeGold) {
    // Taken from the material itself, so the check follows any change to the gold.
    const glm::vec4 god = gameplay::PlayerSkin::DefaultMaterial()->color;
    for (const bool safe : {false, true})
        for (int i = 0; i < gameplay::palette::kFighterColorCount; ++i) {
            const glm::vec4 c = gameplay::palette::FighterColor(i, safe);
            // Straight-line distance in RGB, with alpha left out. A difference of 0.2 in each
            // channel gives 0.35 and passes; 0.17 in each gives 0.29 and fails.
            const float d =
                std::sqrt((c.r - god.r) * (c.r - god.r) + (c.g - god.g) * (c.g - god.g) +
                          (c.b - god.b) * (c.b - god.b));
            EXPECT_GT(d, 0.3f) << "team " << i << (safe ? " (safe set)" : "");
        }
}

TEST(PaletteTest, FighterColoursWrapAndBothSetsAreFourDistinctColours) {
    for (bool safe : {false, true}) {
        std::set<std::tuple<float, float, float>> seen;
        for (int i = 0; i < 4; ++i) {
            const glm::vec4 c = palette::FighterColor(i, safe);
            // The set drops repeats, so its size is the number of distinct colours. Tuples are
            // used because they have an ordering, which glm vectors lack.
            seen.insert({c.r, c.g, c.b});
            EXPECT_EQ(palette::FighterColor(i + 4, safe), c) << "wraps";
            EXPECT_FLOAT_EQ(c.a, 1.f);
        }
        EXPECT_EQ(seen.size(), 4u);
        // Negative numbers do not wrap: -2 gives the first colour, not the third.
        EXPECT_EQ(palette::FighterColor(-2, safe), palette::FighterColor(0, safe));
    }
    // The safe set is told apart by lightness too (luma steps of at least 0.08).
    std::vector<float> luma;
    for (int i = 0; i < 4; ++i) {
        const glm::vec4 c = palette::FighterColor(i, true);
        luma.push_back(0.299f * c.r + 0.587f * c.g + 0.114f * c.b);
    }
    // Once sorted, the closest two values are neighbours, so three gaps cover all six pairs.
    std::sort(luma.begin(), luma.end());
    for (size_t i = 1; i < luma.size(); ++i) EXPECT_GT(luma[i] - luma[i - 1], 0.08f);
}

TEST(PaletteTest, ReducedMotionSoftensShakeAndFlashes) {
    const auto& full = palette::Impact(false);
    const auto& calm = palette::Impact(true);
    EXPECT_LT(calm.shakeAmplitude, full.shakeAmplitude * 0.5f);
    EXPECT_LT(calm.shakeCritical, full.shakeCritical * 0.5f);
    EXPECT_LT(calm.flashStrength, full.flashStrength);
    // The full-screen flash goes away altogether, while the other effects above only have to get
    // weaker.
    EXPECT_FLOAT_EQ(calm.screenFlashAlpha, 0.f);
    EXPECT_GT(palette::TextScale(true), palette::TextScale(false));
    EXPECT_FLOAT_EQ(palette::TextScale(false), 1.f);
}

TEST(StageLookTest, EveryLeagueHasItsOwnSkiesAndTexturedSurfaces) {
    std::set<std::string_view> names;
    for (int league = 1; league <= stagelook::kLeagueCount; ++league) {
        const auto& look = stagelook::Look(league);
        names.insert(look.name);
        const auto mats = stagelook::MakeSurfaceMaterials(league);
        // Stops the test before the indexing below if a material is absent.
        ASSERT_EQ(mats.size(), 3u);
        for (const auto& m : mats) {
            ASSERT_NE(m->texture, nullptr);
            EXPECT_EQ(m->texture->width, 128);
            EXPECT_EQ(m->texture->pixels.size(), 128u * 128u * 4u);
        }
        // Compares pointers: the surfaces must share one texture object and differ by their tint.
        EXPECT_EQ(mats[0]->texture, mats[1]->texture) << "one texture per league";
        EXPECT_NE(mats[0]->color, mats[1]->color);
    }
    EXPECT_EQ(names.size(), 10u);
    EXPECT_EQ(stagelook::Look(1).name, "Wooden");
    EXPECT_EQ(stagelook::Look(10).name, "Immortal");
    EXPECT_EQ(stagelook::Look(0).name, "Wooden") << "clamped";
    EXPECT_EQ(stagelook::Look(99).name, "Immortal");
    // The climb: the overhead sky of the last leagues is far darker than the first ones'.
    const auto top = [](int l) {
        // Channel sum from 0 to 3, taken from the first lighting set only. If league 1 gives 1.5,
        // league 10 must stay below 0.3.
        const glm::vec4 c = stagelook::Look(l).lighting[0].sky.topColor;
        return c.r + c.g + c.b;
    };
    EXPECT_LT(top(10), top(1) * 0.2f);
    EXPECT_LT(top(9), top(3) * 0.2f);
}

// Perceptual colour difference (distance in the OKLab space) of two sRGB colours.
float OklabDistance(glm::vec4 a, glm::vec4 b) {
    const auto lab = [](glm::vec4 c) {
        const auto lin = [](float v) {
            // Undoes the sRGB curve, since the matrices below expect linear light: 0.5 becomes
            // about 0.214. Very dark values lie on the curve's straight part.
            return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
        };
        const float r = lin(c.r), g = lin(c.g), bl = lin(c.b);
        // Each row's weights add up to 1, so white gives 1 for l, m and s, and then lightness 1
        // with both colour axes at 0. A mistyped digit would break that balance.
        const float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * bl);
        const float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * bl);
        const float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * bl);
        return glm::vec3(0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
                         1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
                         0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s);
    };
    // Alpha plays no part. Black to white is a distance of 1, which gives a scale for the limits
    // used with it.
    return glm::distance(lab(a), lab(b));
}

// Fighters are seen against the sky from the horizon to about a third of the way up to
// its top colour: in every league, in both lighting sets and with either fighter palette,
// each team colour must stand out from that band.
TEST(StageLookTest, EveryTeamColourStandsOutAgainstEverySky) {
    for (int league = 1; league <= stagelook::kLeagueCount; ++league)
        for (const auto& set : stagelook::Look(league).lighting)
            for (const float up : {0.f, 0.2f, 0.35f}) {
                // Blended channel by channel in sRGB, before the conversion: horizon 0.8 and top
                // 0.2 give 0.59 at 0.35 up.
                const glm::vec4 sky = glm::mix(set.sky.horizonColor, set.sky.topColor, up);
                for (const bool safe : {false, true})
                    for (int i = 0; i < palette::kFighterColorCount; ++i)
                        EXPECT_GT(OklabDistance(palette::FighterColor(i, safe), sky), 0.085f)
                            << stagelook::Look(league).name << ", team " << i
                            << (safe ? " (safe set)" : "") << ", " << up << " up";
            }
}

TEST(StageLookTest, SurfaceTexturesShowTheirPattern) {
    // The list is written out by hand, so a new surface is not covered until it is added here.
    for (auto s :
         {stagelook::Surface::Planks, stagelook::Surface::Plates, stagelook::Surface::Brushed,
          stagelook::Surface::Tiles, stagelook::Surface::Crystal, stagelook::Surface::Stone,
          stagelook::Surface::Marble, stagelook::Surface::Glow}) {
        const auto img = stagelook::MakeSurfaceTexture(s, glm::vec4(0.2f, 0.1f, 0.05f, 1.f), 64);
        std::set<int> shades;
        // Steps four bytes at a time to read just the red of each pixel; a flat colour would leave
        // a single shade in the set.
        for (size_t i = 0; i < img->pixels.size(); i += 4) shades.insert(img->pixels[i]);
        EXPECT_GT(shades.size(), 3u) << "not a flat colour: " << static_cast<int>(s);
    }
    EXPECT_EQ(stagelook::NeutralMaterial()->texture, nullptr);
}

class AccessibilityTest : public testsupport::HeadlessTest {};

// One accessibility switch: the key it is stored under, with its getter and setter as plain
// function pointers, so that a single test body serves every switch.
struct SwitchCase {
    const char* key;
    bool (*get)();
    void (*set)(bool);
};

class AccessibilitySwitchTest : public AccessibilityTest,
                                public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(AccessibilitySwitchTest, OffByDefaultStoredAndKeptAcrossARelaunch) {
    const SwitchCase c = GetParam();
    EXPECT_FALSE(c.get());
    c.set(true);
    // The fallback of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(c.key, -1), 1);
    // Starts the engine again, so the value has to come back from storage.
    StartEngine();
    EXPECT_TRUE(c.get()) << "survives a relaunch";
    // Exactly 1 means on. These numbers go in past the setter, and each must read as off, even
    // though a plain conversion to bool would make them true.
    for (int odd : {2, -1, 7}) {
        engine::PlayerPrefs::SetInt(c.key, odd);
        EXPECT_FALSE(c.get()) << odd;
    }
    c.set(false);
    // Off is written as 0 rather than by removing the key, which would give -1 here.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(c.key, -1), 0);
}

// The last argument names each case by cutting the 13 characters of "game_setting_" from its key,
// leaving "colorblind" for the first. A new key needs that prefix too, and what remains must be
// unique and made of letters, digits and underscores, as gtest demands.
INSTANTIATE_TEST_SUITE_P(
    Switches, AccessibilitySwitchTest,
    ::testing::Values(SwitchCase{"game_setting_colorblind", &GameSetting::colorBlindPalette,
                                 &GameSetting::SetColorBlindPalette},
                      SwitchCase{"game_setting_reduced_motion", &GameSetting::reducedMotion,
                                 &GameSetting::SetReducedMotion},
                      SwitchCase{"game_setting_large_text", &GameSetting::largeText,
                                 &GameSetting::SetLargeText}),
    [](const auto& info) { return std::string(info.param.key).substr(13); });

TEST_F(AccessibilityTest, StoredSoundSwitchesReachTheManagerAtStartUp) {
    // Stored before the manager exists, so the values can reach it only through ApplyToAudio. One
    // is on and the other off, so mixing up the two would show.
    GameSetting::SetBgm(true);
    GameSetting::SetSfx(false);
    auto& m = world().CreateObject("AudioManager").AddComponent<gameplay::AudioManager>();
    EXPECT_FALSE(m.BGMOn()) << "start-up state before the settings are applied";
    GameSetting::ApplyToAudio();
    EXPECT_TRUE(m.BGMOn());
    EXPECT_FALSE(m.SFXOn());
}

}  // namespace
