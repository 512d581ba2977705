// The lobby hub, the settings and the coin display, headless through the real frame loop
// and scripted pointer input: the buttons that lead to battles and screens, the settings
// switches stored and applied, and the coin counter, offer and burst.
#include <gtest/gtest.h>

#include "battle/game_play.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/haptics/vibration.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_text.h"
#include "fighter/player.h"
#include "fighter/player_control.h"
#include "fighter/player_god_mode.h"
#include "game/game_manager.h"
#include "game/game_setting.h"
#include "game/setting_screen.h"
#include "presentation/audio_manager.h"
#include "progression/coin_manager.h"
#include "progression/game_play_manager.h"
#include "screens/coin_panel.h"
#include "screens/game_lobby.h"
#include "screens/league_display.h"
#include "screens/ui_controls.h"
#include "tests/screens/lobby_support.h"
#include "tests/support/headless.h"

namespace {

using gameplay::CoinManager;
using gameplay::GameLobby;

// Uses the lobby through scripted clicks and then checks the screens, the time scale they leave
// behind and the stored settings or balance. The tests call Launch themselves, since one of them
// has to prepare stored data before the launch it examines. Settings() and Coins() search afresh
// on each call, inactive objects included, and need a launched lobby.
class LobbyHubTest : public lobbytest::LobbyTest {
  protected:
    LobbyHubTest() : LobbyTest("lobby_hub") {}
    gameplay::SettingScreen& Settings() {
        return *game_->world().FindObjectOfType<gameplay::SettingScreen>(true);
    }
    gameplay::UI_CoinPanel& Coins() {
        return *game_->world().FindObjectOfType<gameplay::UI_CoinPanel>(true);
    }
};

TEST_F(LobbyHubTest, PlayButtonStartsARankedBattle) {
    Launch();
    ASSERT_NE(GameLobby::Instance(), nullptr);
    ASSERT_NE(GameLobby::Instance()->_player.Get(), nullptr);
    EXPECT_NE(gameplay::PlayerControl::Instance(), nullptr) << "the lobby fighter is controllable";
    ASSERT_TRUE(game_->Click("btn_play"));
    ASSERT_TRUE(game_->eng().RunUntil([&] { return game_->inBattle(); }, 600));
    EXPECT_EQ(gameplay::GamePlayManager::play_mode, gameplay::GamePlayManager::PlayMode::Ranked);
}

// A display spot takes its position on its first frame, so a position set right after AddComponent
// still counts. ShowCharacter then acts at once, with no frame between: the model goes from (-9,
// 4, 0) to (3, 1, -2) and onto the character layer.
TEST_F(LobbyHubTest, DisplaySpotMovesItselfThenPlacesWhatItShows) {
    Launch();
    engine::GameObject& obj = game_->world().CreateObject("spot");
    auto& spot = obj.AddComponent<gameplay::CharacterDispBox>();
    spot.position = {3.f, 1.f, -2.f};
    EXPECT_EQ(obj.transform().position(), glm::vec3(0.f)) << "not before its first frame";
    game_->Frames(1);
    EXPECT_EQ(obj.transform().position(), spot.position);
    engine::GameObject& model = game_->world().CreateObject("model");
    model.transform().SetPosition({-9.f, 4.f, 0.f});
    spot.ShowCharacter(model);
    EXPECT_EQ(model.transform().position(), spot.position);
    EXPECT_EQ(model.layer(), gameplay::CharacterDispBox::CharacterLayer());
}

TEST_F(LobbyHubTest, FighterStandsOnItsSpotAndComesBackToItFromOffTheStage) {
    Launch();
    GameLobby* lobby = GameLobby::Instance();
    ASSERT_NE(lobby->_playerSpot.Get(), nullptr);
    gameplay::Player& fighter = *lobby->_player.Get();
    const glm::vec3 spot = lobby->_playerSpot->transform().position();
    EXPECT_EQ(spot, GameLobby::kSpawn);
    EXPECT_EQ(fighter.gameObject().layer(), gameplay::CharacterDispBox::CharacterLayer());
    EXPECT_NEAR(fighter.transform().position().x, spot.x, 0.05f);
    fighter.MovePosition({9.f, -30.f, 0.f});  // dashed off the little stage
    // Six frames are enough for the lobby to notice the fall and put the fighter back. The wider
    // 0.3 leaves room for movement after the return, and y above -2 rules out a fighter still
    // falling from -30.
    game_->Frames(6);
    EXPECT_NEAR(fighter.transform().position().x, spot.x, 0.3f);
    EXPECT_GT(fighter.transform().position().y, -2.f);
}

TEST_F(LobbyHubTest, FreeBattleReturnsToTheLeagueChoice) {
    Launch();
    // Setting the mode by hand has the same effect as coming from a free battle; the lobby then
    // opens the league choice because of it.
    gameplay::GamePlayManager::play_mode = gameplay::GamePlayManager::PlayMode::FreePlay;
    gameplay::GameManager::Instance()->GoToLobby();
    ASSERT_TRUE(game_->RunUntilLobby());
    auto* selection = game_->world().FindObjectOfType<gameplay::UI_FreePlayLeagueSelection>();
    // The component may not be found, so its object is taken only if it was; the ASSERT_ below
    // then reports it.
    engine::GameObject* choice = selection ? &selection->gameObject() : nullptr;
    ASSERT_NE(choice, nullptr) << "the league choice opens at once";
    EXPECT_EQ(GameLobby::Instance()->watchedScreen(), choice);
    ASSERT_TRUE(game_->Click("back"));
    // The lobby needs a moment to notice that the screen closed, let go of it and hand control
    // back.
    game_->Seconds(0.3);
    EXPECT_EQ(GameLobby::Instance()->watchedScreen(), nullptr);
    EXPECT_TRUE(game_->Find("PlayerControl")) << "control comes back";
}

TEST_F(LobbyHubTest, SettingsPausesAndStoresEverySwitch) {
    Launch();
    gameplay::SettingScreen& s = Settings();
    // Opening raises the canvas to 10, so the order is kept here to check that closing restores
    // it.
    const int order = s.gameObject().GetComponent<engine::Canvas>()->sortingOrder;
    ASSERT_TRUE(game_->Click("btn_setting"));
    EXPECT_TRUE(s.panelShown());
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_EQ(s.gameObject().GetComponent<engine::Canvas>()->sortingOrder, 10);
    // Each switch by a click: stored at once and applied to the audio and vibration.
    engine::HapticsSystem::Current()->ClearRequests();
    ASSERT_TRUE(game_->ClickObject(s._toggleSFX->gameObject()));
    ASSERT_TRUE(game_->ClickObject(s._toggleBGM->gameObject()));
    ASSERT_TRUE(game_->ClickObject(s._toggleVibration->gameObject()));
    // The fallback is 1, the switched-on value, so a 0 proves that the click was stored.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("game_setting_sfx", 1), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("game_setting_bgm", 1), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("game_setting_vibration", 1), 0);
    ASSERT_NE(gameplay::AudioManager::Instance(), nullptr);
    EXPECT_FALSE(gameplay::AudioManager::Instance()->SFXOn());
    EXPECT_FALSE(gameplay::AudioManager::Instance()->BGMOn());
    // The requests were cleared before the clicks, so the one pulse here comes from the vibration
    // switch.
    const auto& pulses = engine::Vibration::requests();
    ASSERT_EQ(pulses.size(), 1u) << "turning vibration off still shows one pulse";
    EXPECT_EQ(pulses.front().milliseconds, 100);
    EXPECT_EQ(pulses.front().amplitude, 30);
    ASSERT_TRUE(game_->ClickObject(s._toggleLargeText->gameObject()));
    EXPECT_TRUE(gameplay::GameSetting::largeText());
    ASSERT_TRUE(game_->Click("btn_resume"));
    EXPECT_FALSE(s.panelShown());
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(s.gameObject().GetComponent<engine::Canvas>()->sortingOrder, order);

    // A relaunch shows the stored switches.
    game_->Shutdown();
    Launch();
    // Found again, because the earlier reference belongs to the game that was shut down.
    gameplay::SettingScreen& again = Settings();
    EXPECT_FALSE(again._toggleSFX->isOn());
    EXPECT_FALSE(again._toggleBGM->isOn());
    EXPECT_FALSE(again._toggleVibration->isOn());
    EXPECT_TRUE(again._toggleLargeText->isOn());
    EXPECT_FALSE(gameplay::AudioManager::Instance()->BGMOn());
}

TEST_F(LobbyHubTest, RestartPopupAsksInUpperCaseAndNoResumesEachTime) {
    Launch();
    gameplay::PlayerGodMode::available = -1;  // no god-mode offer before the fight
    gameplay::GameManager::Instance()->GoToRankedMode();
    ASSERT_TRUE(game_->eng().RunUntil(
        [&] { return gameplay::GamePlay::Instance() && gameplay::GamePlay::Instance()->isPlay(); },
        60 * 15));
    gameplay::SettingScreen& s = Settings();
    ASSERT_TRUE(game_->Click("btn_setting"));
    ASSERT_TRUE(game_->Click("btn_restart"));
    ASSERT_NE(s.popup(), nullptr);
    EXPECT_EQ(s.popup()->text(), "RESTART BATTLE?");
    int resumed = 0;
    for (int opening = 0; opening < 2; ++opening) {
        if (opening > 0) {
            ASSERT_TRUE(game_->Click("btn_restart"));
        }
        // Subscribed anew for each opening. If closing kept old listeners, the first one would run
        // again at the second opening and the total would be 3, not 2.
        s.popup()->OnNo().Subscribe([&] { ++resumed; });
        EXPECT_EQ(engine::Time::timeScale(), 0.f);
        ASSERT_TRUE(game_->Click("no"));
        EXPECT_EQ(engine::Time::timeScale(), 1.f);
        EXPECT_FALSE(s.popup()->gameObject().activeSelf());
    }
    EXPECT_EQ(resumed, 2) << "each opening's listener ran once, none twice";
    ASSERT_TRUE(game_->Click("btn_setting"));
    ASSERT_TRUE(game_->Click("btn_restart"));
    // A battle is already running, so inBattle alone would be true at once; the count of loaded
    // scenes shows that a new one came up.
    int loads = 0;
    game_->eng().scenes().sceneLoaded.Subscribe([&](const engine::SceneInfo&) { ++loads; });
    ASSERT_TRUE(game_->Click("yes"));
    ASSERT_TRUE(game_->eng().RunUntil([&] { return loads > 0 && game_->inBattle(); }, 600))
        << "yes reloads the battle";
}

// The balance goes 500 + 1500 = 2000, minus 750 is 1250, plus 100 and 10000 is 11350.
TEST_F(LobbyHubTest, CounterCountsUpOnGainsAndDropsAtOnceOnSpending) {
    Launch();
    gameplay::UI_CoinPanel& c = Coins();
    EXPECT_EQ(c.shownText(), "500");
    CoinManager::GetCoins(1500, true);
    // The readings fall at 0.25 s, before the 0.3 s wait ends, at 0.45 s, during the count, and at
    // 0.85 s, after it.
    game_->Seconds(0.25);
    EXPECT_EQ(c.shownText(), "500") << "the count waits 0.3 s";
    game_->Seconds(0.2);
    EXPECT_TRUE(c.counting());
    game_->Seconds(0.4);
    EXPECT_EQ(c.shownText(), "2,000");
    ASSERT_TRUE(CoinManager::UseCoins(750));
    EXPECT_EQ(c.shownText(), "1,250") << "spending shows at once";
    // Two quick gains: the counter ends on the balance.
    CoinManager::GetCoins(100, true);
    // Five frames are less than the 0.3 s wait, so the second gain arrives while the first is
    // still pending, and the two must not leave a stale figure.
    game_->Frames(5);
    CoinManager::GetCoins(10000, true);
    game_->Seconds(1.5);
    EXPECT_EQ(c.shownText(), "11,350");
}

TEST_F(LobbyHubTest, BurstSizeFollowsTheGain) {
    Launch();
    auto* fx = game_->world().FindObjectOfType<gameplay::UI_CoinGetEffect>(true);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->CoinsFor(50), 3);
    EXPECT_EQ(fx->CoinsFor(10000), 20);
    CoinManager::GetCoins(50, true);
    game_->Frames(2);
    EXPECT_EQ(fx->flying(), 3);
    // The first burst has to land before the next gain, or its 3 coins would be counted with the
    // 20.
    game_->Seconds(3.0);
    EXPECT_EQ(fx->flying(), 0) << "every coin arrives";
    CoinManager::GetCoins(10000, true);
    game_->Frames(2);
    EXPECT_EQ(fx->flying(), 20);
}

