// The battle's result and offer screens inside the game's own flow with the simulated
// advert service: the bonus wheel's multiplier, the reward popup paying once, the retry
// screen when its advert fails, and the in-battle offer's time stop and its guide.
#include <gtest/gtest.h>

#include <string>

#include "app/scenes.h"
#include "battle/game_play.h"
#include "battle/game_play_ui.h"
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
#include "screens/in_game_rewards.h"
#include "screens/retry_screen.h"
#include "screens/reward_popup.h"
#include "services/adz/adz.h"
#include "services/platform/mediation_sdk.h"
#include "services/platform/platform.h"
#include "tests/support/game_flow.h"
#include "tests/support/headless.h"

namespace {

using engine::PlayerPrefs;
using gameplay::GamePlay;

// The rows sit on both sides of each boundary: 21.9 still gives 8 and 22 already 4, 64.9 still 4
// and 65 already 2. A boundary angle thus belongs to the outer, lower-paying band, on the negative
// side as well. MultFor is called without an object, so no scene is needed.
TEST(BonusWheelTest, MultiplierAtStatedAngles) {
    struct Case {
        float angle;
        int mult;
        // Tells the two sides apart where mult cannot: 22 and -22 both give 4, but marks 1 and 3.
        // From 90 down to -90 the marks run 0 to 4.
        int mark;
    };
    const Case cases[] = {
        {0.f, 8, 2},    {21.9f, 8, 2}, {-21.9f, 8, 2}, {22.f, 4, 1}, {-22.f, 4, 3}, {64.9f, 4, 1},
        {-64.9f, 4, 3}, {65.f, 2, 0},  {-65.f, 2, 4},  {90.f, 2, 0}, {-90.f, 2, 4},
    };
    for (const Case& c : cases) {
        const auto pick = gameplay::UI_BonusWheel::MultFor(c.angle);
        EXPECT_EQ(pick.mult, c.mult) << c.angle;
        EXPECT_EQ(pick.mark, c.mark) << c.angle;
    }
}

// Drives the whole game headless, from the lobby into a ranked fight, so each end screen opens
// through the game's own flow. StartRankedFight must come first in a test, because Human() needs a
// running battle.
class EndScreensTest : public testsupport::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        gameplay::RegisterGameScenes(eng());
        sdk::ServiceSettings settings = testsupport::QuickAdSettings();
        settings.ads.rewardedSeconds = 0.2f;
        settings.ads.interstitialSeconds = 0.2f;
        sdk::Platform::Get().SetSettings(settings);
        // StartRankedFight presses nothing, so a god-mode offer before the fight must not come up.
        // The value is static and is set again for every test.
        gameplay::PlayerGodMode::available = -1;
        PlayerPrefs::SetInt("playCount", 5);
    }
    // Launch to the lobby, then a ranked battle until its fight runs and an advert is ready.
    GamePlay& StartRankedFight() {
        EXPECT_TRUE(eng().scenes().LoadScene(0));
        // The manager is part of the condition because the next step calls it; 60 * 20 frames are
        // 20 s at 60 frames a second.
        EXPECT_TRUE(eng().RunUntil(
            [this] {
                return eng().scenes().activeSceneName() == "Lobby" &&
                       !eng().scenes().loadPending() && gameplay::GameManager::Instance();
            },
            60 * 20));
        gameplay::GameManager::Instance()->GoToRankedMode();
        EXPECT_TRUE(eng().RunUntil(
            [] { return GamePlay::Instance() && GamePlay::Instance()->isPlay(); }, 60 * 20));
        EXPECT_TRUE(eng().RunUntil([] { return vantro::adz::Adz::IsRewaredAdAvailable(); }, 600));
        return *GamePlay::Instance();
    }
    gameplay::Player& Human() { return *GamePlay::Instance()->GetPlayer(0); }
    void KnockOutHuman() {
        Human().transform().SetPosition({0.f, -60.f, 0.f});
        eng().RunFrames(2);
    }
    bool Click(const std::string& name) { return testsupport::ClickNamed(eng(), name); }
    sdk::Mediation& Mediation() { return sdk::Platform::Get().mediation(); }
};

TEST_F(EndScreensTest, RetryAdvertThatFailsPaysNothingAndGiveUpStillWorks) {
    GamePlay& g = StartRankedFight();
    // The loop ends when the lives reach 0; the limit of 8 only stops a fight that takes no lives
    // from running forever. Each round first waits for the fighter to be back in, so every drop is
    // a separate knock-out.
    for (int guard = 0; guard < 8 && Human().state().lifes() > 0; ++guard) {
        ASSERT_TRUE(eng().RunUntil([&] { return !Human().IsOut(); }, 200));
        KnockOutHuman();
    }
    ASSERT_EQ(Human().state().lifes(), 0);
    ASSERT_TRUE(eng().RunUntil([&] { return world().Find("revive") != nullptr; }, 200));
    eng().RunFrames(10);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.f) << "time stops behind the retry screen";
    // The flag makes the search include inactive objects, and the offers are expected to be
    // inactive here.
    auto* offers = world().FindObjectOfType<gameplay::InGameRewards>(true);
    ASSERT_NE(offers, nullptr);
    EXPECT_FALSE(offers->gameObject().activeSelf()) << "offers hidden behind the retry screen";

    Mediation().FailNextDisplays(1);
    ASSERT_TRUE(Click("revive"));
    eng().RunFrames(10);
    EXPECT_EQ(Human().state().lifes(), 0) << "no revive without the advert";
    EXPECT_EQ(g.retriesUsed(), 0);
    auto* retry = world().FindObjectOfType<gameplay::UI_RetryScreen>();
    ASSERT_NE(retry, nullptr);
    EXPECT_TRUE(retry->panelShown()) << "the screen stays usable";
    EXPECT_FALSE(retry->waitingForAdvert());

    ASSERT_TRUE(Click("give up"));
    EXPECT_TRUE(g.isGameOver());
    EXPECT_FALSE(g.isPlayerWin());
    // Giving up has to undo the time stop of the retry screen, or the game would stay frozen.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(offers->gameObject().activeSelf()) << "no offers after game over";
}

