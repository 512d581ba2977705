/*
 * Reads and writes the user's switches straight through the preference store, with no cached copy,
 * and passes audio changes on to the audio manager when one exists. The accessibility switches are
 * forwarded to Accessibility, and the frame rate lives in engine time and is not stored here.
 */
#include "game/game_setting.h"

#include "engine/core/time.h"
#include "engine/haptics/vibration.h"
#include "engine/storage/preference_store.h"
#include "fighter/fighter_feedback.h"
#include "presentation/accessibility.h"
#include "presentation/audio_manager.h"

namespace gameplay {

namespace {
constexpr const char* kBgm = "game_setting_bgm";
constexpr const char* kSfx = "game_setting_sfx";
constexpr const char* kVibration = "game_setting_vibration";
}  // namespace

// The default of 1 makes a new player, or one whose data was deleted, start with everything on.
int GameSetting::_bgm() {
    return engine::PlayerPrefs::GetInt(kBgm, 1);
}
int GameSetting::_sfx() {
    return engine::PlayerPrefs::GetInt(kSfx, 1);
}
int GameSetting::_vibration() {
    return engine::PlayerPrefs::GetInt(kVibration, 1);
}

// Any stored value other than 1, such as 2 or -1, reads as off.
bool GameSetting::bgm() {
    return _bgm() == 1;
}
bool GameSetting::sfx() {
    return _sfx() == 1;
}
bool GameSetting::vibration() {
    return _vibration() == 1;
}

void GameSetting::SetBgm(bool on) {
    engine::PlayerPrefs::SetInt(kBgm, on ? 1 : 0);
    // The choice is stored even when no audio manager lives; ApplyToAudio puts it into effect
    // later.
    if (AudioManager* audio = AudioManager::Instance()) audio->SetBGMOn(on);
}

void GameSetting::SetSfx(bool on) {
    engine::PlayerPrefs::SetInt(kSfx, on ? 1 : 0);
    if (AudioManager* audio = AudioManager::Instance()) audio->SetSFXOn(on);
}

void GameSetting::SetVibration(bool on) {
    engine::PlayerPrefs::SetInt(kVibration, on ? 1 : 0);
}

// Needs a live audio manager and does nothing without one, so call it once that manager exists.
void GameSetting::ApplyToAudio() {
    AudioManager* audio = AudioManager::Instance();
    if (!audio) return;
    audio->SetSFXOn(sfx());
    audio->SetBGMOn(bgm());
}

bool GameSetting::colorBlindPalette() { return Accessibility::colorBlindPalette(); }
void GameSetting::SetColorBlindPalette(bool on) { Accessibility::SetColorBlindPalette(on); }
bool GameSetting::reducedMotion() { return Accessibility::reducedMotion(); }
void GameSetting::SetReducedMotion(bool on) { Accessibility::SetReducedMotion(on); }
bool GameSetting::largeText() { return Accessibility::largeText(); }
void GameSetting::SetLargeText(bool on) { Accessibility::SetLargeText(on); }

int GameSetting::targetFrameRate() {
    return engine::Time::targetFrameRate();
}

void GameSetting::SetTargetFrameRate(int fps) {
    engine::Time::SetVSync(false);
    engine::Time::SetTargetFrameRate(fps);
}

void GameSetting::Vibrate(int milliseconds, int amplitude) {
    if (!VibrationSwitchOn()) return;
    engine::Vibration::Vibrate(milliseconds, amplitude);
}

}  // namespace gameplay
