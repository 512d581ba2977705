// Device feedback of the fighter: vibration, only while the user's vibration switch
// ("game_setting_vibration", 1 unless switched off) is on and haptics are installed.
#pragma once

namespace gameplay {

void FighterVibrate(int milliseconds, int amplitude);

}  // namespace gameplay
