// The battle's teaching screens through the real loop: the unlock-skill tutorial that stops
// the tutorial battle until a tap, the versus card under a ranked battle's countdown, the
// tutorial guide that waits for the ranking screen instead of showing mid-fight; and the
// final blow's screen flash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenes.h"
#include "battle/countdown.h"
#include "battle/game_play.h"
#include "battle/game_play_ui.h"
#include "battle/game_ui.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "fighter/player.h"
#include "fighter/player_god_mode.h"
#include "fighter/player_state.h"
#include "game/game_manager.h"
#include "presentation/accessibility.h"
#include "progression/rank_manager.h"
#include "screens/battle_screens.h"
#include "screens/reward_popup.h"
#include "screens/skill_tutorial_screen.h"
#include "screens/tutorial_guide.h"
#include "services/platform/platform.h"
#include "tests/battle/battle_support.h"
#include "tests/support/game_flow.h"

namespace {

using battle_test::QuickSetup;
using gameplay::GamePlay;
using gameplay::UI_SkillTutorialScreen;

// Scripted press and release on the object called `name` under `root` (false when there is
// none).
bool Click(engine::Engine& eng, engine::GameObject* root, const std::string& name) {
    // Stays null when `root` is null or no child has the name, and that null is handed on to
    // ClickObject. A test can therefore pass the object of a screen that has already closed.
    engine::GameObject* target = nullptr;
    if (root) {
        std::vector<engine::RectTransform*> all;
        root->GetComponentsInChildren<engine::RectTransform>(all);
        // The first match is kept, so of several objects with the same name the earliest in the
        // child order is clicked.
        for (engine::RectTransform* r : all)
            if (!target && r->gameObject().name() == name) target = &r->gameObject();
    }
    return testsupport::ClickObject(eng, target);
}

// Battles with the teaching screens installed. Whether the skill tutorial is open is read from the
// world itself: Screen() searches again at each call and gives null once the object is gone.
class BattleTutorialScreensTest : public battle_test::BattleTest {
  protected:
    // The battle scene with this library's screens, as the game builds it.
    GamePlay& LoadWithScreens(gameplay::BattleSetup setup, bool untilPlay = true) {
        // The setup is copied into the builder, so the caller's object needn't live on. With
        // `untilPlay` false this returns before the fight starts, which the countdown tests need.
        return LoadBuilt(
            [setup](engine::World& w) {
                gameplay::BuildBattleScene(w, setup);
                gameplay::InstallBattleScreens(w);
            },
            untilPlay);
    }
    UI_SkillTutorialScreen* Screen() { return world().FindObjectOfType<UI_SkillTutorialScreen>(); }
    engine::GameObject* ScreenObject() { return Screen() ? &Screen()->gameObject() : nullptr; }
    // The tutorial battle until its skill tutorial is open.
    void OpenSkillTutorial() {
        gameplay::BattleSetup s = QuickSetup(2, 1);
        s.isTutorial = true;
        LoadWithScreens(s);
        // Knocking out the opponent is what brings the skill tutorial up. It may take up to 240
        // frames, 4 s at 60 frames a second, and the Step after it lets the new screen run one
        // frame before a test looks.
        KnockOut(1);
        ASSERT_TRUE(eng().RunUntil([this] { return Screen() != nullptr; }, 60 * 4));
        eng().Step();
    }
};

TEST_F(BattleTutorialScreensTest, SkillTutorialStopsTimeUntilItsButtonIsTapped) {
    OpenSkillTutorial();
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 0.f) << "the battle waits while it is read";
    bool explains = false;
    std::vector<engine::UiText*> texts;
    ScreenObject()->GetComponentsInChildren<engine::UiText>(texts);
    for (engine::UiText* t : texts)
        explains = explains || t->text.find("skill button") != std::string::npos;
    EXPECT_TRUE(explains) << "it says what the skill buttons do";

    // The touch that was going on as it opened cannot close it unseen.
    ASSERT_TRUE(Click(eng(), ScreenObject(), "got it"));
    EXPECT_NE(Screen(), nullptr) << "not armed yet";
    EXPECT_EQ(engine::Time::timeScale(), 0.f);

