/*
 * Builds the settings overlay in code and ties its switches to GameSetting. Create lays out the
 * open button and the panel and subscribes the callbacks; Start then hides the panel and copies
 * the stored values into the switches. Opening pauses the game and lifts the canvas above the
 * others, and closing undoes both. Restarting goes through a confirmation popup and then
 * GameManager.
 */
#include "game/setting_screen.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/haptics/vibration.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/game_manager.h"
#include "game/game_setting.h"
#include "presentation/motion/add_scale_to.h"
#include "screens/lobby_kit.h"
#include "screens/ui_controls.h"

namespace gameplay {
namespace {

constexpr int kVibrationMs = 100;
constexpr int kVibrationAmplitude = 30;

// One labelled switch row in the panel; returns its toggle.
engine::UiToggle& SwitchRow(engine::Transform& card, const std::string& name, float y,
                            bool bright) {
    auto& row = lobbyui::Rect(card, "row_" + name, {0.5f, 1.f}, {700.f, 96.f}, {0.f, y});
    auto& label = lobbyui::Rect(row.transform(), "label", {0.f, 0.5f}, {480.f, 90.f}, {0.f, 0.f},
                                {0.f, 0.5f});
    lobbyui::Label(label.transform(), name, bright ? palette::kButtonSize : palette::kBodySize,
                   bright, palette::kPaper, engine::TextAnchor::MiddleLeft);
    auto& sw = lobbyui::Rect(row.transform(), "switch", {1.f, 0.5f}, {160.f, 80.f}, {-80.f, 0.f});
    auto& img = lobbyui::Slab(sw.gameObject(), glm::vec4(1.f));
    img.raycastTarget = true;
    auto& toggle = sw.gameObject().AddComponent<engine::UiToggle>();
    // The toggle's own transition is off because UIMyToggle shows the state by swapping the two
    // sprites.
    toggle.transition = engine::UiSelectable::Transition::None;
    auto& look = sw.gameObject().AddComponent<UIMyToggle>();
    look._image = &img;
    look._toggle = &toggle;
    look._isOn = lobbyui::SwitchSprite(true);
    look._isOff = lobbyui::SwitchSprite(false);
    return toggle;
}

}  // namespace

// sortingOrder is the order while the panel is closed. The panel is still active on return; Start
// hides it.
SettingScreen& SettingScreen::Create(engine::World& world, bool inBattle, int sortingOrder) {
    engine::Canvas& canvas = lobbyui::MakeCanvas(world, "SettingScreen", sortingOrder);
    engine::GameObject& root = canvas.gameObject();
    auto& screen = root.AddComponent<SettingScreen>();
    // The callbacks hold a handle, not a reference, so a tap arriving after the screen was
    // destroyed finds null and does nothing.
    engine::Handle<SettingScreen> self(&screen);

    lobbyui::Button open =
        lobbyui::MakeButton(root.transform(), "btn_setting", "II", palette::kPrimaryButton,
                            {1.f, 1.f}, {110.f, 110.f}, {-75.f, -70.f}, 48.f);
    open.button->onClick.Subscribe([self] {
        if (SettingScreen* s = self.Get()) s->ShowSettingPanel();
    });
    screen._openButton = open.object;

    auto& panel = lobbyui::Fill(root.transform(), "setting_panel");
    lobbyui::Scrim(panel.transform());
    // The battle version is 130 taller to make room for the restart button above RESUME.
    const float h = inBattle ? 1010.f : 880.f;
    auto& card = lobbyui::Panel(panel.transform(), "card", {820.f, h}, palette::kDarkPanel);
    card.gameObject().AddComponent<AddScaleTo>();
    auto& title =
        lobbyui::Rect(card.transform(), "title", {0.5f, 1.f}, {700.f, 100.f}, {0.f, -70.f});
    lobbyui::Label(title.transform(), "SETTINGS", palette::kTitleSize, true, palette::kPaper);
    // Each row names the member that receives its toggle, so a new switch needs a row here, a
    // subscription below and a line in Start.
    struct Row {
        const char* name;
        engine::Handle<engine::UiToggle> SettingScreen::*field;
        bool main;
    };
    const Row rows[] = {{"SOUND", &SettingScreen::_toggleSFX, true},
                        {"MUSIC", &SettingScreen::_toggleBGM, true},
                        {"VIBRATION", &SettingScreen::_toggleVibration, true},
                        {"Colour-blind colours", &SettingScreen::_toggleColorBlind, false},
                        {"Reduced motion", &SettingScreen::_toggleReducedMotion, false},
                        {"Larger text", &SettingScreen::_toggleLargeText, false}};
    // Offsets run down from the card's top edge. The main rows sit at -170, -270 and -370, and the
    // smaller ones at -470, -556 and -642, since a main row steps 100 and the others 86. More rows
    // need a taller card.
    float y = -170.f;
    for (const Row& r : rows) {
        screen.*(r.field) = &SwitchRow(card.transform(), r.name, y, r.main);
        y -= r.main ? 100.f : 86.f;
    }
    // These three go through screen methods and so need the handle; the accessibility switches
    // below call static setters and capture nothing.
    screen._toggleSFX->onValueChanged.Subscribe([self](bool) {
        if (SettingScreen* s = self.Get()) s->ToggleSFX(*s->_toggleSFX);
    });
    screen._toggleBGM->onValueChanged.Subscribe([self](bool) {
        if (SettingScreen* s = self.Get()) s->ToggleBGM(*s->_toggleBGM);
    });
    screen._toggleVibration->onValueChanged.Subscribe([self](bool) {
        if (SettingScreen* s = self.Get()) s->ToggleVibration(*s->_toggleVibration);
    });
    screen._toggleColorBlind->onValueChanged.Subscribe(
        [](bool on) { GameSetting::SetColorBlindPalette(on); });
    screen._toggleReducedMotion->onValueChanged.Subscribe(
        [](bool on) { GameSetting::SetReducedMotion(on); });
    screen._toggleLargeText->onValueChanged.Subscribe(
        [](bool on) { GameSetting::SetLargeText(on); });

    lobbyui::Button resume =
        lobbyui::MakeButton(card.transform(), "btn_resume", "RESUME", palette::kConfirmButton,
                            {0.5f, 0.f}, {560.f, 120.f}, {0.f, 100.f});
    resume.button->onClick.Subscribe([self] {
        if (SettingScreen* s = self.Get()) s->HideSettingPanel();
    });
    lobbyui::Button restart =
        lobbyui::MakeButton(card.transform(), "btn_restart", "RESTART BATTLE",
                            palette::kCloseButton, {0.5f, 0.f}, {560.f, 110.f}, {0.f, 230.f}, 40.f);
    restart.button->onClick.Subscribe([self] {
        if (SettingScreen* s = self.Get()) s->RestartBattle();
    });
    screen._restartButton = restart.object;
    // The button is built in both cases and merely hidden outside a battle, so _restartButton is
    // set either way.
    restart.object->SetActive(inBattle);
    screen._settingPanel = &panel.gameObject();
    return screen;
}

engine::Canvas* SettingScreen::canvas() const {
    return gameObject().GetComponent<engine::Canvas>();
}

void SettingScreen::Start() {
    if (engine::GameObject* p = _settingPanel.Get()) p->SetActive(false);
    // Set without notifying: a normal change would run the callbacks, writing the settings back
    // and setting off the vibration pulse just because the screen opened.
    auto set = [](engine::Handle<engine::UiToggle>& t, bool on) {
        if (engine::UiToggle* tg = t.Get()) tg->SetIsOnWithoutNotify(on);
    };
    set(_toggleSFX, GameSetting::sfx());
    set(_toggleBGM, GameSetting::bgm());
    set(_toggleVibration, GameSetting::vibration());
    set(_toggleColorBlind, GameSetting::colorBlindPalette());
    set(_toggleReducedMotion, GameSetting::reducedMotion());
    set(_toggleLargeText, GameSetting::largeText());
    // The silent set raised no event, so the sprites must be refreshed by hand. The argument true
    // brings in inactive objects, needed because the panel was hidden above. The search covers the
    // whole world, not just this screen.
    for (UIMyToggle* look : world().FindObjectsOfType<UIMyToggle>(true)) look->Refresh();
    // Remembered before the first opening raises it, so that HideSettingPanel can put it back.
    if (engine::Canvas* c = canvas()) _sortOrder = c->sortingOrder;
}

bool SettingScreen::panelShown() const {
    const engine::GameObject* p = _settingPanel.Get();
    return p && p->activeSelf();
}

// Without a controller the panel still opens, but the game keeps running.
void SettingScreen::ShowSettingPanel() {
    if (GameManager* gm = GameManager::Instance()) gm->PauseGame();
    if (engine::GameObject* p = _settingPanel.Get()) p->SetActive(true);
    if (engine::Canvas* c = canvas()) c->sortingOrder = kOpenSortOrder;
}

// Resuming sets the time scale to 1, not to whatever it was before the panel opened.
void SettingScreen::HideSettingPanel() {
    if (GameManager* gm = GameManager::Instance()) gm->ResumeGame();
    if (engine::GameObject* p = _settingPanel.Get()) p->SetActive(false);
    if (engine::Canvas* c = canvas()) c->sortingOrder = _sortOrder;
}

void SettingScreen::SetShown(bool shown) {
    if (engine::GameObject* b = _openButton.Get()) b->SetActive(shown);
    // An open panel is closed through HideSettingPanel, since merely hiding it would leave the
    // game paused with no button to resume. The panelShown test keeps this from ending a pause
    // made elsewhere.
    if (!shown && panelShown()) HideSettingPanel();
}

void SettingScreen::ToggleSFX(engine::UiToggle& toggle) {
    GameSetting::SetSfx(toggle.isOn());
}

void SettingScreen::ToggleBGM(engine::UiToggle& toggle) {
    GameSetting::SetBgm(toggle.isOn());
}

// The pulse calls the engine directly, because GameSetting::Vibrate would stay silent when the
// switch has just been turned off.
void SettingScreen::ToggleVibration(engine::UiToggle& toggle) {
    GameSetting::SetVibration(toggle.isOn());
    // The pulse shows what the switch does, whichever way it went.
    engine::Vibration::Vibrate(kVibrationMs, kVibrationAmplitude);
}

void SettingScreen::RestartBattle() {
    // The popup is made on first use and kept by handle; if it has been destroyed since, the
    // handle reads null and a new one is built.
    PopupConfirm* popup = _popupConfirm.Get();
    if (!popup) {
        // One above the open panel's order, so the question is drawn over the settings.
        popup = &PopupConfirm::Create(world(), kOpenSortOrder + 1);
        _popupConfirm = popup;
    }
    popup->Show();
    if (GameManager* gm = GameManager::Instance()) gm->PauseGame();
    popup->SetText("restart battle?");
    // There is no resume on yes: the game stays paused until the reloaded scene arrives, where
    // GameManager::OnSceneLoaded sets the time scale back to 1.
    popup->OnYes().Subscribe([] {
        if (GameManager* gm = GameManager::Instance()) gm->RestartGamePlay();
    });
    popup->OnNo().Subscribe([] {
        if (GameManager* gm = GameManager::Instance()) gm->ResumeGame();
    });
}

}  // namespace gameplay
