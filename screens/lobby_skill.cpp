/*
 * Runs the lobby's skill screen: a grid of skill boxes, two equip slots and the ten-card gacha. A
 * click on a box raises its events, and the panel answers by showing the description and storing
 * the skill in the active slot. A spin, paid with coins or by a rewarded video, draws the skills,
 * shows them on a result screen and books them with SkillManager. A press then leads to the
 * summary, whose close event permits the next spin. The boxes share one record of which box is
 * selected and which is equipped.
 */
#include "screens/lobby_skill.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/per_run.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "progression/coin_manager.h"
#include "progression/daily_reward_manager.h"
#include "progression/player_info.h"
#include "progression/rewarded_ads.h"
#include "progression/skill_manager.h"
#include "screens/coin_panel.h"
#include "screens/lobby_kit.h"
#include "services/adz/adz.h"
#include "services/analytics/analytics_event_manager.h"

namespace gameplay {
namespace {

constexpr glm::vec2 kBoxSize{136.f, 190.f};  // canvas units
constexpr float kRowHeight = 115.f;          // summary rows
constexpr int kResultColumns = 5;

// Rarity 1 and values not listed here get the grey, so a card with an unknown rarity still has a
// colour.
glm::vec4 RarityColor(int rarity) {
    switch (rarity) {
        case 3:
            return palette::kGold;
        case 2:
            return palette::Rgb(0xB06CF0);  // purple: rare, apart from gold and accent
        default:
            return palette::Rgb(0x9AA3B5);
    }
}

// The result is null when the object carries no RectTransform. Cards are built on lobbyui::Rect,
// so the card code uses the result directly.
engine::RectTransform* RectOf(engine::Component& c) {
    return c.gameObject().GetComponent<engine::RectTransform>();
}

// Moves by the fraction k of the way that is left, so repeated calls slow down near the goal. The
// clamp prevents overshoot: from 0 to 100 with k 0.25 the first call gives 25 and the second
// 43.75, while k 1.4 lands on 100.
glm::vec2 Approach(glm::vec2 from, glm::vec2 to, float k) {
    return from + (to - from) * std::clamp(k, 0.f, 1.f);
}

// Lays its children out in a grid: `wideColumns` on a wide screen, `tallColumns` on a tall
// one, centred, each `cell` apart.
class SkillGridLayout final : public engine::Component {
  public:
    // Seven columns of 148 units take 1036 and so fit the 1040-wide grid; five take 740. A cell is
    // 12 units wider and 10 higher than a box, which makes the gaps.
    int wideColumns = 7, tallColumns = 5;
    glm::vec2 cell{148.f, 200.f};
    // Places the children again when the orientation flips or their number changes, so boxes added
    // later are picked up without a call from the panel. Without a current input object the screen
    // counts as wide.
    void LateUpdate() override {
        const engine::Input* in = engine::Input::Current();
        const bool tall = in && in->screenSize().y > in->screenSize().x;
        const size_t n = transform().childCount();
        if (tall == tall_ && n == laidOut_) return;
        tall_ = tall;
        laidOut_ = n;
        const int cols = tall ? tallColumns : wideColumns;
        // Division rounded up: 10 children in 7 columns give (10 + 6) / 7 = 2 rows.
        const int rows =
            static_cast<int>((n + static_cast<size_t>(cols) - 1) / static_cast<size_t>(cols));
        for (size_t i = 0; i < n; ++i) {
            auto* r = transform().GetChild(i)->gameObject().GetComponent<engine::RectTransform>();
            if (!r) continue;
            const int c = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
            // A short last row is centred by its own length. With 10 children in 7 columns, row 1
            // holds 3 boxes, at x -148, 0 and 148.
            const int inRow = std::min(cols, static_cast<int>(n) - row * cols);
            // Row 0 is at the top and the block is centred on the grid: two rows lie at y 100 and
            // -100.
            r->SetAnchoredPosition({(static_cast<float>(c) - (inRow - 1) * 0.5f) * cell.x,
                                    ((rows - 1) * 0.5f - static_cast<float>(row)) * cell.y});
        }
    }