    // The delay before taps count can't run on game time, which stands still here. Thirty frames
    // are half a second of real time.
    eng().RunFrames(30);  // headless frames advance real time too
    ASSERT_TRUE(Click(eng(), ScreenObject(), "got it"));
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1.f) << "the close action gave the time back";
    // A scale of 1 alone doesn't prove the clock runs, so the test also watches it move on.
    const float before = engine::Time::time();
    eng().RunFrames(10);
    EXPECT_GT(engine::Time::time(), before) << "the fight goes on";
}

TEST_F(BattleTutorialScreensTest, SkillTutorialClosesOnATapAnywhere) {
    OpenSkillTutorial();
    eng().RunFrames(30);
    const int64_t f = engine::Time::frameCount();
    // A point in the corner, away from the button. Press on the first frame, release on the
    // second, and the third leaves time for the screen to be removed.
    engine::Input::Current()->Script({{f + 1, engine::ScriptedPointer::Action::Down, {8, 8}},
                                      {f + 2, engine::ScriptedPointer::Action::Up, {8, 8}}});
    eng().RunFrames(3);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

TEST_F(BattleTutorialScreensTest, SkillTutorialRunsItsCloseActionOnce) {
    // Made by hand with no battle behind it, so the counter is its sole close action and Tap can
    // be called twice within one frame.
    UI_SkillTutorialScreen& screen = UI_SkillTutorialScreen::Create(world());
    int closed = 0;
    screen.SetOnClose([&closed] { ++closed; });
    eng().RunFrames(30);
    ASSERT_TRUE(screen.armed());
    screen.Tap();
    screen.Tap();  // a second tap in the same frame, before the screen is gone
    // The object outlives the first tap until the next Step, so it has to remember that it has
    // closed. Otherwise the second tap would run the action again and the count would be 2.
    EXPECT_EQ(closed, 1);
    eng().Step();
    EXPECT_EQ(Screen(), nullptr);
}

TEST_F(BattleTutorialScreensTest, VersusCardShowsUnderTheCountdownOfARankedBattle) {
    // Both values are static and are set before the load, so they are in place when the card is
    // made. Side 1 shows the player's 321, side 2 the opponent's 654.
    gameplay::RankManager::youRankPoints = 321;
    gameplay::GamePlayManager::aiBP = 654;
    gameplay::BattleSetup s = QuickSetup();
    s.hasCountdown = true;
    LoadWithScreens(s, false);
    gameplay::GamePlayUI& ui = *gameplay::GamePlayUI::Instance();
    ASSERT_TRUE(eng().RunUntil([&] { return ui.countdown() != nullptr; }, 200));
    eng().Step();
    gameplay::VSScreen* vs = ui.vsScreen();
    ASSERT_NE(vs, nullptr) << "shown with the countdown";
    EXPECT_EQ(vs->bpText(1)->text, "321 BP");
    EXPECT_EQ(vs->bpText(2)->text, "654 BP");
    const auto* card = vs->gameObject().GetComponent<engine::RectTransform>();
    // The y axis points up, so a negative value lies below the anchor.
    EXPECT_LT(card->anchoredPosition().y, 0.f) << "below the countdown's digits";
    eng().RunSeconds(gameplay::GamePlayUI::kVsSeconds + 0.1f);
    EXPECT_EQ(ui.vsScreen(), nullptr) << "gone after its moment";
}

TEST_F(BattleTutorialScreensTest, TutorialBattleHasNoVersusCard) {
    gameplay::BattleSetup s = QuickSetup(2, 1);
    s.isTutorial = true;
    s.hasCountdown = true;
    LoadWithScreens(s, false);
    gameplay::GamePlayUI& ui = *gameplay::GamePlayUI::Instance();
    // The card comes with the countdown, so its absence means something only once the countdown is
    // up.
    ASSERT_TRUE(eng().RunUntil([&] { return ui.countdown() != nullptr; }, 200));
    eng().Step();
    EXPECT_EQ(ui.vsScreen(), nullptr);
}

// Each turn loads a new battle with the setting already made, so the flash is hidden at the start
// of both.
TEST_F(BattleTutorialScreensTest, FinalBlowFlashesTheScreenUnlessMotionIsReduced) {
    for (const bool reduced : {false, true}) {
        gameplay::Accessibility::SetReducedMotion(reduced);
        GamePlay& g = LoadWithScreens(QuickSetup(2, 1));
        gameplay::GamePlayUI& ui = *gameplay::GamePlayUI::Instance();
        engine::GameObject* flash = ui.finalBlowFlash();
        ASSERT_NE(flash, nullptr);
        EXPECT_FALSE(flash->activeSelf());
        ASSERT_TRUE(g.FinalBlow());
        eng().RunFrames(2);
        EXPECT_EQ(flash->activeSelf(), !reduced) << "reduced motion " << reduced;
        // Two frames after the blow the flash must still be clearly visible, not just active with
        // its alpha near zero.
        if (!reduced) {
            EXPECT_GT(flash->GetComponent<engine::UiImage>()->color.a, 0.2f);
        }
        eng().RunFrames(30);  // 0.5 s of real time, though the game is slowed
        EXPECT_FALSE(flash->activeSelf()) << "faded out";
    }
    // The setting is static and would carry over into later tests.
    gameplay::Accessibility::SetReducedMotion(false);
}

// The game's own flow: a player who has not passed the tutorials goes from the lobby
// straight into a ranked battle (the lobby makes the guide just before).
class TutorialGuideInBattleTest : public testsupport::HeadlessTest {
  protected:
    // The base SetUp comes first because it provides the engine that the scenes are registered
    // with. Zero load delays and 0.2 s adverts keep the lobby and the end of the battle quick.
    void SetUp() override {
        HeadlessTest::SetUp();
        gameplay::RegisterGameScenes(eng());
        sdk::ServiceSettings settings;
        settings.ads.initDelaySeconds = 0.f;
        settings.ads.loadDelaySeconds = 0.f;
        settings.ads.rewardedSeconds = 0.2f;
        settings.ads.interstitialSeconds = 0.2f;
        settings.ads.autoCloseSeconds = 0.f;
        sdk::Platform::Get().SetSettings(settings);
        gameplay::PlayerGodMode::available = -1;
        engine::PlayerPrefs::SetInt("playCount", 5);
    }
};

TEST_F(TutorialGuideInBattleTest, GuideWaitsForTheRankingScreenAndLeavesTheFightAlone) {
    using Step = gameplay::UI_GameTutorialGuide::Step;
    ASSERT_TRUE(eng().scenes().LoadScene(0));
    ASSERT_TRUE(eng().RunUntil(
        [this] {
            return eng().scenes().activeSceneName() == "Lobby" && !eng().scenes().loadPending() &&
                   gameplay::GameManager::Instance();
        },
        60 * 20));
    // A few frames in the lobby, so that its objects have been updated before the guide is looked
    // for.
    eng().RunFrames(3);
    ASSERT_NE(gameplay::UI_GameTutorialGuide::Instance(), nullptr) << "the lobby made it";
    gameplay::GameManager::Instance()->GoToRankedMode();
    ASSERT_TRUE(eng().RunUntil(
        [] { return GamePlay::Instance() && GamePlay::Instance()->isPlay(); }, 60 * 20));
    // The guide is expected to do nothing here, so the fight gets 4 s in which it could wrongly
    // appear.
    eng().RunSeconds(4.f);
    gameplay::UI_GameTutorialGuide* guide = gameplay::UI_GameTutorialGuide::Instance();
    ASSERT_NE(guide, nullptr) << "it outlives the scene change";
    EXPECT_FALSE(guide->shown(Step::GotoLobby)) << "no way to the lobby mid-fight";
    EXPECT_FALSE(guide->isBlockTouch()) << "the fight keeps its touches";

    GamePlay& g = *GamePlay::Instance();
    g.debug_win();
    auto* popup = world().FindObjectOfType<gameplay::UI_RewardPopupOnBattleEnd>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(eng().RunUntil([&] { return popup->panelShown(); }, 60 * 10));
    EXPECT_FALSE(guide->shown(Step::GotoLobby)) << "not over the reward popup either";
    // Turning the advert down is the way on from the popup; the ranking screen follows, and the
    // guide after that within 3 s.
    popup->OnNoThanks();
    ASSERT_TRUE(eng().RunUntil([&] { return g.summaryOpen(); }, 60 * 10));
    ASSERT_TRUE(eng().RunUntil([&] { return guide->shown(Step::GotoLobby); }, 60 * 3))
        << "shown over the ranking screen";
    // Compares addresses: the guide made in the lobby has to be the same object the battle screen
    // holds, not a second copy of it.
    EXPECT_EQ(gameplay::GameUI::Instance()->tutorialGuide(), &guide->gameObject())
        << "the battle screen keeps the one guide";
}

}  // namespace
