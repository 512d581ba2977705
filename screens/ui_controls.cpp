/*
 * Implements small controls that the lobby screens share, each independent of the others. Most of
 * them find or are given an engine widget, hold it by handle and do nothing if it is gone. The
 * popup and the toggle renew their listeners each time they are enabled, so the order of enabling
 * and subscribing matters. The bubble and the one-shot screen deal with closing themselves, and
 * the display spot places a model in the scene.
 */
#include "screens/ui_controls.h"

#include <algorithm>
#include <cctype>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "fighter/player.h"
#include "presentation/motion/add_scale_to.h"
#include "screens/lobby_kit.h"

namespace gameplay {

// Yes/no popup ---------------------------------------------------------------------------

PopupConfirm& PopupConfirm::Create(engine::World& world, int sortingOrder) {
    engine::Canvas& canvas = lobbyui::MakeCanvas(world, "PopupConfirm", sortingOrder);
    engine::GameObject& root = canvas.gameObject();
    // Goes off before the popup component is added and is never switched back on here, so the
    // caller receives it hidden and opens it with Show().
    root.SetActive(false);
    lobbyui::Scrim(root.transform());
    engine::RectTransform& card =
        lobbyui::Panel(root.transform(), "card", {820.f, 460.f}, palette::kDarkPanel);
    card.gameObject().AddComponent<AddScaleTo>();
    auto& textRect =
        lobbyui::Rect(card.transform(), "question", {0.5f, 0.5f}, {740.f, 200.f}, {0.f, 90.f});
    auto& popup = root.AddComponent<PopupConfirm>();
    popup._text = &lobbyui::Label(textRect.transform(), "", palette::kTitleSize * 0.8f, true,
                                  palette::kPaper);
    popup._yes = lobbyui::MakeButton(card.transform(), "yes", "YES", palette::kConfirmButton,
                                     {0.5f, 0.5f}, {330.f, 130.f}, {-185.f, -110.f})
                     .button;
    popup._no = lobbyui::MakeButton(card.transform(), "no", "NO", palette::kCloseButton,
                                    {0.5f, 0.5f}, {330.f, 130.f}, {185.f, -110.f})
                    .button;
    return popup;
}

const std::string& PopupConfirm::text() const {
    return shown_;
}

// Keeps the upper-case form, so text() returns what is displayed and not the string passed in. The
// conversion works byte by byte; taking unsigned char matters because std::toupper is undefined
// for negative values other than EOF.
void PopupConfirm::SetText(const std::string& value) {
    shown_ = value;
    std::transform(shown_.begin(), shown_.end(), shown_.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (engine::UiText* t = _text.Get()) t->text = shown_;
}

// Dereferences the button without a test, so it needs the one Create() stored to be alive; the
// same goes for OnNo().
engine::Event<>& PopupConfirm::OnYes() {
    return _yes->onClick;
}

engine::Event<>& PopupConfirm::OnNo() {
    return _no->onClick;
}

void PopupConfirm::Show() {
    gameObject().SetActive(true);
}

void PopupConfirm::Hide() {
    gameObject().SetActive(false);
}

void PopupConfirm::OnEnable() {
    // Last opening's listeners go now rather than when it hid: hiding happens inside the
    // button's own raise, and dropping them there would skip the opener's answer.
    if (engine::UiButton* b = _yes.Get()) b->onClick.Clear();
    if (engine::UiButton* b = _no.Get()) b->onClick.Clear();
    engine::Handle<PopupConfirm> self(this);
    // Captures a handle, so a click raised after the popup has been destroyed does nothing.
    auto hide = [self] {
        if (PopupConfirm* p = self.Get()) p->Hide();
    };
    if (engine::UiButton* b = _yes.Get()) b->onClick.Subscribe(hide);
    if (engine::UiButton* b = _no.Get()) b->onClick.Subscribe(hide);
}

void PopupConfirm::OnDisable() {}

// Picture button -------------------------------------------------------------------------

void UIButtonImage::Awake() {
    // An image assigned beforehand is kept. The remembered picture, though, is taken from whatever
    // the image shows now, replacing any _sprite set earlier.
    if (!_image) _image = gameObject().GetComponent<engine::UiImage>();
    if (engine::UiImage* img = _image.Get()) _sprite = img->sprite;
}

// Call it after Awake(): disabling earlier, with _image already set, would make Awake() remember
// the disabled picture as the normal one. Without a disabled picture only the flag changes, and
// presses are still ignored.
void UIButtonImage::SetInteracable(bool value) {
    _interacable = value;
    if (!_disabledSprite) return;
    if (engine::UiImage* img = _image.Get()) img->sprite = value ? _sprite : _disabledSprite;
}

void UIButtonImage::OnPointerDown(const engine::PointerEventData&) {
    if (_interacable) OnPress.Raise();
}

// Picture toggle -------------------------------------------------------------------------

void UIMyToggle::OnEnable() {
    if (!_toggle) _toggle = gameObject().GetComponent<engine::UiToggle>();
    engine::UiToggle* t = _toggle.Get();
    if (!t) return;
    t->graphic.Reset();  // this control draws the state itself
    engine::Handle<UIMyToggle> self(this);
    listener_ = t->onValueChanged.Subscribe([self](bool) {
        if (UIMyToggle* m = self.Get()) m->Refresh();
    });
    // Draws the state at once, since changes made while this was disabled reached no listener.
    Refresh();
}

void UIMyToggle::OnDisable() {
    if (engine::UiToggle* t = _toggle.Get(); t && listener_)
        t->onValueChanged.Unsubscribe(listener_);
    // Zero stands for no subscription, so a second disable removes nothing.
    listener_ = 0;
}

void UIMyToggle::Refresh() {
    engine::UiToggle* t = _toggle.Get();
    engine::UiImage* img = _image.Get();
    if (t && img) img->sprite = t->isOn() ? _isOn : _isOff;
}

// Information bubble ---------------------------------------------------------------------

void UI_InfoBubble::Start() {
    gameObject().SetActive(false);
}

void UI_InfoBubble::Show() {
    // Noted on each Show(), so Update() can ignore a press of the same frame. Opened in frame 100,
    // the bubble ignores a press seen in frame 100 and closes on one in frame 101.
    shownFrame_ = engine::Time::frameCount();
    gameObject().SetActive(true);
}

void UI_InfoBubble::Show(const std::string& info) {
    SetTextInfo(info);
    Show();
}

void UI_InfoBubble::SetTextInfo(const std::string& info) {
    if (engine::UiText* t = _txt.Get()) t->text = info;
}

void UI_InfoBubble::Update() {
    const engine::Input* in = engine::Input::Current();
    // The press that opened it is not the next one.
    if (in && in->GetPointerDown() && engine::Time::frameCount() != shownFrame_)
        gameObject().SetActive(false);
}

// One-shot screen ------------------------------------------------------------------------

void TutorialScreen::OnClose() {
    // The callback is moved out and the member emptied before the call, so if it calls OnClose()
    // again it cannot run twice. The screen is destroyed after it, so the callback can still use
    // the screen.
    std::function<void()> fn = std::move(m_OnClose);
    m_OnClose = nullptr;
    if (fn) fn();
    world().Destroy(gameObject());
}

// Character display spot -------------------------------------------------------------------

int CharacterDispBox::CharacterLayer() {
    return Player::layer_player;
}

void CharacterDispBox::Start() {
    transform().SetPosition(position);
}

// Places the character once and does not follow later moves of the spot. It reads the transform,
// which takes on `position` only in Start(); before that the character goes to wherever the
// transform stands.
void CharacterDispBox::ShowCharacter(engine::GameObject& character) {
    character.SetLayer(CharacterLayer());
    const glm::vec3 at = transform().position();
    // A fighter moves with its body; anything else by its transform.
    if (Player* p = character.GetComponent<Player>())
        p->MovePosition(at);
    else
        character.transform().SetPosition(at);
}

}  // namespace gameplay