  private:
    bool tall_ = false;
    // The largest size_t is a count no grid has, so the first LateUpdate does not take the early
    // return.
    size_t laidOut_ = static_cast<size_t>(-1);
};

// Builds a small badge and leaves it inactive; SetIsNew and SetIsLvUp switch it on when it
// applies.
engine::GameObject& Tag(engine::Transform& parent, const char* name, const char* text,
                        glm::vec4 color, glm::vec2 anchor, glm::vec2 pos) {
    auto& r = lobbyui::Rect(parent, name, anchor, {110.f, 40.f}, pos);
    lobbyui::Slab(r.gameObject(), color, 14.f);
    lobbyui::Label(r.transform(), text, 24.f, true, palette::kInk);
    r.gameObject().SetActive(false);
    return r.gameObject();
}

}  // namespace

// Card -----------------------------------------------------------------------------------

UI_SkillCard& UI_SkillCard::Create(engine::Transform& parent, glm::vec2 size, bool withName) {
    // The parts are sized as fractions of the card, so the same code serves the 112-unit card in a
    // box, the 150-unit card of a result and the 88-unit card of a summary row. Without withName
    // the name handle stays empty and SetSkillName has no effect.
    auto& root = lobbyui::Rect(parent, "card", {0.5f, 0.5f}, size);
    auto& card = root.gameObject().AddComponent<UI_SkillCard>();
    auto& glow = lobbyui::Rect(root.transform(), "glow", {0.5f, 0.5f}, size * 1.5f);
    glow.gameObject().AddComponent<engine::CanvasGroup>();
    // HideCard picks these two by child index, 0 for the rarity 2 glow and 1 for the rarity 3
    // glow, so their order must stay and nothing may be inserted before them.
    for (int r = 2; r <= 3; ++r) {
        auto& g = lobbyui::Fill(glow.transform(), r == 2 ? "glow2" : "glow3");
        auto& img = lobbyui::Slab(g.gameObject(), RarityColor(r));
        img.sprite = lobbyui::StarSprite();
    }
    card._glowEffect = &glow.gameObject();
    // The glow belongs to the reveal alone: HideCard turns it on and Reveal turns it off at its
    // end. Cards in boxes and summary rows go without it.
    glow.gameObject().SetActive(false);
    auto& frame = lobbyui::Fill(root.transform(), "frame");
    card._rarityFrame = &lobbyui::Slab(frame.gameObject(), RarityColor(1), size.x * 0.18f);
    auto& icon = lobbyui::Fill(root.transform(), "icon", size.x * 0.06f);
    card._icon = &lobbyui::Slab(icon.gameObject(), glm::vec4(1.f));
    // Three stars around the middle of the bottom edge. For a 150-unit card s is 36, so they lie
    // at x -32.4, 0 and 32.4. SetRarity shows as many of them, from the left, as the rarity says.
    for (int i = 0; i < 3; ++i) {
        const float s = size.x * 0.24f;
        auto& star = lobbyui::Rect(root.transform(), "star", {0.5f, 0.f}, {s, s},
                                   {(i - 1) * s * 0.9f, s * 0.35f});
        lobbyui::Slab(star.gameObject(), palette::kGold).sprite = lobbyui::StarSprite();
        card._stars.emplace_back(&star.gameObject());
    }
    if (withName) {
        auto& name = lobbyui::Rect(root.transform(), "txt_name", {0.5f, 0.f}, {size.x * 1.5f, 40.f},
                                   {0.f, -26.f});
        card._txtName =
            &lobbyui::Label(name.transform(), "", palette::kSmallSize, true, palette::kPaper);
    }
    card._lbNew = &Tag(root.transform(), "lb_new", "NEW", palette::kPositive, {0.f, 1.f},
                       {size.x * 0.2f, -6.f});
    card._lbLvUp = &Tag(root.transform(), "lb_lvup", "LV UP", palette::kGold, {1.f, 1.f},
                        {-size.x * 0.2f, -6.f});
    return card;
}

void UI_SkillCard::SetIcon(const engine::ImagePtr& icon) {
    if (engine::UiImage* i = _icon.Get()) i->sprite = icon;
}

void UI_SkillCard::SetSkillName(const std::string& name) {
    if (engine::UiText* t = _txtName.Get()) t->text = name;
}

// Keeps the rarity for HideCard and Reveal, which run later, and updates the frame and stars at
// once. The frame appears from rarity 2 upwards; a rarity 1 card has one star and no frame.
void UI_SkillCard::SetRarity(int rarity) {
    _rarity = rarity;
    if (engine::UiImage* f = _rarityFrame.Get()) {
        f->gameObject().SetActive(rarity >= 2);
        f->color = RarityColor(rarity);
    }
    for (size_t i = 0; i < _stars.size(); ++i)
        if (engine::GameObject* s = _stars[i].Get()) s->SetActive(static_cast<int>(i) < rarity);
}

// The flag is stored apart from the badge, because HideCard switches the badge off and Reveal
// needs the flag to bring it back.
void UI_SkillCard::SetIsNew(bool value) {
    _isNew = value;
    if (engine::GameObject* l = _lbNew.Get()) l->SetActive(value);
}

// Reveal does not restore this badge, so after HideCard it stays off until it is set again.
void UI_SkillCard::SetIsLvUp(bool value) {
    _isLvUp = value;
    if (engine::GameObject* l = _lbLvUp.Get()) l->SetActive(value);
}

// Puts the card in the state from which Reveal starts: glow at full strength, stars and badges
// off, body at 0.6 of its size. It reads _rarity to choose the glow, so SetRarity must come first.
void UI_SkillCard::HideCard() {
    revealed_ = false;
    if (engine::GameObject* g = _glowEffect.Get()) {
        g->SetActive(true);
        g->GetComponent<engine::CanvasGroup>()->alpha = 1.f;
        g->transform().SetLocalScale(glm::vec3(1.f));
        // Rarity 2 lights the first glow alone; rarity 3 lights both.
        if (engine::Transform* c = g->transform().GetChild(0))
            c->gameObject().SetActive(_rarity > 1);
        if (engine::Transform* c = g->transform().GetChild(1))
            c->gameObject().SetActive(_rarity > 2);
    }
    for (auto& s : _stars)
        if (engine::GameObject* o = s.Get()) o->SetActive(false);
    if (engine::GameObject* l = _lbNew.Get()) l->SetActive(false);
    if (engine::GameObject* l = _lbLvUp.Get()) l->SetActive(false);
    transform().SetLocalScale(glm::vec3(0.6f));
}

void UI_SkillCard::Show() {
    StartRoutine(Reveal());
}

// Takes about one second of game time. Scale and alpha move by the fraction t of what is left, and
// t itself grows, so the change starts gently and speeds up. In the last pass the clamped t is 1,
// which puts the card exactly at full size.
engine::Routine UI_SkillCard::Reveal() {
    engine::GameObject* glow = _glowEffect.Get();
    bool marks = false;
    for (float t = 0.f; t < 1.f;) {
        t += engine::Time::deltaTime();
        const glm::vec3 s = transform().localScale();
        transform().SetLocalScale(s + (glm::vec3(1.f) - s) * std::clamp(t, 0.f, 1.f));
        if (glow) {
            auto* g = glow->GetComponent<engine::CanvasGroup>();
            const glm::vec3 gs = glow->transform().localScale();
            glow->transform().SetLocalScale(gs + (glm::vec3(1.5f) - gs) *
                                                     std::clamp(1.05f * t, 0.f, 1.f));
            g->alpha += (0.f - g->alpha) * std::clamp(t, 0.f, 1.f);
            // The NEW badge and the stars come back once, as soon as the glow has dimmed below
            // 0.9. At 60 frames a second alpha runs 0.98, 0.95, 0.90, 0.84, so this happens in the
            // fourth frame.
            if (!marks && g->alpha < 0.9f) {
                marks = true;
                revealed_ = true;
                SetIsNew(_isNew);
                for (size_t i = 0; i < _stars.size(); ++i)
                    if (engine::GameObject* s2 = _stars[i].Get())
                        s2->SetActive(static_cast<int>(i) < _rarity);
            }
        }
        co_await engine::NextFrame();
    }
    // Covers a card without a glow object, for which the block in the loop was skipped.
    revealed_ = true;
    if (glow) glow->SetActive(false);
}

// Box ------------------------------------------------------------------------------------

UI_SkillBox::Shared& UI_SkillBox::shared() {
    // Through this common record a box can find the one equipped before it and take its rim away,
    // without asking the panel.
    return engine::PerRun<Shared>::Get();
}

// Builds the objects of one box but gives them no skill. SetCardInfo has to follow, since
// UpdateInfo does nothing while _info is empty.
UI_SkillBox& UI_SkillBox::Create(engine::Transform& parent, const std::string& name) {
    auto& root = lobbyui::Rect(parent, name, {0.5f, 0.5f}, kBoxSize);
    auto& back = lobbyui::Slab(root.gameObject(), palette::Rgb(0x323852), 22.f);
    back.raycastTarget = true;
    auto& box = root.gameObject().AddComponent<UI_SkillBox>();
    // The negative inset makes the accent slab larger than the box. The inner slab covers its
    // middle in the box's own colour, so an accent rim is what remains to mark the equipped box.
    auto& equipped = lobbyui::Fill(root.transform(), "equipped", -6.f);
    lobbyui::Slab(equipped.gameObject(), palette::kAccent, 26.f);
    auto& inner = lobbyui::Fill(equipped.transform(), "inner", 8.f);
    lobbyui::Slab(inner.gameObject(), palette::Rgb(0x323852), 20.f);
    box._equipped = &equipped.gameObject();
    equipped.gameObject().SetActive(false);
    auto& cardSpot =
        lobbyui::Rect(root.transform(), "card_spot", {0.5f, 1.f}, {112.f, 112.f}, {0.f, -62.f});
    box._card = &UI_SkillCard::Create(cardSpot.transform(), {112.f, 112.f}, false);
    // Level: "LV" and the number, with the bar; power under it.
    auto& level =
        lobbyui::Rect(root.transform(), "stats_level", {0.5f, 0.f}, {124.f, 50.f}, {0.f, 50.f});
    auto& lv = lobbyui::Rect(level.transform(), "lb_level", {0.f, 1.f}, {120.f, 30.f}, {4.f, -13.f},
                             {0.f, 0.5f});
    box._lbLevel = &lobbyui::Label(lv.transform(), "LV", 24.f, true, palette::kMuted,
                                   engine::TextAnchor::MiddleLeft);
    auto& lvNum =
        lobbyui::Rect(lv.transform(), "txt", {0.f, 0.5f}, {80.f, 30.f}, {36.f, 0.f}, {0.f, 0.5f});
    box._lbLevelText = &lobbyui::Label(lvNum.transform(), "", palette::kSmallSize, true,
                                       palette::kPaper, engine::TextAnchor::MiddleLeft);
    auto& track =
        lobbyui::Rect(level.transform(), "lv_track", {0.5f, 0.f}, {116.f, 12.f}, {0.f, 8.f});
    lobbyui::Slab(track.gameObject(), palette::kInk, 7.f);
    auto& fill = lobbyui::Fill(track.transform(), "lv_bar");
    auto& bar = lobbyui::Slab(fill.gameObject(), palette::kPositive, 7.f);
    // UpdateInfo sets fillAmount, which needs the Filled type to show as a partly filled bar.
    bar.type = engine::UiImage::Type::Filled;
    box._lvBar = &bar;
    box._statsLevel = &level.gameObject();
    auto& pow = lobbyui::Rect(root.transform(), "lb_pow", {0.5f, 0.f}, {124.f, 30.f}, {0.f, 16.f});
    auto& powText = lobbyui::Fill(pow.transform(), "txt");
    box._lbPowText = &lobbyui::Label(powText.transform(), "", 24.f, true, palette::kGold);
    box._lbPow = &pow.gameObject();
    auto& lock =
        lobbyui::Rect(root.transform(), "stats_lock", {0.5f, 0.f}, {124.f, 80.f}, {0.f, 46.f});
    lobbyui::Label(lock.transform(), "LOCKED", 24.f, true, palette::kMuted);
    box._statsLock = &lock.gameObject();
    auto& mask = lobbyui::Fill(root.transform(), "inactive_mask");
    lobbyui::Slab(mask.gameObject(), palette::Rgb(0x0E1118, 0.55f), 22.f);
    box._inactiveMsk = &mask.gameObject();
    mask.gameObject().SetActive(false);
    auto& button = root.gameObject().AddComponent<engine::UiButton>();
    button.targetGraphic = &back;
    // The click handler holds a handle instead of a reference to the box, so a click that comes
    // after the box is destroyed finds null and does nothing.
    engine::Handle<UI_SkillBox> self(&box);
    button.onClick.Subscribe([self] {
        if (UI_SkillBox* b = self.Get()) b->OnClick();
    });
    box._button = &button;
    return box;
}

// Expects a skill, not null, because the card reads it without a test. Icon and rarity are set
// here alone; UpdateInfo takes care of what changes as cards are collected.
void UI_SkillBox::SetCardInfo(SkillInfoPtr info) {
    _info = std::move(info);
    if (UI_SkillCard* c = _card.Get()) {
        c->SetIcon(_info->icon());
        c->SetRarity(_info->rarity);
    }
    UpdateInfo();
}

// True when the skill has gained cards since the last UpdateInfo. A box that was already at its
// maximum then answers false whatever its count.
bool UI_SkillBox::isInfoUpdated() const {
    if (!_info) {
        engine::log::Warning("no skill info; call SetCardInfo");
        return false;
    }
    return !_isMax && _oldCount < _info->count;
}

// Works by comparing the values shown last with the current ones. The badges have to be decided
// before the old values are overwritten, or no change would be found. While the old values are
// negative there is nothing to compare with, and the badges are left as they are.
void UI_SkillBox::UpdateInfo() {
    if (!_info) return;
    UI_SkillCard* card = _card.Get();
    const int count = _info->count, lv = _info->lv();
    // Going from 0 to 2 cards turns NEW on; a further call with 2 before and 2 now turns it off
    // again.
    if (card && _oldCount >= 0) card->SetIsNew(_oldCount == 0 && count > 0);
    // A skill without cards is locked, so its level is not compared and it cannot get the LV UP
    // badge here.
    if (card && count > 0 && _oldLv >= 0) card->SetIsLvUp(_oldLv < lv);
    _oldLv = lv;
    _oldCount = count;
    _oldPow = _info->power();
    _isMax = _info->isMaxed();
    if (engine::GameObject* o = _statsLock.Get()) o->SetActive(count == 0);
    if (engine::GameObject* o = _statsLevel.Get()) o->SetActive(count > 0);
    if (engine::GameObject* o = _lbPow.Get()) o->SetActive(count > 0);
    if (engine::UiText* t = _lbPowText.Get()) t->text = "POW " + std::to_string(_oldPow);
    // The bar shows the last digit of the count: 23 cards give 3 * 0.1 + 0.01 = 0.31. The added
    // 0.01 leaves a sliver visible when the digit is 0.
    float fill = static_cast<float>(count % 10) * 0.1f + 0.01f;
    std::string lvLabel = "LV", lvText = std::to_string(lv);
    // From level 10 the number goes away, the label reads MAX and the bar is full, whatever the
    // last digit of the count is.
    if (lv >= 10) {
        lvLabel = "<size=25>MAX</size>";
        lvText.clear();
        fill = 1.f;
    }
    if (engine::UiImage* b = _lvBar.Get()) b->fillAmount = fill;
    if (engine::UiText* t = _lbLevel.Get()) t->text = lvLabel;
    if (engine::UiText* t = _lbLevelText.Get()) t->text = lvText;
    if (UI_SkillCard* c = card) c->transform().SetLocalScale(glm::vec3(1.f));
    if (card) {
        // A skill without cards keeps its own icon, darkened, so the player can see what is still
        // to be found.
        if (engine::UiImage* i = card->_icon.Get())
            i->color = count > 0 ? glm::vec4(1.f) : glm::vec4(0.45f, 0.45f, 0.5f, 1.f);
    }
}

// If the count has not changed since the last update, this second UpdateInfo finds old and new
// values equal and clears NEW and LV UP, so the badges are gone at the next visit.
void UI_SkillBox::OnDisable() {
    StopAllRoutines();
    UpdateInfo();
}

// The shared record may already be gone when a box is destroyed, hence the Find. A box resets an
// entry just when it points to the box itself, so that another box's selection stands.
void UI_SkillBox::OnDestroy() {
    if (engine::PerRun<Shared>::Find()) {
        Shared& s = shared();
        if (s.activeSelection.Get() == this) s.activeSelection.Reset();
        if (s.activeEquipped.Get() == this) s.activeEquipped.Reset();
    }
    onSelected.Clear();
    onEquipped.Clear();
}

// Selecting comes first and does not look at the lock, so a click on a locked box still shows its
// description, although Equip then returns early.
void UI_SkillBox::OnClick() {
    Select(true);
    Equip(true);
}

// With notify false the record changes but no event goes out. The panel uses this to show a stored
// choice, as opposed to a click by the player.
void UI_SkillBox::Select(bool notify) {
    shared().activeSelection = this;
    if (notify) onSelected.Raise(_info);
}

// The visible lock decides whether the skill may be equipped, so UpdateInfo must have run before
// and set it. A refused call leaves the box equipped before in place and raises no event.
void UI_SkillBox::Equip(bool notify) {
    if (engine::GameObject* lock = _statsLock.Get(); lock && lock->activeSelf()) return;
    Shared& s = shared();
    // The former box loses its rim before this one is recorded, which keeps the record and the
    // visible rim in step. The test against this lets a box be equipped twice without switching
    // itself off.
    if (UI_SkillBox* prev = s.activeEquipped.Get(); prev && prev != this) prev->UnEquip();
    s.activeEquipped = this;
    if (engine::GameObject* e = _equipped.Get()) e->SetActive(true);
    if (UI_SkillCard* c = _card.Get()) {
        // Once equipped, the card counts as seen, so both badges go.
        c->SetIsNew(false);
        c->SetIsLvUp(false);
    }
    if (notify) onEquipped.Raise(_info);
}

// Takes away the rim but leaves activeEquipped alone, because Equip overwrites that entry right
// afterwards.
void UI_SkillBox::UnEquip() {
    if (engine::GameObject* e = _equipped.Get()) e->SetActive(false);
}

// The rim's active state is the state itself; there is no separate flag that could disagree with
// it.
bool UI_SkillBox::equipped() const {
    const engine::GameObject* e = _equipped.Get();
    return e && e->activeSelf();
}

void UI_SkillBox::SetInteractable(bool on) {
    if (engine::UiButton* b = _button.Get()) b->interactable = on;
    if (engine::GameObject* m = _inactiveMsk.Get()) m->SetActive(!on);
}

// Result screen --------------------------------------------------------------------------

SkillGachaResultScreen& SkillGachaResultScreen::Create(engine::World& world) {
    // LobbySkill builds a new result screen per spin and destroys it in WaitResult, so no cards of
    // an earlier spin have to be dealt with on that path.
    engine::Canvas& canvas =
        lobbyui::MakeCanvas(world, "SkillGachaResultScreen", lobbyui::kPopupOrder);
    engine::GameObject& root = canvas.gameObject();
    auto& back = lobbyui::Fill(root.transform(), "bg");
    // The background is a raycast target so that presses stop here and do not reach the skill
    // panel beneath.
    lobbyui::Slab(back.gameObject(), palette::Rgb(0x0E1118, 0.92f)).raycastTarget = true;
    auto& screen = root.AddComponent<SkillGachaResultScreen>();
    auto& glow = lobbyui::Rect(root.transform(), "bg_glow", {0.5f, 0.5f}, {500.f, 500.f});
    auto& g = lobbyui::Slab(glow.gameObject(), palette::Rgb(0xF2B233, 0.12f));
    g.sprite = lobbyui::StarSprite();
    screen._bgGlowEffect = &g;
    auto& grid = lobbyui::Rect(root.transform(), "grid", {0.5f, 0.5f}, {1000.f, 560.f});
    // The ten slots stay empty: they are landing points whose positions Fly reads by index. Slot 7
    // is in column 2 of the second row, at x (2 - 2) * 190 = 0 and y -150.
    for (int i = 0; i < 10; ++i) {
        auto& slot =
            lobbyui::Rect(grid.transform(), "slot", {0.5f, 0.5f}, {150.f, 150.f},
                          {(i % kResultColumns - 2) * 190.f, i < kResultColumns ? 130.f : -150.f});
        (void)slot;
    }
    screen._gridGroup = &grid.transform();
    screen._cardContainer = &lobbyui::Fill(root.transform(), "cards").transform();
    screen._cardContainer2 = &lobbyui::Fill(root.transform(), "cards_rare").transform();
    auto& hint = lobbyui::Rect(root.transform(), "hint", {0.5f, 0.f}, {900.f, 60.f}, {0.f, 200.f});
    lobbyui::Label(hint.transform(), "Tap to continue", palette::kBodySize, false, palette::kMuted);
    auto& title =
        lobbyui::Rect(root.transform(), "title", {0.5f, 1.f}, {900.f, 100.f}, {0.f, -110.f});
    lobbyui::Label(title.transform(), "10 NEW CARDS", palette::kTitleSize, true, palette::kGold);
    return screen;
}

int SkillGachaResultScreen::cardCount() const {
    int n = 0;
    for (auto* c : {_cardContainer.Get(), _cardContainer2.Get()})
        if (c) n += static_cast<int>(c->childCount());
    return n;
}

// No cards counts as not shown. The test for empty is needed because all_of answers true for an
// empty list.
bool SkillGachaResultScreen::allShown() const {
    std::vector<UI_SkillCard*> cards;
    gameObject().GetComponentsInChildren<UI_SkillCard>(cards, true);
    return !cards.empty() &&
           std::all_of(cards.begin(), cards.end(), [](UI_SkillCard* c) { return c->shown(); });
}

// Returns right after the cards are built and their routines started; the flights and reveals play
// out over the following frames.
void SkillGachaResultScreen::ShowResult(const std::vector<SkillInfoPtr>& list) {
    gameObject().SetActive(true);
    if (engine::Transform* c = _cardContainer.Get())
        for (engine::Transform* child : std::vector<engine::Transform*>(c->children()))
            world().Destroy(child->gameObject());
    for (size_t i = 0; i < list.size(); ++i) {
        const SkillInfoPtr& info = list[i];
        // Cards of rarity 2 and 3 go into the second container and the others into the first;
        // cardCount adds up both.
        engine::Transform* parent = info->rarity > 1 ? _cardContainer2.Get() : _cardContainer.Get();
        if (!parent) continue;
        UI_SkillCard& card = UI_SkillCard::Create(*parent, {150.f, 150.f}, true);
        // Cards start 700 units below the centre and fly up to their slots from there.
        RectOf(card)->SetAnchoredPosition({0.f, -700.f});
        card.SetIcon(info->icon());
        card.SetSkillName(info->name);
        card.SetRarity(info->rarity);
        // A skill is new when its count is still 0, so this must run before the spin is booked
        // with GotSkill. If the same new skill is drawn twice in one spin, both cards are marked.
        card.SetIsNew(info->count == 0);
        // Has to follow the setters, since it needs the rarity and switches off the stars and
        // badge they have just turned on.
        card.HideCard();
        // The delays stagger the starts: card 0 leaves after 0.5 seconds and card 9 after 0.5 +
        // 0.27 = 0.77 seconds.
        StartRoutine(Fly(&card, static_cast<int>(i), 0.5f + 0.03f * static_cast<float>(i)));
    }
    StartRoutine(Glow());
}

// Three stages: a quick flight to the slot, a shake of about a second, then the reveal with a bob
// that goes on while the card exists. The card may be destroyed during a wait, so it is looked up
// again in each frame, and a null ends the routine.
engine::Routine SkillGachaResultScreen::Fly(engine::Handle<UI_SkillCard> handle, int slot,
                                            float delay) {
    co_await engine::WaitForSecondsRealtime(delay);
    engine::Transform* grid = _gridGroup.Get();
    engine::Transform* target = grid ? grid->GetChild(static_cast<size_t>(slot)) : nullptr;
    if (!target) co_return;
    const glm::vec2 to =
        target->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition();
    // The lambda refers to the routine's own copy of the handle, which is kept across the waits.
    auto rect = [&]() -> engine::RectTransform* {
        UI_SkillCard* c = handle.Get();
        return c ? RectOf(*c) : nullptr;
    };
    engine::random::Stream& rng = engine::random::Named(engine::random::kMenuStream);
    // t gains five per second, so the flight takes about 0.2 seconds. The loop ends after a step
    // in which t has passed 1, and the clamp in Approach makes that step land exactly on the slot.
    for (float t = 0.f; t < 1.01f;) {
        t += 5.f * engine::Time::deltaTime();
        engine::RectTransform* r = rect();
        if (!r) co_return;
        r->SetAnchoredPosition(Approach(r->anchoredPosition(), to, t));
        co_await engine::NextFrame();
    }
    for (float t = 0.f; t < 1.01f;) {
        t += engine::Time::deltaTime();
        engine::RectTransform* r = rect();
        if (!r) co_return;
        // The goal jumps by 0 to 30 units on both axes from frame to frame. The card covers just
        // 10 * deltaTime of the distance, a sixth at 60 frames a second, which softens the jumps
        // to a tremble.
        const glm::vec2 shake(rng.Range(0.f, 30.f), rng.Range(0.f, 30.f));
        r->SetAnchoredPosition(
            Approach(r->anchoredPosition(), to + shake, 10.f * engine::Time::deltaTime()));
        co_await engine::NextFrame();
    }
    if (UI_SkillCard* c = handle.Get()) c->Show();
    // A factor between 1 and 2 gives the cards bob periods from about 6.3 down to 3.1 seconds, so
    // they do not move in step.
    const float d = 1.f + rng.Range(0.f, 1.f);
    // Ends when the card is destroyed or when OnDisable stops the routines.
    for (;;) {
        engine::RectTransform* r = rect();
        if (!r) co_return;
        const glm::vec2 bob(to.x, to.y + 20.f * std::sin(engine::Time::unscaledTime() * d));
        r->SetAnchoredPosition(Approach(r->anchoredPosition(), bob, engine::Time::deltaTime()));
        co_await engine::NextFrame();
    }
}

// Lets the star grow from nothing to three times its size in about two seconds, then slows its
// turning. The turning itself happens in Update, which reads _glowRotSpd. Unscaled time drives the
// growth and the slowing.
engine::Routine SkillGachaResultScreen::Glow() {
    _glowRotSpd = 90.f;
    engine::UiImage* g = _bgGlowEffect.Get();
    if (!g) co_return;
    g->transform().SetLocalScale(glm::vec3(0.f));
    for (float t = 0.f; t < 1.01f;) {
        t += 0.5f * engine::Time::unscaledDeltaTime();
        // The image may have been destroyed during the wait, so the pointer is fetched again
        // before use.
        if (!(g = _bgGlowEffect.Get())) co_return;
        const glm::vec3 s = g->transform().localScale();
        g->transform().SetLocalScale(s + (glm::vec3(3.f) - s) * std::clamp(t, 0.f, 1.f));
        co_await engine::NextFrame();
    }
    for (;;) {
        // Closes a share of the gap to 5 per frame. At 60 frames a second that share is a
        // thirtieth, so 90 becomes about 87.2 after the first step.
        _glowRotSpd +=
            (5.f - _glowRotSpd) * std::clamp(2.f * engine::Time::unscaledDeltaTime(), 0.f, 1.f);
        co_await engine::NextFrame();
    }
}

void SkillGachaResultScreen::Update() {
    // Turning here and not in Glow lets both stages of that routine share it; they just change the
    // speed.
    if (engine::UiImage* g = _bgGlowEffect.Get())
        if (auto* r = RectOf(*g))
            r->SetRotation(r->rotation() - _glowRotSpd * engine::Time::deltaTime());
}

// The glow and the bobbing cards have no end of their own while their objects live, so they are
// stopped here.
void SkillGachaResultScreen::OnDisable() {
    StopAllRoutines();
}

// Summary --------------------------------------------------------------------------------

float UI_SkillUpBar::BarFill(int count) {
    // A multiple of ten shows a full bar, so reaching a level looks complete: 10 cards give 1 and
    // 13 give 0.3. The box's bar differs, showing 0.01 at a multiple of ten below level 10.
    const float f = static_cast<float>(count % 10) * 0.1f;
    return f == 0.f ? 1.f : f;
}

// The pivot is at the top edge, so y is the top of the row. Rows are 105 units high and List sets
// them 115 apart, which leaves a gap of 10.
UI_SkillUpBar& UI_SkillUpBar::Create(engine::Transform& parent, float y) {
    auto& root =
        lobbyui::Rect(parent, "skill_up_bar", {0.5f, 1.f}, {900.f, 105.f}, {0.f, y}, {0.5f, 1.f});
    lobbyui::Slab(root.gameObject(), palette::Rgb(0x323852), 24.f);
    auto& bar = root.gameObject().AddComponent<UI_SkillUpBar>();
    auto& spot =
        lobbyui::Rect(root.transform(), "card_spot", {0.f, 0.5f}, {88.f, 88.f}, {60.f, 0.f});
    bar._skillCard = &UI_SkillCard::Create(spot.transform(), {88.f, 88.f}, false);
    // The pivot lies at the left middle, so pos is where the text begins, whatever the width of
    // its field.
    auto text = [&](const char* name, glm::vec2 size, glm::vec2 pos, float fs, bool bold,
                    glm::vec4 c,
                    engine::TextAnchor a = engine::TextAnchor::MiddleLeft) -> engine::UiText& {
        auto& r = lobbyui::Rect(root.transform(), name, {0.f, 0.5f}, size, pos, {0.f, 0.5f});
        return lobbyui::Label(r.transform(), "", fs, bold, c, a);
    };
    bar._txtName = &text("txt_name", {300.f, 44.f}, {120.f, 22.f}, palette::kSmallSize + 4.f, true,
                         palette::kPaper);
    auto& lvParent = lobbyui::Rect(root.transform(), "lv", {0.f, 0.5f}, {300.f, 40.f},
                                   {120.f, -24.f}, {0.f, 0.5f});
    auto& lvText = lobbyui::Fill(lvParent.transform(), "txt_lv");
    bar._txtLv = &lobbyui::Label(lvText.transform(), "", palette::kSmallSize, true, palette::kMuted,
                                 engine::TextAnchor::MiddleLeft);
    bar._lvParent = &lvParent.gameObject();
    // MAX takes the same place as the level text. SetSkill and Animate switch one off and the
    // other on, so the two do not overlap.
    auto& maxRect = lobbyui::Rect(root.transform(), "lb_max", {0.f, 0.5f}, {120.f, 40.f},
                                  {120.f, -24.f}, {0.f, 0.5f});
    lobbyui::Label(maxRect.transform(), "MAX", palette::kSmallSize, true, palette::kGold,
                   engine::TextAnchor::MiddleLeft);
    bar._lbMax = &maxRect.gameObject();
    maxRect.gameObject().SetActive(false);
    auto& track = lobbyui::Rect(root.transform(), "track", {0.f, 0.5f}, {220.f, 18.f},
                                {250.f, -24.f}, {0.f, 0.5f});
    lobbyui::Slab(track.gameObject(), palette::kInk, 9.f);
    auto& fill = lobbyui::Fill(track.transform(), "lv_bar");
    auto& img = lobbyui::Slab(fill.gameObject(), palette::kPositive, 9.f);
    img.type = engine::UiImage::Type::Filled;
    bar._lvBar = &img;
    bar._txtPow =
        &text("txt_pow", {160.f, 44.f}, {500.f, 0.f}, palette::kBodySize, true, palette::kGold);
    bar._txtLvUpDesc = &text("txt_lvup_desc", {230.f, 90.f}, {660.f, 0.f}, palette::kSmallSize,
                             true, palette::kPositive);
    return bar;
}

void UI_SkillUpBar::OnEnable() {
    StartRoutine(Appear());
}

// Stretches the row from half to full width in about an eighth of a second; the height is left
// alone.
engine::Routine UI_SkillUpBar::Appear() {
    transform().SetLocalScale({0.5f, 1.f, 1.f});
    for (float t = 0.f; t < 1.f;) {
        t += 8.f * engine::Time::deltaTime();
        const glm::vec3 s = transform().localScale();
        transform().SetLocalScale({s.x + (1.f - s.x) * std::clamp(t, 0.f, 1.f), 1.f, 1.f});
        co_await engine::NextFrame();
    }
    transform().SetLocalScale(glm::vec3(1.f));
}

// Shows the skill as it was before the spin and leaves it to Animate to move it to the present
// state. A skill that was at level 10 already has nothing to count up, so it shows MAX and its
// power at once and starts no routine.
void UI_SkillUpBar::SetSkill(const SkillInfo::LastUpdatedInfo& info) {
    if (UI_SkillCard* c = _skillCard.Get()) {
        c->SetIcon(info.icon());
        // Without a skill behind the entry the card is shown as rarity 1.
        c->SetRarity(info.skillInfo ? info.skillInfo->rarity : 1);
    }
    if (engine::UiText* t = _txtName.Get()) t->text = info.name();
    // Stays hidden until Animate finds that the level has risen.
    if (engine::UiText* t = _txtLvUpDesc.Get()) t->gameObject().SetActive(false);
    if (info.lv_before >= 10) {
        if (engine::UiImage* b = _lvBar.Get()) b->fillAmount = 1.f;
        if (engine::GameObject* p = _lvParent.Get()) p->SetActive(false);
        if (engine::GameObject* m = _lbMax.Get()) m->SetActive(true);
        if (engine::UiText* t = _txtPow.Get()) t->text = "POW " + std::to_string(info.pow());
        return;
    }
    if (engine::UiText* t = _txtLv.Get()) t->text = "LV " + std::to_string(info.lv_before);
    if (engine::UiText* t = _txtPow.Get()) t->text = "POW " + std::to_string(info.pow_before());
    if (engine::UiImage* b = _lvBar.Get()) b->fillAmount = BarFill(info.count_before);
    StartRoutine(Animate(info));
}

// Takes the info by value, because the routine goes on after SetSkill and its reference argument
// are gone.
engine::Routine UI_SkillUpBar::Animate(SkillInfo::LastUpdatedInfo info) {
    co_await engine::WaitForSeconds(0.2f);
    const int lv = info.lv();
    const float target = static_cast<float>(lv >= 10 ? 89 : info.count);
    for (float t = 0.f; t < 1.1f;) {
        t += 3.f * engine::Time::deltaTime();
        const float c = static_cast<float>(info.count_before) +
                        (target - static_cast<float>(info.count_before)) * std::clamp(t, 0.f, 1.f);
        // The cast drops the fraction, so the bar moves in whole cards and wraps at ten. From 8 to
        // 12 cards it passes 0.8, 0.9, 1, 0.1 and 0.2.
        if (engine::UiImage* b = _lvBar.Get()) b->fillAmount = BarFill(static_cast<int>(c));
        co_await engine::NextFrame();
    }
    // The label changes after the bar has finished, so the player sees the cards being added first
    // and the level afterwards.
    if (lv >= 10) {
        if (engine::GameObject* p = _lvParent.Get()) p->SetActive(false);
        if (engine::GameObject* m = _lbMax.Get()) m->SetActive(true);
    } else if (engine::UiText* t = _txtLv.Get()) {
        t->text = "LV " + std::to_string(lv);
    }
    if (engine::UiText* t = _txtPow.Get()) t->text = "POW " + std::to_string(info.pow());
    // Cards gained within the same level leave the description hidden, as SetSkill left it.
    if (lv > info.lv_before) {
        if (engine::UiText* t = _txtLvUpDesc.Get()) {
            t->text = "Pow +" + std::to_string(info.pow() - info.pow_before()) + "\nCooldown -5%";
            t->gameObject().SetActive(true);
        }
    }
}

UI_SkillUpSummaryScreen& UI_SkillUpSummaryScreen::Create(engine::World& world, int sortingOrder) {
    engine::Canvas& canvas = lobbyui::MakeCanvas(world, "UI_SkillUpSummaryScreen", sortingOrder);
    engine::GameObject& root = canvas.gameObject();
    // Switched off before the component is added, so that OnEnable, which builds the list, waits
    // until LobbySkill opens the screen.
    root.SetActive(false);
    auto& back = lobbyui::Fill(root.transform(), "bg");
    lobbyui::Slab(back.gameObject(), palette::Rgb(0x0E1118, 0.94f)).raycastTarget = true;
    auto& screen = root.AddComponent<UI_SkillUpSummaryScreen>();
    auto& title =
        lobbyui::Rect(root.transform(), "title", {0.5f, 1.f}, {900.f, 100.f}, {0.f, -90.f});
    lobbyui::Label(title.transform(), "SKILLS UP", palette::kTitleSize, true, palette::kGold);
    auto& view = lobbyui::Rect(root.transform(), "view", {0.5f, 0.5f}, {940.f, 640.f}, {0.f, 20.f});
    // The list grows taller than the view when many skills were drawn; the mask cuts off the rows
    // that List pushes out of it.
    view.gameObject().AddComponent<engine::RectMask2D>();
    auto& grid = lobbyui::Rect(view.transform(), "grid", {0.5f, 0.5f}, {920.f, 0.f}, {0.f, 0.f},
                               {0.5f, 0.5f});
    // This grid stays hidden and without rows. OnEnable uses it to find the parent under which it
    // makes the grid that is shown.
    grid.gameObject().SetActive(false);
    screen._grid = &grid.transform();
    auto& hint = lobbyui::Rect(root.transform(), "hint", {0.5f, 0.f}, {900.f, 60.f}, {0.f, 200.f});
    lobbyui::Label(hint.transform(), "Tap to close", palette::kBodySize, false, palette::kMuted);
    return screen;
}

int UI_SkillUpSummaryScreen::rows() const {
    // Counts the rows of the grid being shown. While List is still running, the number is still
    // growing.
    const engine::Transform* g = _lastGrid.Get();
    return g ? static_cast<int>(g->childCount()) : 0;
}

// Opening the screen starts it afresh: the former list is stopped and its grid destroyed, and a
// new empty grid is filled by List. That is how one screen can serve one spin after another.
void UI_SkillUpSummaryScreen::OnEnable() {
    StopAllRoutines();
    engine::Transform* grid = _grid.Get();
    if (!grid) return;
    grid->gameObject().SetActive(false);
    if (engine::Transform* last = _lastGrid.Get()) world().Destroy(last->gameObject());
    // The grid starts half a row up, at 57.5. Its first row hangs down from there, so it stands
    // around the middle of the view.
    auto& copy = lobbyui::Rect(*grid->parent(), "grid_shown", {0.5f, 0.5f}, {920.f, 0.f},
                               {0.f, kRowHeight * 0.5f}, {0.5f, 0.5f});
    _lastGrid = &copy.transform();
    // Update measures from this moment to ignore early taps.
    _time = engine::Time::unscaledTime();
    StartRoutine(List());
}

engine::Routine UI_SkillUpSummaryScreen::List() {
    // A copy is taken because the routine runs over many frames, in which the manager's own list
    // might change.
    const auto list = SkillManager::last_GotSkill_list();
    for (size_t i = 0; i < list.size(); ++i) {
        engine::Transform* grid = _lastGrid.Get();
        if (!grid) co_return;
        UI_SkillUpBar::Create(*grid, -kRowHeight * static_cast<float>(i)).SetSkill(list[i]);
        // The first row is in the middle already, so nothing has to move for it.
        if (i == 0) continue;
        auto* r = grid->gameObject().GetComponent<engine::RectTransform>();
        // Up to the sixth row the grid rises by half a row at a time, which keeps the list
        // centred. After that it rises by a full row, so the newest row stays put: row 5 has its
        // top at 345 - 575 = -230 and row 6 at 460 - 690 = -230.
        const glm::vec2 target =
            r->anchoredPosition() + glm::vec2(0.f, kRowHeight * (i < 6 ? 0.5f : 1.f));
        // The next row is added when this move is over, after about a sixteenth of a second. The
        // last step reaches the target exactly, so the rows that follow build on a correct
        // position.
        for (float t = 0.f; t < 1.f;) {
            t += 16.f * engine::Time::deltaTime();
            r->SetAnchoredPosition(Approach(r->anchoredPosition(), target, t));
            co_await engine::NextFrame();
        }
    }
}

void UI_SkillUpSummaryScreen::Update() {
    const engine::Input* in = engine::Input::Current();
    // WaitResult acts on the press, so the release of that same tap can arrive when this screen is
    // already open. The wait of one second keeps it from closing the summary. The event raised
    // afterwards lets LobbySkill accept spins again.
    if (in && in->GetPointerUp() && engine::Time::unscaledTime() - _time > 1.f) {
        gameObject().SetActive(false);
        onClose.Raise();
    }
}

// Tutorial -------------------------------------------------------------------------------

void SkillGachaTutorial::OnEnable() {
    // While the tutorial is open it counts as not passed; PassTutorial records it after the spin.
    SkillManager::SetTutorialPassed(false);
}

void SkillGachaTutorial::OnSpin() {
    // A price of 0 sends the gift down the same path as a paid spin, so the result and summary
    // screens follow as usual.
    if (LobbySkill* p = panel.Get()) p->OnSpin(0);
    PassTutorial();
}

void SkillGachaTutorial::PassTutorial() {
    SkillManager::SetTutorialPassed(true);
    gameObject().SetActive(false);
}

// Panel ----------------------------------------------------------------------------------

LobbySkill& LobbySkill::Create(engine::World& world) {
    engine::Canvas& canvas = lobbyui::MakeCanvas(world, "LobbySkill", lobbyui::kScreenOrder);
    engine::GameObject& root = canvas.gameObject();
    // Switched off before LobbySkill is added, so OnEnable does not run while the boxes' grid, the
    // slots and the texts are still missing.
    root.SetActive(false);
    auto& bg = lobbyui::Fill(root.transform(), "bg");
    lobbyui::Slab(bg.gameObject(), palette::kNight).raycastTarget = true;
    auto& panel = root.AddComponent<LobbySkill>();
    engine::Handle<LobbySkill> self(&panel);
    // Connects a button to a panel method through a handle, so a press after the panel is
    // destroyed does nothing.
    auto bind = [self](engine::UiButton* b, auto fn) {
        b->onClick.Subscribe([self, fn] {
            if (LobbySkill* p = self.Get()) fn(*p);
        });
    };
    // The content: a 1040-wide column, centred on a tall screen.
    auto& content = lobbyui::Rect(root.transform(), "content", {0.5f, 1.f}, {1040.f, 1080.f},
                                  {0.f, 0.f}, {0.5f, 1.f});
    auto& place = content.gameObject().AddComponent<lobbyui::AspectPlacement>();
    // A tall screen has room for three rows of boxes: the column grows to 1500.
    place.wide = {{0.5f, 1.f}, {0.5f, 1.f}, {0.f, 0.f}, {1040.f, 1080.f}};
    place.tall = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {1040.f, 1500.f}};
    auto& title =
        lobbyui::Rect(content.transform(), "title", {0.5f, 1.f}, {500.f, 100.f}, {0.f, -62.f});
    lobbyui::Label(title.transform(), "SKILLS", palette::kTitleSize, true, palette::kPaper);
    lobbyui::Button back =
        lobbyui::MakeButton(content.transform(), "btn_back", "BACK", palette::kCloseButton,
                            {0.f, 1.f}, {200.f, 100.f}, {110.f, -62.f}, 40.f);
    bind(back.button, [](LobbySkill& p) { p.OnPressBack(); });
    panel._btnBack = back.object;
    UI_CoinPanel::Create(content.transform(), {1.f, 1.f}, {-10.f, -62.f});

