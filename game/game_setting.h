// The user's three switches (music, sound effects, vibration) and the accessibility
// switches, kept in the preference store as 1 (on) / 0 (off), and the frame-rate setting. Static
// members only.
#pragma once

namespace gameplay {

class GameSetting {
  public:
    // Stored ints; absent keys read as 1 (on).
    static int _bgm();
    static int _sfx();
    static int _vibration();

    // On only when the stored value is exactly 1.
    static bool bgm();
    static void SetBgm(bool on);  // also resumes/pauses the music when the audio manager lives
    static bool sfx();
    static void SetSfx(bool on);  // also mutes/unmutes the effects
    static bool vibration();
    static void SetVibration(bool on);

    // The stored music and effects switches, put on the audio manager (start-up).
    static void ApplyToAudio();

    // Accessibility, off unless stored as 1: fighter colours told apart without red/green,
    // gentler screen shake and hit flashes, larger text.
    static bool colorBlindPalette();
    static void SetColorBlindPalette(bool on);
    static bool reducedMotion();
    static void SetReducedMotion(bool on);
    static bool largeText();
    static void SetLargeText(bool on);

    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);  // also turns vertical sync off

    // The one vibration path of the game: does nothing while the switch is off.
    static void Vibrate(int milliseconds, int amplitude = 128);
};

}  // namespace gameplay
