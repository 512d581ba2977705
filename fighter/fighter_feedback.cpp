#include "fighter/fighter_feedback.h"

#include "engine/haptics/vibration.h"
#include "engine/storage/preference_store.h"

namespace gameplay {

void FighterVibrate(int milliseconds, int amplitude) {
    if (engine::PlayerPrefs::GetInt("game_setting_vibration", 1) != 1) return;
    if (!engine::HapticsSystem::Current()) return;
    engine::Vibration::Vibrate(milliseconds, amplitude);
}

}  // namespace gameplay