    // Slots and the description.
    for (int slot = 1; slot <= 2; ++slot) {
        auto& r = lobbyui::Rect(content.transform(), "slot_" + std::to_string(slot), {0.f, 1.f},
                                {160.f, 160.f}, {100.f + (slot - 1) * 190.f, -230.f});
        auto& base = lobbyui::Slab(r.gameObject(), palette::kAccent, 30.f);
        base.raycastTarget = true;
        auto& icon = lobbyui::Fill(r.transform(), "icon", 12.f);
        // Slots are numbered from 1 but stored from index 0, hence the slot - 1 elsewhere. The
        // icon is what is kept; SelectSkillSlot reaches the slot itself as the icon's parent, so
        // the icon must stay its direct child.
        panel._slots.emplace_back(&lobbyui::Slab(icon.gameObject(), glm::vec4(1.f)));
        auto& label =
            lobbyui::Rect(r.transform(), "label", {0.5f, 0.f}, {170.f, 40.f}, {0.f, -26.f});
        lobbyui::Label(label.transform(), "SLOT " + std::to_string(slot), palette::kSmallSize, true,
                       palette::kPaper);
        auto& b = r.gameObject().AddComponent<engine::UiButton>();
        b.targetGraphic = &base;
        bind(&b, [slot](LobbySkill& p) { p.SelectSkillSlot(slot); });
    }
    auto& desc =
        lobbyui::Rect(content.transform(), "desc", {1.f, 1.f}, {600.f, 180.f}, {-320.f, -250.f});
    lobbyui::Slab(desc.gameObject(), palette::Rgb(0x323852), 24.f);
    auto& descText = lobbyui::Fill(desc.transform(), "txt", 18.f);
    panel._skillDescText = &lobbyui::Label(descText.transform(), "", palette::kBodySize + 4.f, true,
                                           palette::kPaper, engine::TextAnchor::UpperLeft);