TEST_F(LobbyHubTest, OfferPaysAThousandPerLeagueAfterTheAdvert) {
    game_->Launch({});  // writes the league before the lobby's relaunch
    // Stored during a first run and read at the next launch; league 4 makes the offer 4 * 1000 =
    // 4,000.
    engine::PlayerPrefs::SetInt("you_league", 4);
    game_->Shutdown();
    Launch();
    gameplay::UI_CoinPanel& c = Coins();
    ASSERT_TRUE(game_->eng().RunUntil([&] { return c._btnPlus->interactable; }, 600))
        << "the plus button wakes once an advert is loaded";
    ASSERT_TRUE(game_->ClickObject(c._btnPlus->gameObject()));
    auto* offer = game_->world().FindObjectOfType<gameplay::UI_GetCoinPopup>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_EQ(offer->_txtCoin->text, "4,000");
    // A double payment would show against this balance as 8000 instead of 4000.
    const int before = CoinManager::totalCoins();
    ASSERT_TRUE(game_->Click("btn_watch"));
    ASSERT_TRUE(game_->Click("btn_watch")) << "a second press asks for no second advert";
    // The popup's disappearance marks the end of the advert and the payment, so the balance is
    // read only afterwards.
    ASSERT_TRUE(game_->eng().RunUntil(
        [&] { return game_->world().FindObjectOfType<gameplay::UI_GetCoinPopup>() == nullptr; },
        600));
    EXPECT_EQ(CoinManager::totalCoins(), before + 4000);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

TEST_F(LobbyHubTest, RefusedPurchaseOpensTheOfferOnlyWhenItCanBeServed) {
    Launch();
    // The plus button wakes when an advert is loaded, so the refusal below happens with the offer
    // able to be served.
    ASSERT_TRUE(game_->eng().RunUntil([&] { return Coins()._btnPlus->interactable; }, 600));
    // Far above the balance of 500, so UseCoins refuses, returns false and takes nothing.
    EXPECT_FALSE(CoinManager::UseCoins(999999));

    EXPECT_EQ(CoinManager::totalCoins(), 500) << "nothing paid";
    game_->Frames(2);
    auto* offer = game_->world().FindObjectOfType<gameplay::UI_GetCoinPopup>();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(game_->Click("btn_close"));
    game_->Frames(2);
    // Closing without watching must restart time as well.
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(game_->world().FindObjectOfType<gameplay::UI_GetCoinPopup>(), nullptr);
}

}  // namespace
