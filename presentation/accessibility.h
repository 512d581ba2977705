// The accessibility switches, kept in the preference store as 1 (on) / 0 (off), off unless
// stored as 1: fighter colours told apart without red/green, gentler screen shake and hit
// flashes, larger text. Here so the fighter's look and the screens can read them; the
// settings (GameSetting) change them.
#pragma once

namespace gameplay {

class Accessibility {
  public:
    static bool colorBlindPalette();
    static void SetColorBlindPalette(bool on);
    static bool reducedMotion();
    static void SetReducedMotion(bool on);
    static bool largeText();
    static void SetLargeText(bool on);
};

}  // namespace gameplay
