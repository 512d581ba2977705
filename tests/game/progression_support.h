// Shared set-up for the progression tests: a headless engine with its own data folder,
// every progression manager loaded from it, a settable clock and a log recorder for the
// warnings that bad input must produce. The managers' state, listeners, seams and the
// clock belong to the engine's run, so each test (and each relaunch) starts clean.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/log.h"
#include "engine/storage/files.h"
#include "progression/coin_manager.h"
#include "progression/daily_reward_manager.h"
#include "progression/rank_manager.h"
#include "progression/rewarded_ads.h"
#include "progression/skill_data_file.h"
#include "progression/skill_manager.h"
#include "progression/stat_manager.h"
#include "tests/support/headless.h"
#include "tests/support/log_capture.h"

namespace progression_test {

using LogCapture = testsupport::LogCapture;

class ProgressionTest : public testsupport::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        LoadAll();
    }

    // The app's start-up order of the progression loads.
    static void LoadAll() {
        gameplay::RankManager::LoadData();
        gameplay::CoinManager::Load();
        gameplay::StatManager::Load();
        gameplay::SkillManager::Load();
    }
    // A new process on the same data folder (and the same device clock): everything is
    // read back from storage.
    void Relaunch(engine::EngineConfig config = {}) {
        StartEngine(config);
        if (clockFrozen_) SetNow(now_);
        LoadAll();
    }

    // Freezes the clock at `now` until the next call (also across Relaunch).
    void SetNow(engine::DateTime now) {
        now_ = now;
        clockFrozen_ = true;
        engine::DateTime::SetClock([this] { return now_; });
    }

    // Writes a save file with the current catalogue at gacha level `lv` and reloads.
    static void SetGachaLevel(int lv, int count = 0) {
        auto data = gameplay::SkillManager::skillData();
        data.gacha_lv = lv;
        data.gacha_count = count;
        ASSERT_TRUE(engine::files::WriteTextAtomic(gameplay::SkillManager::dataPath(),
                                                   gameplay::skill_data_file::ToText(data)));
        gameplay::SkillManager::Load();
        ASSERT_EQ(gameplay::SkillManager::gachaLv(), lv);
    }

    engine::DateTime now_;
    bool clockFrozen_ = false;
};

}  // namespace progression_test
