// Device feedback of the fighter: vibration, only while the user's vibration switch
// ("game_setting_vibration", 1 unless switched off) is on and haptics are installed.
#pragma once

namespace gameplay {

// The user's vibration switch. Read from the preference store once and again only after
// the store changed, so that a hit does not query it.
bool VibrationSwitchOn();

void FighterVibrate(int milliseconds, int amplitude);

}  // namespace gameplay