    // The grid of boxes.
    auto& grid = lobbyui::Rect(content.transform(), "skill_grid", {0.5f, 1.f}, {1040.f, 400.f},
                               {0.f, -550.f});
    // The layout measures from the centre of the grid, so the 400 units of height given above do
    // not limit the number of rows.
    grid.gameObject().AddComponent<SkillGridLayout>();
    auto& gridPlace = grid.gameObject().AddComponent<lobbyui::AspectPlacement>();
    // With two rows on a wide screen and three on a tall one, the top row is centred at the same
    // height: -550 + 100 and -650 + 200 are both -450.
    gridPlace.wide = {{0.5f, 1.f}, {0.5f, 0.5f}, {0.f, -550.f}};
    gridPlace.tall = {{0.5f, 1.f}, {0.5f, 0.5f}, {0.f, -650.f}};
    panel._skillGrid = &grid.transform();

    // Gacha: level and bar, free spin, paid spin.
    auto& gacha =
        lobbyui::Rect(content.transform(), "gacha", {0.5f, 0.f}, {1040.f, 190.f}, {0.f, 215.f});
    lobbyui::Slab(gacha.gameObject(), palette::Rgb(0x323852), 28.f);
    auto& lvText = lobbyui::Rect(gacha.transform(), "gacha_lv", {0.f, 0.5f}, {380.f, 56.f},
                                 {30.f, 30.f}, {0.f, 0.5f});
    panel._gachaLvText = &lobbyui::Label(lvText.transform(), "", palette::kBodySize + 4.f, true,
                                         palette::kGold, engine::TextAnchor::MiddleLeft);
    auto& track = lobbyui::Rect(gacha.transform(), "gacha_track", {0.f, 0.5f}, {360.f, 24.f},
                                {30.f, -30.f}, {0.f, 0.5f});
    lobbyui::Slab(track.gameObject(), palette::kInk, 12.f);
    auto& fill = lobbyui::Fill(track.transform(), "gacha_bar");
    auto& bar = lobbyui::Slab(fill.gameObject(), palette::kGold, 12.f);
    bar.type = engine::UiImage::Type::Filled;
    panel._gachaLvBar = &bar;
    lobbyui::Button free = lobbyui::MakeButton(gacha.transform(), "btn_free_spin", "FREE SPIN",
                                               palette::kConfirmButton, {1.f, 0.5f}, {260.f, 140.f},
                                               {-465.f, 0.f}, 34.f);
    // The label moves to the top of the button to make room for the count beneath it. The paid
    // button does the same for its price.
    free.label->alignment = engine::TextAnchor::UpperCenter;
    free.label->gameObject().GetComponent<engine::RectTransform>()->SetOffsetMax({0.f, -18.f});
    auto& count =
        lobbyui::Rect(free.face->transform(), "txt_count", {0.5f, 0.f}, {240.f, 44.f}, {0.f, 34.f});
    panel._txtFreeCount =
        &lobbyui::Label(count.transform(), "", palette::kSmallSize, true, palette::kPaper);
    bind(free.button, [](LobbySkill& p) { p.OnFreeSpin(); });
    panel._btnFreeSpin = free.button;
    lobbyui::Button spin =
        lobbyui::MakeButton(gacha.transform(), "btn_spin", "SPIN x10", palette::kRewardButton,
                            {1.f, 0.5f}, {290.f, 140.f}, {-170.f, 0.f}, 34.f);
    spin.label->alignment = engine::TextAnchor::UpperCenter;
    spin.label->gameObject().GetComponent<engine::RectTransform>()->SetOffsetMax({0.f, -18.f});
    auto& price =
        lobbyui::Rect(spin.face->transform(), "price", {0.5f, 0.f}, {240.f, 48.f}, {0.f, 34.f});
    auto& coin = lobbyui::Rect(price.transform(), "coin", {0.f, 0.5f}, {44.f, 44.f}, {60.f, 0.f});
    lobbyui::Slab(coin.gameObject(), glm::vec4(1.f)).sprite = lobbyui::CoinSprite();
    auto& priceText = lobbyui::Rect(price.transform(), "txt", {0.f, 0.5f}, {140.f, 48.f},
                                    {90.f, 0.f}, {0.f, 0.5f});
    // The label and the handler below use the same constant, so the price shown is the price
    // asked.
    lobbyui::Label(priceText.transform(), lobbyui::GroupDigits(kSpinPrice), palette::kBodySize,
                   true, palette::kInk, engine::TextAnchor::MiddleLeft);
    bind(spin.button, [](LobbySkill& p) { p.OnSpin(kSpinPrice); });
    panel._btnSpin = spin.button;
    auto& msg =
        lobbyui::Rect(gacha.transform(), "txt_message", {1.f, 1.f}, {560.f, 40.f}, {-320.f, 26.f});
    panel._txtMessage =
        &lobbyui::Label(msg.transform(), "", palette::kSmallSize, true, palette::kDanger);