TEST_F(EndScreensTest, RewardPopupPaysOnceWhateverIsPressed) {
    GamePlay& g = StartRankedFight();
    const int coins = gameplay::CoinManager::totalCoins();
    g.debug_win();
    auto* popup = world().FindObjectOfType<gameplay::UI_RewardPopupOnBattleEnd>();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->panelShown()) << "waits its delay";
    ASSERT_TRUE(eng().RunUntil([&] { return popup->panelShown(); }, 120));
    EXPECT_TRUE(popup->rewardButtonShown());
    EXPECT_TRUE(popup->wheel()->isMoving());
    const int base = gameplay::GamePlayManager::battleCoinsAmount;

    // Both buttons in the same frame, then the advert button again: one claim.
    popup->OnGetReward();
    // Where the arrow stops depends on timing, so the multiplier is read after the first press and
    // not assumed. The later presses must leave it unchanged.
    const int mult = popup->mult();
    EXPECT_FALSE(popup->wheel()->isMoving()) << "the press stops the arrow";
    popup->OnNoThanks();
    popup->OnGetReward();
    EXPECT_EQ(popup->mult(), mult);
    EXPECT_TRUE(popup->watchedAd());
    ASSERT_TRUE(eng().RunUntil([&] { return g.resultApplied(); }, 600));
    // An exact sum also catches a second payment: with a base of 100 and a multiplier of 4 the
    // balance may grow by 400, not by 500 or 800.
    EXPECT_EQ(gameplay::CoinManager::totalCoins(), coins + mult * base);
    EXPECT_GE(mult, 2);
}

// The multiplier is paid only for a watched advert: with a base of 100 and the arrow on 8, a
// failed one still pays 100 and the result is applied.
TEST_F(EndScreensTest, RewardAdvertThatFailsPaysTheBaseCoins) {
    GamePlay& g = StartRankedFight();
    const int coins = gameplay::CoinManager::totalCoins();
    g.debug_win();
    auto* popup = world().FindObjectOfType<gameplay::UI_RewardPopupOnBattleEnd>();
    ASSERT_TRUE(eng().RunUntil([&] { return popup->panelShown(); }, 120));
    const int base = gameplay::GamePlayManager::battleCoinsAmount;
    Mediation().FailNextDisplays(1);
    popup->OnGetReward();
    ASSERT_TRUE(eng().RunUntil([&] { return g.resultApplied(); }, 600)) << "never stuck";
    EXPECT_EQ(gameplay::CoinManager::totalCoins(), coins + base);
}

TEST_F(EndScreensTest, InBattleOfferFreezesTimeAndGivesItBack) {
    ASSERT_EQ(PlayerPrefs::GetInt("ingame_rewards_guide", 1), 1);
    StartRankedFight();
    auto* offers = world().FindObjectOfType<gameplay::InGameRewards>();
    ASSERT_NE(offers, nullptr);
    EXPECT_FALSE(offers->buttonShown());
    // The cycle starts with the first touch of the fight, the button 5 s later.
    const int64_t f = engine::Time::frameCount();
    // Frames are counted from the current one: the pointer goes down on the next frame and up 11
    // frames later.
    engine::Input::Current()->Script({{f + 1, engine::ScriptedPointer::Action::Down, {5, 5}},
                                      {f + 12, engine::ScriptedPointer::Action::Up, {5, 5}}});
    // Stops half a second short of the 5 s; the next wait allows 120 frames more for the button to
    // appear.
    eng().RunSeconds(4.5f);
    EXPECT_FALSE(offers->buttonShown());
    ASSERT_TRUE(eng().RunUntil([&] { return offers->buttonShown(); }, 120));
    EXPECT_EQ(offers->guideStep(), 1) << "first offer since install: the guide";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.f) << "waits for the press";

    ASSERT_TRUE(Click("offer button"));
    EXPECT_TRUE(offers->screenShown());
    EXPECT_EQ(offers->guideStep(), 2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.f);

    // An advert that fails: nothing, the screen stays, time still stopped.
    Mediation().FailNextDisplays(1);
    const int lifes = Human().state().lifes();
    // Choice 1 is the recovery of lives, so an unchanged count shows that the failed advert gave
    // nothing.
    offers->WatchAndGetReward(1);
    eng().RunFrames(10);
    EXPECT_TRUE(offers->screenShown());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_EQ(Human().state().lifes(), lifes);

    // A watched advert: the reward, the screen closes, time runs, the guide is done.
    Human().state().SetLifes(1);
    // With one life left the recovery is visible, going from 1 to 3; at full lives it would change
    // nothing.
    offers->WatchAndGetReward(1);
    offers->WatchAndGetReward(1);  // a second press waits for the first advert
    ASSERT_TRUE(eng().RunUntil([&] { return !offers->screenShown(); }, 300));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(Human().state().lifes(), 3) << "recovery restores every life";
    EXPECT_FALSE(offers->guideShown());
    // Read with a fallback of 1, so a 0 can only come from a stored value.
    EXPECT_EQ(PlayerPrefs::GetInt("ingame_rewards_guide", 1), 0);
}

}  // namespace
