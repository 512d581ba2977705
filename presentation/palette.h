// The game's one look, as code (docs/art.md explains the choices): the interface palette,
// the font pairing, the button and panel looks, the fighter colours (with a colour-blind
// safe set), the hit feel (flash and shake, with a reduced set) and the text scale.
// Stage skies, lights and surface materials per league are in stage_look.h.
#pragma once
#include <array>
#include <glm/vec4.hpp>
#include <string_view>

namespace gameplay::palette {

// Random draws of looks and sounds (attack clip picks, model shakes, pitches) come from
// this named stream (engine::random::Named), never from the fight's default stream: a
// visual change must not change who wins.
inline constexpr std::string_view kLookStream = "look";

constexpr glm::vec4 Rgb(int hex, float alpha = 1.f) {
    return {((hex >> 16) & 0xFF) / 255.f, ((hex >> 8) & 0xFF) / 255.f, (hex & 0xFF) / 255.f, alpha};
}

// Interface --------------------------------------------------------------------------
inline constexpr glm::vec4 kInk = Rgb(0x1B1F2A);           // outlines, text on light panels
inline constexpr glm::vec4 kNight = Rgb(0x262B3D);         // dark panels, avatar discs
inline constexpr glm::vec4 kPaper = Rgb(0xF5F1E8);         // light panels, text on dark
inline constexpr glm::vec4 kAccent = Rgb(0x2F80ED);        // main buttons, selection
inline constexpr glm::vec4 kAccentDark = Rgb(0x1C5BB8);    // main button's lower edge
inline constexpr glm::vec4 kGold = Rgb(0xF2B233);          // coins, rewards, promotions
inline constexpr glm::vec4 kPositive = Rgb(0x3DBB6C);      // upgrade, claim, confirm
inline constexpr glm::vec4 kDanger = Rgb(0xE5484D);        // damage, lose, close
inline constexpr glm::vec4 kMuted = Rgb(0x8A90A2);         // disabled, secondary text
inline constexpr glm::vec4 kScrim = Rgb(0x0E1118, 0.65f);  // behind popups

// Fonts: one family, two weights. Titles, numbers and buttons in bold; everything else
// regular. Sizes in reference pixels (1080 x 1920 portrait reference canvas).
inline constexpr std::string_view kTitleFont = "DejaVuSans-Bold.ttf";
inline constexpr std::string_view kBodyFont = "DejaVuSans.ttf";
inline constexpr float kTitleSize = 72.f;
inline constexpr float kButtonSize = 48.f;
inline constexpr float kBodySize = 36.f;
inline constexpr float kSmallSize = 28.f;  // never smaller: readable on a phone at arm's length
inline constexpr float kLargeTextScale = 1.25f;
// Multiplies every text size; the larger-text switch raises it.
constexpr float TextScale(bool largeText) {
    return largeText ? kLargeTextScale : 1.f;
}

// Buttons and panels: rounded slabs with a darker lower edge (a pressed button drops by
// the edge's height), an ink outline on light panels only.
struct ButtonLook {
    glm::vec4 face;
    glm::vec4 edge;  // the lower lip, 10% of the height
    glm::vec4 text;
};
inline constexpr ButtonLook kPrimaryButton{kAccent, kAccentDark, kPaper};
inline constexpr ButtonLook kRewardButton{kGold, Rgb(0xC2871B), kInk};
inline constexpr ButtonLook kConfirmButton{kPositive, Rgb(0x2A8A4E), kPaper};
inline constexpr ButtonLook kCloseButton{kDanger, Rgb(0xA93236), kPaper};
inline constexpr ButtonLook kDisabledButton{kMuted, Rgb(0x6B7080), Rgb(0xD9DBE2)};
struct PanelLook {
    glm::vec4 fill;
    glm::vec4 border;
    glm::vec4 text;
    float cornerRadius;  // reference pixels
};
inline constexpr PanelLook kLightPanel{kPaper, kInk, kInk, 28.f};
inline constexpr PanelLook kDarkPanel{kNight, Rgb(0x3A4160), kPaper, 28.f};

// Fighters ---------------------------------------------------------------------------
// Four fighters must be told apart at a glance: saturated hues far apart, and in the
// colour-blind-safe set also far apart in lightness (it holds for red-green and
// blue-yellow blindness). Index 0 is the player.
inline constexpr int kFighterColorCount = 4;
inline constexpr std::array<glm::vec4, kFighterColorCount> kFighterColors = {
    Rgb(0x2F80ED),  // blue (the player)
    Rgb(0xE5484D),  // red
    Rgb(0x3DBB6C),  // green
    Rgb(0x9B51E0),  // purple (not gold: gold is god mode and money)
};
inline constexpr std::array<glm::vec4, kFighterColorCount> kFighterColorsSafe = {
    Rgb(0x0072B2),  // blue
    Rgb(0xD55E00),  // vermillion
    Rgb(0x56B4E9),  // sky blue
    Rgb(0xF0A8D0),  // light pink (not yellow: it would pass for god mode's gold)
};
// The colour of fighter `index` (wraps round past four; negative reads as 0).
glm::vec4 FighterColor(int index, bool colorBlindSafe);
// The fixed parts of a figure: head and limbs stay the fighter's colour, these mark the
// character (the ninja's headband, the robot's visor).
inline constexpr glm::vec4 kOutline = kInk;
inline constexpr glm::vec4 kHeadband = Rgb(0xE5484D);
inline constexpr glm::vec4 kVisor = Rgb(0x7CF0FF);
inline constexpr glm::vec4 kSkin2Trim = Rgb(0xF5F1E8);  // second skins: pale trim

// Hit feel ---------------------------------------------------------------------------
// A hit flashes the struck fighter white and shakes the camera; both scale with the hit.
struct ImpactFeel {
    glm::vec4 flashColor;
    float flashSeconds;    // the struck model shows flashColor this long
    float flashStrength;   // 0..1 blend of the flash over the fighter's colour
    float shakeAmplitude;  // camera metres for an ordinary hit
    float shakeCritical;   // for a critical or strong hit
    float shakeSeconds;
    float screenFlashAlpha;  // full-screen white on a final blow; 0 = none
};
// The camera's shake gains are 2 for an ordinary hit and 4 for a critical one, so the
// critical shake is always twice the ordinary one.
inline constexpr ImpactFeel kImpact{kPaper, 0.08f, 0.85f, 0.15f, 0.3f, 0.18f, 0.35f};
// Reduced motion: a quarter of the shake, a softer and shorter flash, no screen flash.
inline constexpr ImpactFeel kImpactReduced{kPaper, 0.05f, 0.4f, 0.0375f, 0.075f, 0.12f, 0.f};
static_assert(kImpact.shakeCritical == 2.f * kImpact.shakeAmplitude &&
              kImpactReduced.shakeCritical == 2.f * kImpactReduced.shakeAmplitude);
constexpr const ImpactFeel& Impact(bool reducedMotion) {
    return reducedMotion ? kImpactReduced : kImpact;
}

}  // namespace gameplay::palette