    // First visit: one free spin, pointed at.
    auto& tut = lobbyui::Fill(root.transform(), "tutorial");
    // As a raycast target the scrim keeps presses from the panel behind the tutorial.
    lobbyui::Slab(tut.gameObject(), palette::kScrim).raycastTarget = true;
    auto& tutorial = tut.gameObject().AddComponent<SkillGachaTutorial>();
    tutorial.panel = &panel;
    auto& card = lobbyui::Panel(tut.transform(), "card", {760.f, 420.f}, palette::kDarkPanel);
    auto& words =
        lobbyui::Rect(card.transform(), "txt", {0.5f, 1.f}, {680.f, 200.f}, {0.f, -120.f});
    lobbyui::Label(words.transform(), "Skills grow with cards.\nYour first spin is on us!",
                   palette::kBodySize + 4.f, true, palette::kPaper);
    lobbyui::Button tspin =
        lobbyui::MakeButton(card.transform(), "btn_tutorial_spin", "FREE SPIN",
                            palette::kRewardButton, {0.5f, 0.f}, {420.f, 130.f}, {0.f, 100.f});
    engine::Handle<SkillGachaTutorial> th(&tutorial);
    tspin.button->onClick.Subscribe([th] {
        if (SkillGachaTutorial* t = th.Get()) t->OnSpin();
    });
    tut.gameObject().SetActive(false);
    panel._tutorial = &tut.gameObject();

