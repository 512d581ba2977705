/*
 * Passes a vibration on to the device only when the user's switch is on and a haptics system is
 * installed, keeping the switch's value per run so that repeated hits stay cheap.
 */
#include "fighter/fighter_feedback.h"

#include <cstdint>

#include "engine/core/per_run.h"
#include "engine/haptics/vibration.h"
#include "engine/storage/preference_store.h"

namespace gameplay {

namespace {

struct VibrationSwitch {
    const engine::PreferenceStore* store = nullptr;
    uint64_t revision = 0;
    bool on = true;
};

}  // namespace

bool VibrationSwitchOn() {
    const engine::PreferenceStore* store = engine::PlayerPrefs::Store();
    if (!store) return engine::PlayerPrefs::GetInt("game_setting_vibration", 1) == 1;
    VibrationSwitch& cached = engine::PerRun<VibrationSwitch>::Get();
    // A different store or revision makes the kept value stale; a fresh cache holds a null store,
    // so its first call reads.
    if (cached.store != store || cached.revision != store->revision()) {
        cached.on = engine::PlayerPrefs::GetInt("game_setting_vibration", 1) == 1;
        cached.store = store;
        cached.revision = store->revision();
    }
    return cached.on;
}

void FighterVibrate(int milliseconds, int amplitude) {
    if (!VibrationSwitchOn()) return;
    if (!engine::HapticsSystem::Current()) return;
    engine::Vibration::Vibrate(milliseconds, amplitude);
}

}  // namespace gameplay
