// Battle configuration and the user's switches.
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/haptics/vibration.h"
#include "engine/storage/preference_store.h"
#include "game/game_setting.h"
#include "presentation/audio_manager.h"
#include "progression/game_play_manager.h"
#include "progression/rank_manager.h"
#include "progression/stat_manager.h"
#include "tests/support/headless.h"

namespace {

using engine::PlayerPrefs;
using gameplay::GamePlayManager;
using gameplay::GameSetting;
using gameplay::RankManager;
using gameplay::StatManager;

// Starts each test with rank and stat data loaded from the store. The configuration lives in
// static members, so the tests set the play count, league and mode they depend on themselves.
class ConfigTest : public testsupport::HeadlessTest {
  protected:
    // Both sides drawn from the same seed, so random draws compare exactly.
    template <class A, class B>
    static void ExpectSameDraw(A a, B b) {
        // The generator is reseeded before each side. Equal results therefore mean that both sides
        // make the same draws in the same order, without the test knowing the value.
        engine::random::InitState(11);
        const auto x = a();
        engine::random::InitState(11);
        EXPECT_EQ(x, b());
    }
    void SetUp() override {
        // The base comes first because it brings up the engine that the two loads below rely on.
        HeadlessTest::SetUp();
        RankManager::LoadData();
        StatManager::Load();
    }
};

TEST_F(ConfigTest, FirstRankedBattleIsTheTwoFighterTutorial) {
    // A play count of 0 is what selects the tutorial; the same call with a count of 1 gives a
    // normal battle further down.
    StatManager::playCount = 0;
    GamePlayManager::SetRankedMode();
    EXPECT_TRUE(GamePlayManager::isTutorial);
    EXPECT_EQ(GamePlayManager::totalPlayers, 2);
    EXPECT_FLOAT_EQ(GamePlayManager::GetAIResponse(), 5.f);
    // SetRankedMode stores the drawn points in aiBP, so the call has to run inside the seeded
    // lambda. Reading aiBP alone would return an earlier draw.
    ExpectSameDraw(
        [] {
            GamePlayManager::SetRankedMode();
            return GamePlayManager::aiBP;
        },
        [] { return StatManager::GetAIBP(); });

    StatManager::playCount = 1;
    GamePlayManager::SetRankedMode();
    EXPECT_FALSE(GamePlayManager::isTutorial);
    EXPECT_EQ(GamePlayManager::totalPlayers, 4);
    ExpectSameDraw([] { return GamePlayManager::GetAIResponse(); },
                   [] { return StatManager::GetAIResponse(1); });
    EXPECT_FALSE(GamePlayManager::canShield);
    EXPECT_TRUE(GamePlayManager::canSkill);
    EXPECT_EQ(GamePlayManager::playerCharacterID, 0);
    EXPECT_EQ(GamePlayManager::aiCharacterID, 0);
}

TEST_F(ConfigTest, PlayLeagueFollowsTheModeAndThePlayersLeague) {
    StatManager::playCount = 3;
    RankManager::SetYouLeague(4);
    GamePlayManager::SetRankedMode();
    EXPECT_EQ(GamePlayManager::play_league(), 4);
    // The mode is not set again here, so play_league() has to read the player's current league and
    // not a copy taken when the battle was configured.
    RankManager::SetYouLeague(5);  // promoted between battles
    EXPECT_EQ(GamePlayManager::play_league(), 5);

    GamePlayManager::SetFreePlayMode(2);
    EXPECT_EQ(GamePlayManager::play_mode, GamePlayManager::PlayMode::FreePlay);
    EXPECT_EQ(GamePlayManager::play_league(), 2);
    EXPECT_EQ(GamePlayManager::totalPlayers, 4);
    ExpectSameDraw(
        [] {
            GamePlayManager::SetFreePlayMode(2);
            return GamePlayManager::aiBP;
        },
        [] { return StatManager::GetAIBP(2); });
    ExpectSameDraw([] { return GamePlayManager::GetAIResponse(); },
                   [] { return StatManager::GetAIResponse(2); });

    // Back in ranked mode the answer is 5 again: free play at league 2 left the player's own
    // league alone.
    GamePlayManager::SetRankedMode();
    EXPECT_EQ(GamePlayManager::play_league(), 5);
}

TEST_F(ConfigTest, FreePlayKeepsTheTutorialFlagAndLastRankedPoints) {
    StatManager::playCount = 3;
    GamePlayManager::SetRankedMode();
    // An arbitrary marker that free play must leave in place.
    GamePlayManager::battlePointsAmount = 42;
    GamePlayManager::SetFreePlayMode(1);
    EXPECT_FALSE(GamePlayManager::isTutorial);
    EXPECT_EQ(GamePlayManager::battlePointsAmount, 42);
}

TEST_F(ConfigTest, TestEntryTakesItsArguments) {
    // SetGamePlay takes no league, so the free-play league is set directly beforehand.
    GamePlayManager::_currentFreePlayLeague = 3;
    GamePlayManager::SetGamePlay(GamePlayManager::PlayMode::FreePlay, 3, false, true);
    EXPECT_EQ(GamePlayManager::totalPlayers, 3);
    EXPECT_FALSE(GamePlayManager::hasAI);
    EXPECT_TRUE(GamePlayManager::isTutorial);
    EXPECT_EQ(GamePlayManager::play_league(), 3);
}

TEST_F(ConfigTest, AiStatsAreDrawnAtThePlayLeague) {
    StatManager::playCount = 3;
    GamePlayManager::SetFreePlayMode(6);
    // No seed is shared here, so the two draws are compared by strength and not for equality.
    const auto stats = GamePlayManager::GetAIStats();
    const auto low = StatManager::GetAIStats(1);
    EXPECT_GT(stats.attack + stats.defense, low.attack + low.defense)
        << "league 6 bots are stronger than league 1 bots";
}

// One user switch: its stored key and the static getter and setter behind it.
struct SwitchCase {
    const char* key;
    bool (*get)();
    void (*set)(bool);
};

class SwitchTest : public ConfigTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTest, DefaultsOnStoresOneOrZeroAndOnlyOneReadsAsOn) {
    const SwitchCase c = GetParam();
    EXPECT_TRUE(c.get()) << "a fresh install reads on";
    c.set(false);
    // The fallback of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 0);
    EXPECT_FALSE(c.get());
    c.set(true);
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 1);
    // The getter compares with exactly 1. A plain non-zero test would read 2, -1 and 100 as on.
    for (int odd : {2, -1, 100}) {
        PlayerPrefs::SetInt(c.key, odd);
        EXPECT_FALSE(c.get()) << odd;
    }
}