    // One step above the result screen, which uses kPopupOrder. It is built once and opened again
    // for later spins, whereas the result screen is made anew.
    panel._skillUpSummary = &UI_SkillUpSummaryScreen::Create(world, lobbyui::kPopupOrder + 1);
    return panel;
}

void LobbySkill::Start() {
    // The tutorial comes up until SkillManager has recorded it as passed.
    if (!SkillManager::tutorialPassed())
        if (engine::GameObject* t = _tutorial.Get()) t->SetActive(true);
}

// Brings the panel up to date whenever it opens. The boxes come before the slot, because selecting
// slot 1 equips the box of its skill and needs that box to exist.
void LobbySkill::OnEnable() {
    engine::log::Info("Skill Setup");
    UpdateSkillInfos();
    UpdateGachaLv();
    // SelectSkillSlot returns early for the slot that is already active. Without this reset a
    // return to the screen with slot 1 active would skip its tint, its scale and its equipped box.
    _activeSlot = -1;
    SelectSkillSlot(1);
    // FreeSpinButton reads the number of spins left, so that number is refreshed first.
    DailyRewardManager::UpdateSkillFreeSpinRemain();
    if (freeSpin_) StopRoutine(freeSpin_);
    freeSpin_ = StartRoutine(FreeSpinButton());
}

