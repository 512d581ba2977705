// Whole battles inside the game's own flow: the first launch's tutorial battle against
// Tutor, and a ranked battle from the lobby's button through the coins and the ranking
// screen's stored ladder back to the lobby.
#include <gtest/gtest.h>

#include <string>

#include "app/scenes.h"
#include "battle/game_play.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/rect_transform.h"
#include "fighter/player.h"
#include "fighter/player_god_mode.h"
#include "fighter/player_state.h"
#include "game/game_manager.h"
#include "progression/coin_manager.h"
#include "progression/game_play_manager.h"
#include "progression/rank_manager.h"
#include "progression/skill_manager.h"
#include "progression/stat_manager.h"
#include "screens/skill_tutorial_screen.h"
#include "services/platform/platform.h"
#include "tests/support/game_flow.h"
#include "tests/support/headless.h"

namespace {

using engine::PlayerPrefs;
using gameplay::GameManager;
using gameplay::GamePlay;
using gameplay::GamePlayManager;

class BattleGameFlowTest : public testsupport::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        gameplay::RegisterGameScenes(eng());
        sdk::ServiceSettings settings = testsupport::QuickAdSettings();
        settings.ads.interstitialSeconds = 0.5f;
        sdk::Platform::Get().SetSettings(settings);
        gameplay::PlayerGodMode::available = -1;  // the offer was declined
    }
    void Launch() {
        ASSERT_TRUE(eng().scenes().LoadScene(0));
        ASSERT_TRUE(eng().RunUntil(
            [this] {
                const int s = eng().scenes().activeSceneIndex();
                return (s == 2 || s == 3) && !eng().scenes().loadPending() &&
                       GameManager::Instance() != nullptr;
            },
            60 * 20));
        eng().RunFrames(2);
    }
    bool RunUntilScene(const std::string& name, int frames = 60 * 20) {
        return eng().RunUntil(
            [&] {
                return eng().scenes().activeSceneName() == name && !eng().scenes().loadPending();
            },
            frames);
    }
    GamePlay* RunUntilFight() {
        if (!eng().RunUntil([] { return GamePlay::Instance() && GamePlay::Instance()->isPlay(); },
                            60 * 10))
            return nullptr;
        return GamePlay::Instance();
    }
    // Presses and releases the pointer on the named button through the real input and UI.
    bool Click(const std::string& label) { return testsupport::ClickNamed(eng(), label); }
    // Knocks every bot out of the stage, life after life, until the battle is won (and
    // stops at once then: the tutorial's scene goes soon after).
    void KnockOutAllBots(GamePlay& battle) {
        engine::Handle<GamePlay> g(&battle);
        for (int guard = 0; guard < 40 && g && !g->isGameOver(); ++guard) {
            for (gameplay::Player* p : g->AllFighters())
                if (p->playerID() != 0 && !p->IsOut() && p->state().lifes() > 0)
                    p->transform().SetPosition({0.f, -60.f, 0.f});
            for (int f = 0; f < 132 && g && !g->isGameOver(); ++f) {
                eng().Step();
                // The tutorial stops for its skill tutorial until the player taps it away.
                if (auto* tut = world().FindObjectOfType<gameplay::UI_SkillTutorialScreen>();
                    tut && tut->armed())
                    tut->Tap();
            }
        }
    }
};

TEST_F(BattleGameFlowTest, FirstLaunchPlaysTheTutorialThenTheFirstRankedBattle) {
    Launch();
    ASSERT_EQ(eng().scenes().activeSceneName(), "GamePlay");
    GamePlay* g = RunUntilFight();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->isTutorial());
    EXPECT_EQ(g->totalPlayerCount(), 2);
    EXPECT_EQ(g->displayName(1), "Tutor");
    const int coins = gameplay::CoinManager::totalCoins();
    KnockOutAllBots(*g);
    ASSERT_TRUE(g->isGameOver());
    EXPECT_TRUE(g->isPlayerWin());
    // Two seconds later the first ranked battle, with three bots; nothing was paid.
    const engine::Handle<GamePlay> tutorial(g);  // a new battle may reuse the address
    ASSERT_TRUE(eng().RunUntil([&] { return !tutorial; }, 60 * 4));
    ASSERT_TRUE(RunUntilScene("GamePlay"));
    GamePlay* ranked = RunUntilFight();
    ASSERT_NE(ranked, nullptr);
    EXPECT_FALSE(ranked->isTutorial());
    EXPECT_EQ(ranked->totalPlayerCount(), 4);
    EXPECT_EQ(gameplay::CoinManager::totalCoins(), coins);
    EXPECT_EQ(GamePlayManager::rankedPlayCount, 1);
}

TEST_F(BattleGameFlowTest, RankedBattleFromTheLobbyThroughTheRankingBackToTheLobby) {
    PlayerPrefs::SetInt("playCount", 5);
    gameplay::SkillManager::SetTutorialPassed(true);  // a returning player: no tutorial guide
    gameplay::StatManager::SetTutorialPassed(true);
    Launch();
    ASSERT_EQ(eng().scenes().activeSceneName(), "Lobby");
    const int coins = gameplay::CoinManager::totalCoins();
    const int rank = gameplay::RankManager::youRank();
    const int points = gameplay::RankManager::youRankPoints;
    ASSERT_TRUE(Click("btn_play"));
    ASSERT_TRUE(RunUntilScene("GamePlay"));
    GamePlay* g = RunUntilFight();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->totalPlayerCount(), 4);
    KnockOutAllBots(*g);
    ASSERT_TRUE(g->isGameOver());
    ASSERT_TRUE(g->isPlayerWin());
    const gameplay::BattleResult result = g->result();
    EXPECT_GT(result.rankPoints, 0);
    EXPECT_EQ(result.coins, (100 + 2 * result.maxCombo + 2 * result.rankPoints) * 1);
    EXPECT_EQ(gameplay::CoinManager::totalCoins(), coins) << "paid when taken";

    // The reward popup: declining the advert takes the coins as they are.
    ASSERT_TRUE(eng().RunUntil([&] { return world().Find("no thanks") != nullptr; }, 200));
    eng().RunSeconds(0.2f);  // the card has popped in
    ASSERT_TRUE(Click("no thanks"));
    ASSERT_TRUE(eng().RunUntil([&] { return world().Find("Lobby") != nullptr; }, 200));
    eng().RunSeconds(3.f);  // the ladder is stored as the screen opens; its motion runs
    EXPECT_EQ(gameplay::CoinManager::totalCoins(), coins + result.coins);
    EXPECT_EQ(GamePlayManager::rankedPlayCount, 1);
    // The ranking screen moved the ladder and stored it (the stored points move by twice
    // the battle's points: the ladder adds them to a total that already holds them).
    EXPECT_EQ(PlayerPrefs::GetInt("you_rank_points"), points + 2 * result.rankPoints);
    EXPECT_LT(PlayerPrefs::GetInt("you_rank"), rank);
    EXPECT_EQ(PlayerPrefs::GetInt("totalCoins"), coins + result.coins);

    ASSERT_TRUE(Click("Lobby"));
    ASSERT_TRUE(RunUntilScene("Lobby"));
    EXPECT_EQ(GameManager::Instance()->currentState, GameManager::GameState::Lobby);
    EXPECT_EQ(gameplay::RankManager::youRank(), PlayerPrefs::GetInt("you_rank"));
}

}  // namespace