// The test name drops the first 13 characters, the length of "game_setting_", so
// "game_setting_bgm" becomes "bgm".
INSTANTIATE_TEST_SUITE_P(
    Switches, SwitchTest,
    ::testing::Values(SwitchCase{"game_setting_bgm", &GameSetting::bgm, &GameSetting::SetBgm},
                      SwitchCase{"game_setting_sfx", &GameSetting::sfx, &GameSetting::SetSfx},
                      SwitchCase{"game_setting_vibration", &GameSetting::vibration,
                                 &GameSetting::SetVibration}),
    [](const auto& info) { return std::string(info.param.key).substr(13); });

TEST_F(ConfigTest, SwitchesReachTheAudioManagerWhenItLives) {
    GameSetting::SetBgm(true);  // no manager yet: only stored
    EXPECT_EQ(PlayerPrefs::GetInt("game_setting_bgm"), 1);
    // From here on the setters also have a live manager to update. One switch is set on and the
    // other off, so mixing them up would show.
    auto& audio = world().CreateObject("audio").AddComponent<gameplay::AudioManager>();
    GameSetting::SetBgm(true);
    GameSetting::SetSfx(false);
    EXPECT_TRUE(audio.BGMOn());
    EXPECT_FALSE(audio.SFXOn());
}

TEST_F(ConfigTest, VibrationOffKeepsRequestsFromTheDevice) {
    // Counts are taken relative to this size, so requests already in the list do not matter.
    const size_t before = engine::Vibration::requests().size();
    GameSetting::SetVibration(false);
    GameSetting::Vibrate(50);
    EXPECT_EQ(engine::Vibration::requests().size(), before);
    GameSetting::SetVibration(true);
    GameSetting::Vibrate(50, 200);
    ASSERT_EQ(engine::Vibration::requests().size(), before + 1);
    EXPECT_EQ(engine::Vibration::requests().back().milliseconds, 50);
    EXPECT_EQ(engine::Vibration::requests().back().amplitude, 200);
}

TEST_F(ConfigTest, FrameRateSettingTurnsVsyncOff) {
    // Turned on first, so that finding it off afterwards is the setter's doing.
    engine::Time::SetVSync(true);
    GameSetting::SetTargetFrameRate(30);
    EXPECT_EQ(GameSetting::targetFrameRate(), 30);
    EXPECT_FALSE(engine::Time::vSync());
}

}  // namespace