void LobbySkill::OnDisable() {
    // Zero stands for no routine. The ids are dropped so that a later StopRoutine does not get one
    // from an earlier visit.
    slotAnim_ = freeSpin_ = say_ = 0;
}

void LobbySkill::OnPressBack() {
    // Leaving during a spin would stop WaitResult, which removes the result screen and opens the
    // summary. The lock would then stay set, because the summary's close event is what clears it.
    if (spinning_) return;
    gameObject().SetActive(false);
    StopAllRoutines();
    SkillManager::Save();
}

// Searches by skill id and not by position. Null means that no box carries the id, as for a slot
// that holds no known skill, and the caller must test for it.
UI_SkillBox* LobbySkill::box(int id) const {
    for (const auto& h : _boxList)
        if (UI_SkillBox* b = h.Get(); b && b->_info && b->_info->id == id) return b;
    return nullptr;
}

void LobbySkill::UpdateSkillInfos() {
    engine::log::Info("UpdateSkillBoxs");
    engine::Transform* grid = _skillGrid.Get();
    if (!grid) return;
    // As many children as skills means the boxes are left from an earlier visit. Refreshing them
    // keeps the old counts they compare with, which NEW and LV UP depend on.
    if (static_cast<int>(grid->childCount()) == SkillManager::totalSkills()) {
        UpdateAllSkillBoxInfo();
        return;
    }
    CreateSkillBoxs();
    const auto& skills = SkillManager::skillList();
    // Box and skill are matched by index: the box at place i is given the skill at place i.
    for (size_t i = 0; i < skills.size(); ++i) {
        UI_SkillBox* b = _boxList[i].Get();
        if (!b) continue;
        b->SetCardInfo(skills[i]);
        if (skills[i]->id == PlayerInfo::GetSlotSkillID(1)) {
            // Passing false keeps the events quiet. OnEquipped would otherwise write this skill
            // into whatever slot is active, though it was just read from the stored choice.
            b->Select(false);
            b->Equip(false);
            UpdateSkillDesc(skills[i]->name, skills[i]->desc);
            SetSkillSlotIcon(1, skills[i]->icon());
        }
        // Slot 2 gets its icon alone, since the screen opens with slot 1 active and the box and
        // description follow that one.
        if (skills[i]->id == PlayerInfo::GetSlotSkillID(2)) SetSkillSlotIcon(2, skills[i]->icon());
    }
}

void LobbySkill::CreateSkillBoxs() {
    engine::log::Info("CreateSkillBoxs");
    engine::Transform* grid = _skillGrid.Get();
    for (int k = 0; k < SkillManager::totalSkills(); ++k) {
        UI_SkillBox& b = UI_SkillBox::Create(*grid, "skill_" + std::to_string(k));
        b.onSelected.Subscribe([this](SkillInfoPtr info) { OnSelected(info); }, this);
        b.onEquipped.Subscribe([this](SkillInfoPtr info) { OnEquipped(info); }, this);
        _boxList.emplace_back(&b);
    }
}

// Boxes without new cards are passed over for a reason: UpdateInfo on an unchanged box would clear
// the NEW and LV UP badges it still shows.
void LobbySkill::UpdateAllSkillBoxInfo() {
    engine::log::Info("UpdateAllSkillBoxData");
    for (auto& h : _boxList)
        if (UI_SkillBox* b = h.Get(); b && b->isInfoUpdated()) b->UpdateInfo();
}

// The name is yellow at full size. The second pair of tags takes over from there, so the
// description follows in white at 70 percent.
void LobbySkill::UpdateSkillDesc(const std::string& skillName, const std::string& skillDesc) {
    if (engine::UiText* t = _skillDescText.Get())
        t->text = "<size=100%><color=\"yellow\">" + skillName + "\n<size=70%><color=\"white\">" +
                  skillDesc;
}

// Slots count from 1; a number outside the list is ignored.
void LobbySkill::SetSkillSlotIcon(int slot, const engine::ImagePtr& icon) {
    if (slot < 1 || slot > static_cast<int>(_slots.size())) return;
    if (engine::UiImage* i = _slots[static_cast<size_t>(slot - 1)].Get()) i->sprite = icon;
}

// The active slot is the one that takes the next skill the player equips. It grows and gets the
// accent colour, the other one shrinks to 0.85 and turns grey, and the grid then marks the skill
// the slot holds.
void LobbySkill::SelectSkillSlot(int i) {
    if (i == _activeSlot || i < 1 || i > static_cast<int>(_slots.size())) return;
    // A pop still running would pull the former slot back to full size, against the 0.85 set for
    // it below, so it is stopped first.
    if (slotAnim_) StopRoutine(slotAnim_);
    _activeSlot = i;
    for (int s = 1; s <= static_cast<int>(_slots.size()); ++s) {
        engine::UiImage* icon = _slots[static_cast<size_t>(s - 1)].Get();
        if (!icon) continue;
        engine::Transform* slotObj = icon->transform().parent();
        if (s == i) {
            icon->color = glm::vec4(1.f);
            slotObj->gameObject().GetComponent<engine::UiImage>()->color = palette::kAccent;
            slotAnim_ = StartRoutine(SlotPop(slotObj));
        } else {
            slotObj->SetLocalScale(glm::vec3(0.85f));
            icon->color = {0.5f, 0.5f, 0.5f, 1.f};
            slotObj->gameObject().GetComponent<engine::UiImage>()->color = palette::kMuted;
        }
    }
    // Comes last because it reads the _activeSlot set above.
    UpdateEquipSkillBoxToActivSlot();
}

