/*
 * Shows a card with the player's two skills and closes it on the first accepted tap, from the
 * button or anywhere on screen. Create builds the card and puts a TutorialScreen beside this
 * component to hold the close callback. Awake notes the time, and taps count only once kArmSeconds
 * have passed, so a touch left over from play can't dismiss the card unseen. Both tap routes end
 * in Tap, which lets one through.
 */
#include "screens/skill_tutorial_screen.h"

#include "battle/hud_kit.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "presentation/palette.h"
#include "progression/player_info.h"
#include "progression/skill_info.h"
#include "screens/screen_kit.h"
#include "screens/ui_controls.h"

namespace gameplay {
namespace {

constexpr glm::vec2 kCard{960.f, 740.f};
constexpr float kButtonDisc = 190.f;

// One skill button as the battle screen draws it when ready: a gold ring round the icon.
void SkillPicture(engine::Transform& card, float x, int skillId, const char* caption) {
    // Three nested layers, each inset in the last: a 190 ring, a 170 disc and a 126 icon, which
    // leaves a gold rim 10 wide.
    engine::RectTransform& ring =
        hud::Rect(card, "skill", {0.5f, 0.5f}, {kButtonDisc, kButtonDisc}, {x, 110.f});
    hud::Slab(ring.gameObject(), palette::kGold).sprite = hud::DiscSprite();
    engine::RectTransform& disc = hud::Fill(ring.transform(), "disc", 10.f);
    hud::Slab(disc.gameObject(), palette::kInk).sprite = hud::DiscSprite();
    engine::RectTransform& icon = hud::Fill(disc.transform(), "icon", 22.f);
    auto& img = icon.gameObject().AddComponent<engine::UiImage>();
    // A skill without an icon gets a placeholder picture, so the disc is never left empty.
    img.sprite = hud::OrPlaceholder(SkillInfo::GetSkillIcon(skillId), "a skill icon");
    img.preserveAspect = true;
    img.raycastTarget = false;
    engine::RectTransform& label =
        hud::Rect(card, "caption", {0.5f, 0.5f}, {260.f, 44.f}, {x, -10.f});
    hud::Label(label.transform(), caption, palette::kSmallSize, true, palette::kMuted);
}

}  // namespace

UI_SkillTutorialScreen& UI_SkillTutorialScreen::Create(engine::World& world) {
    engine::Canvas& canvas = hud::MakeCanvas(world, "UI_SkillTutorialScreen", kSortingOrder);
    engine::GameObject& root = canvas.gameObject();
    auto& screen = root.AddComponent<TutorialScreen>();
    auto& self = root.AddComponent<UI_SkillTutorialScreen>();
    self.screen_ = &screen;
    engine::Handle<UI_SkillTutorialScreen> handle(&self);
    // Holds a handle, so a click after the screen is destroyed is ignored.
    auto tap = [handle] {
        if (UI_SkillTutorialScreen* s = handle.Get()) s->Tap();
    };

    hud::Scrim(canvas.transform()).raycastTarget = true;  // the battle gets no touch

    engine::RectTransform& card = screens::PanelCard(canvas.transform(), kCard);
    screens::Title(card.transform(), "SKILLS UNLOCKED!", 290.f).color = palette::kGold;
    // The slots are read once, here; a later change of skills doesn't alter a card already built.
    SkillPicture(card.transform(), -130.f, PlayerInfo::skill_slot1(), "SKILL 1");
    SkillPicture(card.transform(), 130.f, PlayerInfo::skill_slot2(), "SKILL 2");

    engine::RectTransform& body =
        hud::Rect(card.transform(), "body", {0.5f, 0.5f}, {840.f, 130.f}, {0.f, -100.f});
    engine::UiText& text = hud::Label(body.transform(),
                                      "Tap a skill button to fire its skill.\n"
                                      "The ring fills up again before the next use.",
                                      palette::kBodySize, false, palette::kPaper);
    text.horizontalOverflow = engine::UiText::HorizontalOverflow::Wrap;

    hud::Button ok = hud::MakeButton(card.transform(), "got it", "GOT IT", palette::kPrimaryButton,
                                     {0.5f, 0.5f}, {380.f, 110.f}, {0.f, -240.f});
    ok.button->onClick.Subscribe(tap);
    engine::RectTransform& hint =
        hud::Rect(card.transform(), "hint", {0.5f, 0.5f}, {600.f, 40.f}, {0.f, -328.f});
    hud::Label(hint.transform(), "or tap anywhere", palette::kSmallSize, false, palette::kMuted);
    return self;
}

void UI_SkillTutorialScreen::Awake() {
    // Unscaled time keeps the arming delay running even if the game is paused behind the card.
    shownAt_ = engine::Time::unscaledTimeAsDouble();
}

// Replaces any callback set before, and has to be called before the closing tap to have an effect.
void UI_SkillTutorialScreen::SetOnClose(std::function<void()> onClose) {
    if (TutorialScreen* s = screen_.Get()) s->m_OnClose = std::move(onClose);
}

void UI_SkillTutorialScreen::Update() {
    // A tap anywhere: a press that began once armed, then its release.
    const engine::Input* in = engine::Input::Current();
    if (!in) return;
    // Judged at the press, not the release: holding a finger down from before the delay ended and
    // lifting it afterwards doesn't close the card.
    if (in->GetPointerDown()) pressArmed_ = armed();
    if (in->GetPointerUp() && pressArmed_) Tap();
}

bool UI_SkillTutorialScreen::armed() const {
    return engine::Time::unscaledTimeAsDouble() - shownAt_ >= kArmSeconds;
}

void UI_SkillTutorialScreen::Tap() {
    // The arming test is repeated because the button calls in directly, past Update. One release
    // on the button can arrive by both routes, and closed_, set before OnClose runs, drops the
    // second.
    if (closed_ || !armed()) return;
    closed_ = true;
    if (TutorialScreen* s = screen_.Get()) s->OnClose();
}

}  // namespace gameplay
