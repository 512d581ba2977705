// The game's own start-up brings the sound up: the manager is created once, takes the
// stored switches, and each scene gets its theme; the battle scene carries its sounds.
#include <gtest/gtest.h>

#include "app/scenes.h"
#include "battle/game_play.h"
#include "engine/core/game_object.h"
#include "engine/storage/preference_store.h"
#include "fighter/presentation/game_play_audio.h"
#include "game/game_manager.h"
#include "presentation/audio_manager.h"
#include "progression/game_play_manager.h"
#include "services/platform/platform.h"
#include "services/remote_config/remote_config_value.h"
#include "tests/support/game_flow.h"
#include "tests/support/headless.h"

namespace {

using gameplay::AudioManager;

// Runs the game's own scenes headless. SetUp only registers them and the platform settings;
// nothing loads until a test calls Launch, so a test can write preferences first and have start-up
// read them.
class GameAudioFlowTest : public testsupport::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        gameplay::RegisterGameScenes(eng());
        sdk::Platform::Get().SetSettings(testsupport::QuickAdSettings());
    }
    // Loads scene 0 and steps until scene 2 or 3 is active with no load pending. The limit is 60 *
    // 20 = 1200 frames, which is 20 seconds at 60 fps.
    void Launch() {
        ASSERT_TRUE(eng().scenes().LoadScene(0));
        ASSERT_TRUE(eng().RunUntil(
            [this] {
                const int s = eng().scenes().activeSceneIndex();
                return (s == 2 || s == 3) && !eng().scenes().loadPending();
            },
            60 * 20));
        // Two extra frames let the newly active scene's objects run before a test looks at them.
        eng().RunFrames(2);
    }
};

TEST_F(GameAudioFlowTest, FirstLaunchPlaysTheBattleThemeWithItsSounds) {
    Launch();
    ASSERT_EQ(eng().scenes().activeSceneIndex(), 2) << "the tutorial battle";
    AudioManager* m = AudioManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->BGMOn()) << "music is on by default";
    EXPECT_EQ(m->bgm()->clip, m->battleTheme);
    EXPECT_TRUE(m->bgm()->isPlaying());
    EXPECT_NE(world().FindObjectOfType<gameplay::GamePlayAudio>(), nullptr);
    // Exactly one manager may exist once the battle is up, although start-up has passed through
    // more than one scene by then.
    EXPECT_EQ(world().FindObjectsOfType<AudioManager>().size(), 1u);
}

TEST_F(GameAudioFlowTest, StoredSwitchesOffKeepTheGameQuiet) {
    // Both switches have to be stored before Launch, because start-up is what applies them to the
    // manager.
    engine::PlayerPrefs::SetInt("game_setting_bgm", 0);
    engine::PlayerPrefs::SetInt("game_setting_sfx", 0);
    Launch();
    AudioManager* m = AudioManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->BGMOn());
    EXPECT_FALSE(m->SFXOn());
    EXPECT_FALSE(m->bgm()->isPlaying());
    // Music is checked on its source, effects on the mixer: with effects off the SFXVolume
    // parameter sits at -80 dB.
    float db = 0;
    ASSERT_TRUE(m->mixer->GetFloat("SFXVolume", db));
    EXPECT_FLOAT_EQ(db, -80.f);
}

}  // namespace