// Brings the slot from its present size, 0.85 if it was inactive, to full size in about a tenth of
// a second.
engine::Routine LobbySkill::SlotPop(engine::Handle<engine::Transform> icon) {
    for (float t = 0.f; t < 1.f;) {
        t += 10.f * engine::Time::deltaTime();
        engine::Transform* tr = icon.Get();
        if (!tr) co_return;
        const glm::vec3 s = tr->localScale();
        tr->SetLocalScale(s + (glm::vec3(1.f) - s) * std::clamp(t, 0.f, 1.f));
        co_await engine::NextFrame();
    }
}

void LobbySkill::UpdateEquipSkillBoxToActivSlot() {
    const int id = PlayerInfo::GetSlotSkillID(_activeSlot);
    for (auto& h : _boxList)
        if (UI_SkillBox* b = h.Get()) b->SetInteractable(true);
    if (UI_SkillBox* b = box(id)) {
        // No event is wanted here: the skill is in this slot already, and OnEquipped would store
        // it a second time.
        b->Equip(false);
        UpdateSkillDesc(b->_info->name, b->_info->desc);
    }
}

void LobbySkill::OnSelected(const SkillInfoPtr& info) {
    if (info) UpdateSkillDesc(info->name, info->desc);
}

// Reached when the player clicks an unlocked box. Boxes equipped by the panel itself pass notify
// as false and do not come here.
void LobbySkill::OnEquipped(const SkillInfoPtr& info) {
    if (!info) return;
    engine::log::Info("OnEquipped set skill " + info->name + " lv " + std::to_string(info->lv()));
    SetSkillToActiveSlot(info);
}

// Stores the skill's id with PlayerInfo and shows its icon, so the slot on screen agrees with the
// stored choice.
void LobbySkill::SetSkillToActiveSlot(const SkillInfoPtr& info) {
    PlayerInfo::SetSlotSkillID(_activeSlot, info->id);
    SetSkillSlotIcon(_activeSlot, info->icon());
}

// Spins ----------------------------------------------------------------------------------

void LobbySkill::OnSpin(int cost) {
    if (spinning_) return;  // one spin at a time
    // The draw depends on the payment: if UseCoins answers false, no cards are drawn and a message
    // appears.
    if (CoinManager::UseCoins(cost)) {
        Gacha();
        return;
    }
    // The earlier message would clear the text while the new one is still to be read, so its
    // routine is stopped.
    if (say_) StopRoutine(say_);
    say_ = StartRoutine(Say("Not enough coins for a spin"));
}

// Shakes the paid button for 0.4 seconds and leaves the text up for two seconds more. The text is
// taken by value because the routine outlives the call that started it.
engine::Routine LobbySkill::Say(std::string text) {
    if (engine::UiText* m = _txtMessage.Get()) m->text = text;
    engine::UiButton* spin = _btnSpin.Get();
    engine::Transform* t = spin ? &spin->transform() : nullptr;
    const glm::vec3 home = t ? t->localPosition() : glm::vec3(0.f);
    for (float s = 0.f; s < 0.4f; s += engine::Time::unscaledDeltaTime()) {
        // The swing is 10 units to either side, between nine and ten times a second.
        if (t) t->SetLocalPosition(home + glm::vec3(std::sin(s * 60.f) * 10.f, 0.f, 0.f));
        co_await engine::NextFrame();
    }
    // The last swing leaves the button off its place, so it is put back to where it started.
    if (t) t->SetLocalPosition(home);
    co_await engine::WaitForSecondsRealtime(2.f);
    if (engine::UiText* m = _txtMessage.Get()) m->text.clear();
    say_ = 0;
}

// The order matters. The result screen is filled first, because it takes a count of 0 as the mark
// of a new skill and GotSkill raises the count. The list of last skills is cleared before booking,
// so that the summary holds this spin alone. Saving comes after the counts and the gacha level are
// settled. All this happens before the animation plays, so the cards are already booked while it
// runs.
void LobbySkill::Gacha() {
    const std::vector<SkillInfoPtr> list = SkillManager::Gacha10Skills();
    ShowGachaResult(list);
    SkillManager::ClearLastGotSkillList();
    for (const SkillInfoPtr& s : list) SkillManager::GotSkill(s->id, 1);
    SkillManager::LogGotSkillInfo();
    SkillManager::UpdateGachaLevel();
    SkillManager::Save();
    UpdateGachaLv();
}

void LobbySkill::UpdateGachaLv() {
    // With 30 draws made and 50 needed the bar stands at 0.6. The lower bound of 1 prevents a
    // division by zero.
    if (engine::UiImage* b = _gachaLvBar.Get())
        b->fillAmount = static_cast<float>(SkillManager::gachaCount()) /
                        static_cast<float>(std::max(SkillManager::gachaNextLevelUp(), 1));
    if (engine::UiText* t = _gachaLvText.Get())
        t->text = "GACHA LV " + std::to_string(SkillManager::gachaLv());
}

void LobbySkill::ShowGachaResult(const std::vector<SkillInfoPtr>& list) {
    // From here on further spins and the back button are refused, until the summary is closed.
    spinning_ = true;
    SkillGachaResultScreen& screen = SkillGachaResultScreen::Create(world());
    screen.ShowResult(list);
    _resultScreen = &screen;
    StartRoutine(WaitResult());
}

// Ignores presses for the first second, so that a hasty tap does not skip the cards. After a later
// press it destroys the result screen, opens the summary and refreshes the boxes.
engine::Routine LobbySkill::WaitResult() {
    co_await engine::WaitForSeconds(1.f);
    const engine::Input* in = engine::Input::Current();
    // A missing input object counts as no press; it is asked for again in the next frame.
    while (!(in && in->GetPointerDown())) {
        co_await engine::NextFrame();
        in = engine::Input::Current();
    }
    co_await engine::WaitForSeconds(0.2f);
    if (SkillGachaResultScreen* r = _resultScreen.Get()) world().Destroy(r->gameObject());
    _resultScreen.Reset();
    UI_SkillUpSummaryScreen* summary = _skillUpSummary.Get();
    if (summary) {
        // The same summary serves later spins, so the former subscriber is removed first;
        // otherwise one more would pile up per spin.
        summary->onClose.Clear();
        engine::Handle<LobbySkill> self(this);
        summary->onClose.Subscribe([self] {
            if (LobbySkill* p = self.Get()) p->spinning_ = false;
        });
        summary->gameObject().SetActive(true);
    } else {
        // Without a summary there is no close event to release the lock, so it is released here.
        spinning_ = false;
    }
    // The counts went up in Gacha, but the boxes learn of it now, so NEW and LV UP are in place
    // when the player closes the summary.
    UpdateAllSkillBoxInfo();
}

void LobbySkill::OnFreeSpin() {
    if (spinning_ || !RewardedAds::Ready()) return;
    // The callbacks come when the video has ended or failed, by which time the panel may be gone,
    // so they go through a handle.
    engine::Handle<LobbySkill> self(this);
    vantro::adz::Adz* adz = vantro::adz::Adz::Instance();
    const bool asked =
        adz && adz->ShowRewaredAd(
                   [self] {
                       LobbySkill* p = self.Get();
                       if (!p) return;
                       p->Gacha();
                       DailyRewardManager::UseSkillFreeSpin();
                       // The button routine starts over after the spin is used up: it shows the
                       // new number and keeps the button off until another video is available.
                       if (p->freeSpin_) p->StopRoutine(p->freeSpin_);
                       p->freeSpin_ = p->StartRoutine(p->FreeSpinButton());
                       vantro::analytics::AnalyticsEventManager::UseSkillFreeSpin();
                   },
                   [self] {
                       if (LobbySkill* p = self.Get())
                           p->StartRoutine(p->Say("The video could not play; try again later"));
                   });
    // The answer is also false when there is no ad object at all, so the player gets a message in
    // that case too.
    if (!asked) StartRoutine(Say("No video ready yet"));
}

// Keeps the free spin button off until a video is available, asking once a second. When ads are
// not ready or no spins are left it ends at once and the button stays off.
engine::Routine LobbySkill::FreeSpinButton() {
    engine::UiButton* b = _btnFreeSpin.Get();
    if (b) b->interactable = false;
    if (engine::UiText* t = _txtFreeCount.Get())
        t->text = "(" + std::to_string(DailyRewardManager::skillFreeSpinRemain) + "/5)";
    if (!RewardedAds::Ready() || DailyRewardManager::skillFreeSpinRemain <= 0) co_return;
    while (!RewardedAds::IsRewaredAdAvailable()) co_await engine::WaitForSeconds(1.f);
    // The wait can be long, so the button is looked up again before it is switched on.
    if ((b = _btnFreeSpin.Get())) b->interactable = true;
}

}  // namespace gameplay
