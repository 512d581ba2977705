/*
 * Three on/off preferences read and written straight through the store, with no cached copy, so a
 * change shows at the next read.
 */
#include "presentation/accessibility.h"

#include "engine/storage/preference_store.h"

namespace gameplay {
namespace {

// These keys name the stored choices: after a rename the old choice is no longer found and reads
// as off.
constexpr const char* kColorBlind = "game_setting_colorblind";
constexpr const char* kReducedMotion = "game_setting_reduced_motion";
constexpr const char* kLargeText = "game_setting_large_text";

// A missing key falls back to 0, and a stored 2 reads as off too.
bool Read(const char* key) { return engine::PlayerPrefs::GetInt(key, 0) == 1; }
void Write(const char* key, bool on) { engine::PlayerPrefs::SetInt(key, on ? 1 : 0); }

}  // namespace

bool Accessibility::colorBlindPalette() { return Read(kColorBlind); }
void Accessibility::SetColorBlindPalette(bool on) { Write(kColorBlind, on); }
bool Accessibility::reducedMotion() { return Read(kReducedMotion); }
void Accessibility::SetReducedMotion(bool on) { Write(kReducedMotion, on); }
bool Accessibility::largeText() { return Read(kLargeText); }
void Accessibility::SetLargeText(bool on) { Write(kLargeText, on); }

}  // namespace gameplay
