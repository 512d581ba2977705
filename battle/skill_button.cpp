/*
 * Paints a slot's cooldown from the progress its Cooldown reports and turns clicks into skill use.
 * UI_SkillButton::Create puts the click target on the root and the icon on a child, so the icon
 * can be hidden while the button's own object keeps running StartUp. StartUp finds the player,
 * then gives the icon the slot's picture and Cooldown. From there the icon repaints from
 * onCoolingDown events instead of polling, and it subscribes only while active and enabled.
 * Objects are reached through handles that are checked at each use.
 */
#include "battle/skill_button.h"

#include "battle/game_play.h"
#include "battle/hud_kit.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "fighter/cooldown.h"
#include "fighter/player.h"
#include "fighter/player_utils.h"
#include "progression/skill_info.h"
#include "skills/player_skill.h"

namespace gameplay {
namespace {

constexpr float kStartDelay = 0.25f;
constexpr glm::vec4 kRecharging{1.f, 1.f, 1.f, 0.5f};

// Without an Input this reads as not held, so StartUp keeps waiting.
bool PointerHeld() {
    engine::Input* in = engine::Input::Current();
    return in && in->GetPointer();
}

}  // namespace

// Cooldown icon ---------------------------------------------------------------------------

UI_CooldownIcon& UI_CooldownIcon::Create(engine::GameObject& obj) {
    auto& icon = obj.AddComponent<UI_CooldownIcon>();
    engine::Transform& t = obj.transform();
    // A ring that lights gold when the skill is ready, a dim copy of the icon under the
    // fill so the recharging part still reads.
    engine::RectTransform& ring = hud::Fill(t, "ring");
    icon.ring_ = &hud::Slab(ring.gameObject(), palette::kMuted);
    icon.ring_.Get()->sprite = hud::DiscSprite();
    // None of the icon's four images takes raycasts, which leaves the press to the button's own
    // hit image.
    icon.ring_.Get()->raycastTarget = false;
    engine::RectTransform& disc = hud::Fill(t, "disc", 8.f);
    hud::Slab(disc.gameObject(), palette::kNight).sprite = hud::DiscSprite();
    disc.gameObject().GetComponent<engine::UiImage>()->raycastTarget = false;
    engine::RectTransform& dim = hud::Fill(t, "dim", 22.f);
    icon.dimIcon_ = &dim.gameObject().AddComponent<engine::UiImage>();
    icon.dimIcon_.Get()->color = {0.35f, 0.37f, 0.45f, 0.9f};
    icon.dimIcon_.Get()->raycastTarget = false;
    icon.dimIcon_.Get()->preserveAspect = true;
    engine::RectTransform& fill = hud::Fill(t, "icon", 22.f);
    auto& img = fill.gameObject().AddComponent<engine::UiImage>();
    img.type = engine::UiImage::Type::Filled;
    img.fillMethod = engine::UiImage::FillMethod::Radial360;
    img.fillOrigin = 2;  // top
    img.fillClockwise = true;
    img.raycastTarget = false;
    img.preserveAspect = true;
    icon._skillIcon = &img;
    return icon;
}

// The dim copy and the filled picture must share one sprite, otherwise the recharging part would
// show another skill.
void UI_CooldownIcon::SetIcon(const engine::ImagePtr& icon) {
    engine::ImagePtr shown = hud::OrPlaceholder(icon, "a skill icon");
    if (auto* i = _skillIcon.Get()) i->sprite = shown;
    if (auto* d = dimIcon_.Get()) d->sprite = shown;
}

// The old subscription has to go before cooldown_ is replaced, because StopListening needs the old
// handle to unsubscribe. The current progress is painted at once rather than at the next event.
// With null the last painted fill and colour stay.
void UI_CooldownIcon::SetCooldown(Cooldown* cooldown) {
    StopListening();
    cooldown_ = cooldown;
    if (isActiveAndEnabled()) Listen();
    if (cooldown) OnCoolingDown(cooldown->progress());
}

void UI_CooldownIcon::Listen() {
    // A listener_ of 0 means not subscribed. SetCooldown and OnEnable both come here, and a second
    // subscription would lose the first one's id.
    if (listener_) return;
    if (Cooldown* c = cooldown_.Get())
        listener_ = c->onCoolingDown.Subscribe([this](float p) { OnCoolingDown(p); }, this);
}

void UI_CooldownIcon::StopListening() {
    if (Cooldown* c = cooldown_.Get(); c && listener_) c->onCoolingDown.Unsubscribe(listener_);
    // Cleared even when the Cooldown is already gone, so that Listen can subscribe to the next
    // one.
    listener_ = 0;
}

// Events are missed while disabled, so the present progress is painted again. The first
// subscription usually happens here too: StartUp sets the cooldown while the icon is still hidden.
void UI_CooldownIcon::OnEnable() {
    Listen();
    if (Cooldown* c = cooldown_.Get()) OnCoolingDown(c->progress());
}

void UI_CooldownIcon::OnDisable() {
    StopListening();
}

// Progress 0.5 gives a half-filled picture at half alpha with a muted ring; 0.995 passes
// kReadyFill and gives opaque white with a gold ring. Below the threshold only an exactly white
// picture is dimmed, so a colour set by other code is kept until the slot is ready.
void UI_CooldownIcon::OnCoolingDown(float progress) {
    engine::UiImage* icon = _skillIcon.Get();
    if (!icon) return;
    icon->fillAmount = progress;
    if (icon->fillAmount >= kReadyFill)
        icon->color = glm::vec4(1.f);
    else if (icon->color == glm::vec4(1.f))
        icon->color = kRecharging;
    if (auto* r = ring_.Get())
        r->color = icon->fillAmount >= kReadyFill ? palette::kGold : palette::kMuted;
}

// Without a picture the fill is 0, which makes ready() false.
float UI_CooldownIcon::fill() const {
    return _skillIcon ? _skillIcon.Get()->fillAmount : 0.f;
}

glm::vec4 UI_CooldownIcon::iconColor() const {
    return _skillIcon ? _skillIcon.Get()->color : glm::vec4(0.f);
}

// Button --------------------------------------------------------------------------------

UI_SkillButton& UI_SkillButton::Create(engine::Transform& parent, int slot, glm::vec2 anchor,
                                       glm::vec2 pos) {
    engine::RectTransform& root =
        hud::Rect(parent, "skill button " + std::to_string(slot), anchor, {kSize, kSize}, pos);
    // The press area: a clear disc-sized target that holds the button.
    auto& hit = root.gameObject().AddComponent<engine::UiImage>();
    hit.color = glm::vec4(0.f);
    auto& button = root.gameObject().AddComponent<engine::UiButton>();
    button.transition = engine::UiSelectable::Transition::None;
    auto& b = root.gameObject().AddComponent<UI_SkillButton>();
    b.slot = slot;
    engine::RectTransform& iconRt = hud::Fill(root.transform(), "cooldown icon");
    b._uiCooldownIcon = &UI_CooldownIcon::Create(iconRt.gameObject());
    // The click handler holds a handle, not the reference, and drops the click when the handle no
    // longer resolves.
    engine::Handle<UI_SkillButton> self(&b);
    button.onClick.Subscribe(
        [self] {
            if (UI_SkillButton* s = self.Get()) s->UseSkill();
        },
        &b);
    return b;
}

void UI_SkillButton::Start() {
    StartRoutine(StartUp());
}

void UI_SkillButton::ShowIcon(bool show) {
    if (UI_CooldownIcon* i = _uiCooldownIcon.Get(); i && i->gameObject().activeSelf() != show)
        i->gameObject().SetActive(show);
}

// Uses the hierarchy's state, so an icon switched on under an inactive parent counts as not shown.
bool UI_SkillButton::iconShown() const {
    UI_CooldownIcon* i = _uiCooldownIcon.Get();
    return i && i->gameObject().activeInHierarchy();
}

// A missing player, skill component or skill gives null, which SetIcon replaces with the
// placeholder.
engine::ImagePtr UI_SkillButton::IconOfSlot() const {
    Player* p = player.Get();
    auto* skills = p ? p->gameObject().GetComponent<skill::PlayerSkill>() : nullptr;
    SkillTemplatePtr s = skills ? skills->GetSkill(slot) : nullptr;
    return s ? SkillInfo::GetSkillIcon(s->id) : nullptr;
}

engine::Routine UI_SkillButton::StartUp() {
    ShowIcon(false);
    co_await engine::WaitForSeconds(kStartDelay);
    // Both waits on GamePlay also end when the instance disappears, otherwise the routine would
    // hang.
    if (GamePlay::Instance())
        co_await engine::WaitUntil([] {
            GamePlay* g = GamePlay::Instance();
            return !g || g->isReady();
        });
    // A player assigned before this point is kept; the search only fills an empty handle.
    if (!player) player = PlayerUtils::FindActivePlayer(world(), 0);
    Player* p = player.Get();
    if (!p) {
        gameObject().SetActive(false);
        co_return;
    }
    if (UI_CooldownIcon* icon = _uiCooldownIcon.Get()) {
        icon->SetIcon(IconOfSlot());
        auto* skills = p->gameObject().GetComponent<skill::PlayerSkill>();
        icon->SetCooldown(skills ? skills->GetCooldown(slot) : nullptr);
    }
    if (!GamePlay::Instance()) {
        ShowIcon(true);
        co_return;
    }
    // Play has to begin before the pointer is looked at, so a touch that ends earlier does not
    // reveal the icon.
    co_await engine::WaitUntil([] {
        GamePlay* g = GamePlay::Instance();
        return !g || g->isPlay();
    });
    co_await engine::WaitUntil([] { return PointerHeld(); });
    ShowIcon(true);
}

// Clicks before StartUp has found a player do nothing. With a GamePlay the fight must be running;
// without one the press goes straight through. Cooldown is not checked here: PlayerSkill receives
// the slot either way.
void UI_SkillButton::UseSkill() {
    Player* p = player.Get();
    if (!p) return;
    if (GamePlay* g = GamePlay::Instance(); g && !g->isPlay()) return;
    if (auto* skills = p->gameObject().GetComponent<skill::PlayerSkill>()) skills->UseSkill(slot);
}

// Refreshes the button after its slot's skill has changed. FinishCooldown runs before SetCooldown,
// so the repaint reads the progress it leaves behind. A slot without a Cooldown passes null, which
// ends the following of the old one.
void UI_SkillButton::UpdateSkill() {
    Player* p = player.Get();
    auto* skills = p ? p->gameObject().GetComponent<skill::PlayerSkill>() : nullptr;
    UI_CooldownIcon* icon = _uiCooldownIcon.Get();
    if (!skills || !icon) return;
    icon->SetIcon(IconOfSlot());
    if (Cooldown* c = skills->GetCooldown(slot)) c->FinishCooldown();
    icon->SetCooldown(skills->GetCooldown(slot));
}

// Skill icon --------------------------------------------------------------------------------

void UI_SkillIcon::Awake() {
    if (!_base) _base = gameObject().GetComponent<engine::UiImage>();
}

void UI_SkillIcon::SetIcon(const engine::ImagePtr& icon) {
    if (auto* i = _icon.Get()) i->sprite = hud::OrPlaceholder(icon, "a skill icon");
}

// Tints base and picture alike, skipping whichever is not set.
void UI_SkillIcon::SetColor(const glm::vec4& color) {
    if (auto* b = _base.Get()) b->color = color;
    if (auto* i = _icon.Get()) i->color = color;
}

}  // namespace gameplay
