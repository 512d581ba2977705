/*
 * Runs two popups that stop time and offer a reward for watching an advert. The retry screen is
 * built disabled; each time it is enabled it shows the tutorial panel or the advert panel, or ends
 * the battle at once if no advert is ready. Each way out of it reports the result to GamePlay and
 * then calls Hide, which sets time running. The god mode popup serves one choice only: it saves
 * the time scale, stops time, and destroys itself through Close. Flags in both keep repeated
 * presses from acting twice.
 */
#include "screens/retry_screen.h"

#include "battle/game_play.h"
#include "battle/hud_kit.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "fighter/player_god_mode.h"
#include "progression/game_play_manager.h"
#include "screens/in_game_rewards.h"
#include "screens/screen_kit.h"
#include "services/adz/adz.h"
#include "services/analytics/analytics_utils.h"

namespace gameplay {
namespace {

using vantro::adz::Adz;

// Looked up on each call, so a world without such an object simply has nothing to switch.
void ShowOffers(engine::World& world, bool show) {
    if (InGameRewards* offers = world.FindObjectOfType<InGameRewards>(true))
        offers->gameObject().SetActive(show);
}

engine::UiText& Body(engine::Transform& card, const std::string& text, float y) {
    engine::RectTransform& rt = hud::Rect(card, "body", {0.5f, 0.5f}, {760.f, 140.f}, {0.f, y});
    engine::UiText& t =
        hud::Label(rt.transform(), text, palette::kBodySize, false, palette::kPaper);
    t.horizontalOverflow = engine::UiText::HorizontalOverflow::Wrap;
    return t;
}

}  // namespace

// Retry ----------------------------------------------------------------------------------

UI_RetryScreen& UI_RetryScreen::Create(engine::World& world) {
    engine::Canvas& canvas = hud::MakeCanvas(world, "RetryScreen", screens::kPopupOrder);
    engine::GameObject& obj = canvas.gameObject();
    engine::Transform& top = canvas.transform();
    hud::Scrim(top);
    engine::RectTransform& panel = hud::Fill(top, "panel");
    engine::RectTransform& card = screens::PanelCard(panel.transform(), {860.f, 660.f});
    screens::Title(card.transform(), "OUT OF LIVES", 220.f);
    Body(card.transform(),
         "Watch an advert to jump back in with full lives and a burst of god mode.", 90.f);
    hud::Button revive =
        hud::MakeButton(card.transform(), "revive", "Revive", palette::kRewardButton, {0.5f, 0.5f},
                        {600.f, 130.f}, {0.f, -80.f});
    screens::AdBadge(*revive.face);
    hud::Button giveUp =
        hud::MakeButton(card.transform(), "give up", "Give up", palette::kCloseButton, {0.5f, 0.5f},
                        {420.f, 100.f}, {0.f, -230.f}, palette::kBodySize);

    engine::RectTransform& tut = hud::Fill(top, "tutorial panel");
    engine::RectTransform& tcard = screens::PanelCard(tut.transform(), {860.f, 560.f});
    screens::Title(tcard.transform(), "KNOCKED OUT", 170.f);
    Body(tcard.transform(), "No worries - in the tutorial you can try again for free.", 40.f);
    hud::Button again =
        hud::MakeButton(tcard.transform(), "retry free", "Try again", palette::kConfirmButton,
                        {0.5f, 0.5f}, {560.f, 130.f}, {0.f, -150.f});
    // Both panels start hidden; OnEnable shows one of them at most.
    panel.gameObject().SetActive(false);
    tut.gameObject().SetActive(false);

    // Switched off before the component is added, so that OnEnable, which stops time or ends the
    // battle, does not run while the screen is being built.
    obj.SetActive(false);  // enabled by the battle screen
    auto& screen = obj.AddComponent<UI_RetryScreen>();
    screen._panel = &panel.gameObject();
    screen._tutorialPanel = &tut.gameObject();
    engine::Handle<UI_RetryScreen> h(&screen);
    revive.button->onClick.Subscribe([h] {
        if (auto* s = h.Get()) s->ClickRetry();
    });
    giveUp.button->onClick.Subscribe([h] {
        if (auto* s = h.Get()) s->ClickNext();
    });
    again.button->onClick.Subscribe([h] {
        if (auto* s = h.Get()) s->ClickTutorialRetry();
    });
    return screen;
}

// Decides what to show each time the screen is enabled, so one screen can serve several defeats in
// a battle.
void UI_RetryScreen::OnEnable() {
    ShowOffers(world(), false);
    GamePlay* g = GamePlay::Instance();
    // The running battle decides; the static flag is used only when there is no GamePlay instance.
    const bool tutorial = g ? g->isTutorial() : static_cast<bool>(GamePlayManager::isTutorial);
    engine::log::Info(std::string("tut ") + (tutorial ? "True" : "False"));
    // Both flags must be cleared before the branches below: with done_ left over from an earlier
    // use, ClickNext would return at once and the battle would not end.
    asked_ = false;
    done_ = false;
    engine::GameObject* panel = _panel.Get();
    engine::GameObject* tut = _tutorialPanel.Get();
    if (!panel || !tut) return;
    if (tutorial) {
        panel->SetActive(false);
        tut->SetActive(true);
        engine::Time::SetTimeScale(0.f);
    } else if (Adz::ready() && Adz::IsRewaredAdAvailable()) {
        panel->SetActive(true);
        tut->SetActive(false);
        engine::Time::SetTimeScale(0.f);
    } else {
        // With no advert to offer there is no choice to make, so this goes straight to game over
        // without stopping time.
        panel->SetActive(false);
        tut->SetActive(false);
        ClickNext();
    }
}

void UI_RetryScreen::ClickRetry() {
    if (asked_ || done_) return;
    Adz* adz = Adz::Instance();
    if (!Adz::ready() || !adz) return;
    // Set before the request, so that a failure callback running inside ShowRewaredAd can clear it
    // without being overwritten afterwards.
    asked_ = true;
    engine::Handle<UI_RetryScreen> self(this);
    const bool shown = adz->ShowRewaredAd(
        [self] {
            UI_RetryScreen* s = self.Get();
            // ClickNext does not look at asked_, so the player can give up while the advert is
            // pending. done_ then makes a late reward count for nothing.
            if (!s || s->done_) return;
            s->done_ = true;
            if (GamePlay* g = GamePlay::Instance()) g->RetryBattle(true);
            s->Hide();
        },
        [self] {
            // Nothing to pay: the screen stays for another try or a give-up.
            if (UI_RetryScreen* s = self.Get()) s->asked_ = false;
        });
    // A refused request frees the button for another try.
    if (!shown) asked_ = false;
}

// Needs no advert, and passes false to RetryBattle where the advert path passes true.
void UI_RetryScreen::ClickTutorialRetry() {
    if (done_) return;
    done_ = true;
    if (GamePlay* g = GamePlay::Instance()) g->RetryBattle(false);
    Hide();
}

// Serves the give-up button and the no-advert case in OnEnable. OnGameOver comes before Hide
// because Hide reads isGameOver to decide whether the offers return.
void UI_RetryScreen::ClickNext() {
    if (done_) return;
    done_ = true;
    if (GamePlay* g = GamePlay::Instance()) g->OnGameOver();
    Hide();
}

// Sets the time scale to 1 rather than to a saved value, so a slow motion in force before the
// screen is not resumed. The offers come back only if a battle exists, is not over and is not the
// tutorial.
void UI_RetryScreen::Hide() {
    engine::Time::SetTimeScale(1.f);
    gameObject().SetActive(false);
    GamePlay* g = GamePlay::Instance();
    ShowOffers(world(), g && !g->isGameOver() && !g->isTutorial());
}

// Hide switches off the whole screen and leaves the panel's own flag on, so only activeInHierarchy
// tells whether the panel can be seen.
bool UI_RetryScreen::panelShown() const {
    return _panel && _panel.Get()->activeInHierarchy();
}
bool UI_RetryScreen::tutorialPanelShown() const {
    return _tutorialPanel && _tutorialPanel.Get()->activeInHierarchy();
}

// God mode offer -------------------------------------------------------------------------------

UI_GodModePopup& UI_GodModePopup::Create(engine::World& world) {
    engine::Canvas& canvas = hud::MakeCanvas(world, "GodModePopup", screens::kPopupOrder);
    engine::Transform& top = canvas.transform();
    hud::Scrim(top);
    engine::RectTransform& card = screens::PanelCard(top, {860.f, 700.f});
    screens::Title(card.transform(), "GOD MODE", 240.f).color = palette::kGold;
    // The numbers in this text are typed in and do not follow kBattlesGranted; a change there
    // needs one here as well.
    Body(card.transform(), "Start your next 3 battles untouchable for the first 30 seconds.",
         110.f);
    hud::Button get =
        hud::MakeButton(card.transform(), "watch for god mode", "Watch ad", palette::kRewardButton,
                        {0.5f, 0.5f}, {600.f, 130.f}, {0.f, -70.f});
    screens::AdBadge(*get.face);
    hud::Button no =
        hud::MakeButton(card.transform(), "refuse god mode", "No thanks", palette::kDisabledButton,
                        {0.5f, 0.5f}, {420.f, 100.f}, {0.f, -230.f}, palette::kBodySize);
    auto& popup = canvas.gameObject().AddComponent<UI_GodModePopup>();
    engine::Handle<UI_GodModePopup> h(&popup);
    get.button->onClick.Subscribe([h] {
        if (auto* p = h.Get()) p->GetReward();
    });
    no.button->onClick.Subscribe([h] {
        if (auto* p = h.Get()) p->NoThanks();
    });
    return popup;
}

// Saves the scale before stopping time, so a popup opened during slow motion goes back to it. With
// no advert ready it closes at once, which also restores time.
void UI_GodModePopup::OnEnable() {
    _timeScale = engine::Time::timeScale();
    restored_ = false;
    engine::Time::SetTimeScale(0.f);
    if (!(Adz::ready() && Adz::IsRewaredAdAvailable())) Close();
}

// Can run twice for one popup: called by Close, then again as the object is disabled on its way
// out. restored_ lets only the first call set the time scale, so a value set by other code in
// between survives.
void UI_GodModePopup::OnDisable() {
    if (restored_) return;
    restored_ = true;
    engine::Time::SetTimeScale(_timeScale);
}

void UI_GodModePopup::Close() {
    OnDisable();  // time comes back now, not only when the object goes at the frame's end
    world().Destroy(gameObject());
}

// _selected is shared with NoThanks, so a refusal is ignored once an advert has been asked for. It
// is not reset, because a failed advert closes the popup instead of offering another try.
void UI_GodModePopup::GetReward() {
    if (_selected) return;
    _selected = true;
    Adz* adz = Adz::Instance();
    engine::Handle<UI_GodModePopup> self(this);
    const bool asked = Adz::ready() && adz &&
                       adz->ShowRewaredAd(
                           [self] {
                               if (auto* p = self.Get()) p->SetGodMode();
                           },
                           [self] {
                               // Failed to show: no god mode, and the battle goes on.
                               if (auto* p = self.Get()) p->Close();
                           });
    // Logged when the advert is accepted for showing, not when the reward is earned.
    if (asked)
        vantro::analytics::AnalyticsUtils::LogEvent("ad_reward_godmode");
    else
        Close();
}

void UI_GodModePopup::SetGodMode() {
    // Replaces the count rather than adding to it, so grants do not pile up.
    PlayerGodMode::available = kBattlesGranted;
    Close();
}

void UI_GodModePopup::NoThanks() {
    if (_selected) return;
    _selected = true;
    // A refusal overwrites the count with -1, whatever it held before.
    PlayerGodMode::available = -1;
    Close();
}

}  // namespace gameplay
