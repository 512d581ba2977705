// Shared set-up for the progression tests: a headless engine with its own data folder,
// every progression manager loaded from it, a settable clock, the advert seam unbound,
// and a log recorder for the warnings that bad input must produce.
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
        ResetStatics();
        LoadAll();
    }
    void TearDown() override {
        ResetStatics();
        HeadlessTest::TearDown();
    }

    // The app's start-up order of the progression loads.
    static void LoadAll() {
        gameplay::RankManager::LoadData();
        gameplay::CoinManager::Load();
        gameplay::StatManager::Load();
        gameplay::SkillManager::Load();
    }
    // A new process on the same data folder: everything is read back from storage.
    void Relaunch(engine::EngineConfig config = {}) {
        StartEngine(config);
        LoadAll();
    }

    // Freezes the clock at `now` until the next call (or the end of the test).
    void SetNow(engine::DateTime now) {
        now_ = now;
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

    static void ResetStatics() {
        engine::DateTime::SetClock({});
        gameplay::RewardedAds::Unbind();
        gameplay::RankManager::SetFastRank(false);
        gameplay::CoinManager::onCoinUpdated.Clear();
        gameplay::CoinManager::onNotEnoughCoins.Clear();
        gameplay::StatManager::event_StatUp.Clear();
        gameplay::DailyRewardManager::onCancelNotification.Clear();
        gameplay::DailyRewardManager::onScheduleNotification.Clear();
    }

    engine::DateTime now_;
};

}  // namespace progression_test
