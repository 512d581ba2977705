// The vibration switch is read from the preference store once and then kept: every change
// of the store, whichever way it is made, is seen by the next vibration, and a hit reading
// the kept switch allocates nothing.
#include <gtest/gtest.h>

#include <functional>

#include "engine/haptics/vibration.h"
#include "engine/storage/preference_store.h"
#include "fighter/fighter_feedback.h"
#include "game/game_setting.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/headless.h"

namespace {

using gameplay::GameSetting;

class VibrationSwitchTest : public testsupport::HeadlessTest {
  protected:
    size_t Vibrations() { return engine::Vibration::requests().size(); }
};

TEST_F(VibrationSwitchTest, EveryWayOfChangingTheSwitchIsSeenAtOnce) {
    struct Step {
        const char* name;
        std::function<void()> change;
        bool on;
    } steps[] = {
        {"absent: on", [] {}, true},
        {"the settings screen's switch", [] { GameSetting::SetVibration(false); }, false},
        {"the store written directly",
         [] { engine::PlayerPrefs::SetInt("game_setting_vibration", 1); }, true},
        {"an odd stored value", [] { engine::PlayerPrefs::SetInt("game_setting_vibration", 7); },
         false},
        {"the key deleted", [] { engine::PlayerPrefs::DeleteKey("game_setting_vibration"); }, true},
        {"off again", [] { GameSetting::SetVibration(false); }, false},
        {"the whole store reset", [] { engine::PlayerPrefs::DeleteAll(); }, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        (void)gameplay::VibrationSwitchOn();  // kept before the change
        s.change();
        EXPECT_EQ(gameplay::VibrationSwitchOn(), s.on);
        EXPECT_EQ(GameSetting::vibration(), s.on) << "the settings screen agrees";
        const size_t before = Vibrations();
        gameplay::FighterVibrate(40, 120);
        EXPECT_EQ(Vibrations(), before + (s.on ? 1u : 0u));
    }
}

TEST_F(VibrationSwitchTest, HitsWithTheSwitchKeptAllocateNothing) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "on: each hit recorded" : "off");
        GameSetting::SetVibration(on);
        gameplay::FighterVibrate(40, 120);  // reads the store once
        const size_t before = Vibrations();
        size_t allocations = 0;
        {
            testsupport::CountAllocations count;
            // More than the log keeps: the oldest requests make room.
            for (int i = 0; i < 300; ++i) gameplay::FighterVibrate(40, 120);
            allocations = count.count();
        }
        EXPECT_EQ(allocations, 0u);
        EXPECT_EQ(gameplay::VibrationSwitchOn(), on);
        EXPECT_EQ(Vibrations(), on ? engine::HapticsSystem::kRequestCapacity : before);
    }
}

}  // namespace
