/*
 * Builds the stat upgrade panel at runtime and runs its purchases: two bars that sell attack and
 * defense levels for coins, a first-visit tutorial, and a glow at the fighter. A press on a bar
 * pays through CoinManager, raises and saves the level in StatManager, then rereads that level to
 * redraw the bar. StatManager owns the levels; a bar holds only the copy it last read. While the
 * panel is enabled it listens to event_StatUp and answers with a fighter animation and the glow.
 * The bar and glow effects run on unscaled time, so a time scale of zero does not stop them.
 */
#include "screens/lobby_stats.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "fighter/player.h"
#include "fighter/player_utils.h"
#include "fighter/presentation/player_character.h"
#include "presentation/audio_manager.h"
#include "progression/coin_manager.h"
#include "progression/stat_manager.h"
#include "screens/lobby_kit.h"
#include "screens/ui_controls.h"

namespace gameplay {
namespace {

constexpr glm::vec2 kBarSize{840.f, 250.f};  // canvas units
constexpr float kEffectSeconds = 0.6f;       // the glow at the fighter after a purchase

// The burst at the fighter after a purchase: a gold glow that swells and fades.
class StatUpGlow final : public engine::Component {
  public:
    engine::MaterialPtr material;
    // Each activation restarts the burst from zero. LobbyStats::OnStatUp relies on this when it
    // switches the object off and on again.
    void OnEnable() override { t_ = 0.f; }
    void Update() override {
        t_ += engine::Time::unscaledDeltaTime();
        const float u = std::clamp(t_ / kEffectSeconds, 0.f, 1.f);
        // The scale runs from 0.6 to 2.2 while the alpha falls from 0.7 to 0; halfway, at 0.3 s,
        // they are 1.4 and 0.35.
        transform().SetLocalScale(glm::vec3(0.6f + 1.6f * u));
        if (material) material->color.a = 0.7f * (1.f - u);
        // Switching itself off ends the updates but keeps the object, so one glow serves every
        // stat-up.
        if (u >= 1.f) gameObject().SetActive(false);
    }

  private:
    float t_ = 0.f;
};

engine::GameObject& MakeGlow(engine::World& w) {
    engine::GameObject& o = w.CreateObject("eff_StatUp");
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = engine::PrimitiveType::Sphere;
    auto mat = engine::Material::Create(palette::Rgb(0xF2B233, 0.7f), "stat up glow");
    mat->lit = false;
    mat->blend = engine::BlendMode::Additive;
    r.SetSharedMaterial(mat);
    // The component gets the same material as the renderer, because its Update fades the sphere by
    // writing that material's alpha.
    o.AddComponent<StatUpGlow>().material = mat;
    o.SetActive(false);
    return o;
}

// Makes an empty label placed by the middle of its left edge, so `pos` is where left-aligned text
// begins, whatever the width in `size`.
engine::UiText& Text(engine::Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 size,
                     glm::vec2 pos, float fontSize, bool bold, glm::vec4 color,
                     engine::TextAnchor align = engine::TextAnchor::MiddleLeft) {
    auto& r = lobbyui::Rect(parent, name, anchor, size, pos, {0.f, 0.5f});
    return lobbyui::Label(r.transform(), "", fontSize, bold, color, align);
}

}  // namespace

// Bar ------------------------------------------------------------------------------------

UI_StatUpgradeBar& UI_StatUpgradeBar::Create(engine::Transform& parent, Stat stat, float y) {
    // This flag picks everything that differs between the two bars; the layout is shared. Level,
    // points and price stay blank here until UpdateStat fills them in.
    const bool attack = stat == Stat::Attack;
    auto& root = lobbyui::Rect(parent, attack ? "bar_attack" : "bar_defense", {0.5f, 1.f}, kBarSize,
                               {0.f, y}, {0.5f, 1.f});
    auto& bar = root.gameObject().AddComponent<UI_StatUpgradeBar>();
    bar.stat = stat;
    bar.icon = attack ? lobbyui::SwordSprite() : lobbyui::ShieldSprite();
    bar.info = attack ? "Attack: more damage with every hit."
                      : "Defense: less damage from every hit you take.";
    // Child 0 is the panel the flash scales.
    auto& panel = lobbyui::Fill(root.transform(), "panel");
    lobbyui::Slab(panel.gameObject(), palette::Rgb(0x323852), 28.f);
    // Being a child of the panel, the overlay is also scaled by whatever Flash does to the panel,
    // on top of its own scale.
    auto& flash = lobbyui::Fill(panel.transform(), "up_effect");
    bar._upEffect = &lobbyui::Slab(flash.gameObject(), palette::kPositive, 28.f);
    flash.gameObject().SetActive(false);

    auto& iconBack =
        lobbyui::Rect(panel.transform(), "icon_back", {0.f, 0.5f}, {170.f, 170.f}, {110.f, 0.f});
    lobbyui::Slab(iconBack.gameObject(), attack ? palette::kDanger : palette::kAccent, 32.f);
    auto& iconRect = lobbyui::Fill(iconBack.transform(), "img_icon", 24.f);
    bar.img_icon = &lobbyui::Slab(iconRect.gameObject(), glm::vec4(1.f));

    bar.txt_title = &Text(panel.transform(), "txt_title", {0.f, 0.5f}, {580.f, 64.f}, {220.f, 70.f},
                          palette::kBodySize + 6.f, true, palette::kPaper);
    bar.txt_point = &Text(panel.transform(), "txt_point", {0.f, 0.5f}, {110.f, 60.f}, {220.f, 0.f},
                          palette::kBodySize + 6.f, true, palette::kPaper);
    auto& arrow = Text(panel.transform(), "arrow", {0.f, 0.5f}, {70.f, 60.f}, {320.f, 0.f},
                       palette::kBodySize, true, palette::kMuted);
    arrow.text = "->";
    bar.txt_next_point = &Text(panel.transform(), "txt_next_point", {0.f, 0.5f}, {120.f, 60.f},
                               {390.f, 0.f}, palette::kBodySize + 6.f, true, palette::kPositive);
    bar.txt_next_lv = &Text(panel.transform(), "txt_next_lv", {0.f, 0.5f}, {400.f, 50.f},
                            {220.f, -62.f}, palette::kSmallSize, false, palette::kMuted);
    bar.txt_message =
        &Text(panel.transform(), "txt_message", {1.f, 0.5f}, {250.f, 40.f}, {-265.f, -108.f},
              palette::kSmallSize, true, palette::kDanger, engine::TextAnchor::MiddleCenter);

    // The click handlers hold a handle instead of a reference, so a click that outlives the bar
    // finds null and does nothing.
    engine::Handle<UI_StatUpgradeBar> self(&bar);
    lobbyui::Button buy =
        lobbyui::MakeButton(panel.transform(), "btn_upgrade", "", palette::kRewardButton,
                            {1.f, 0.5f}, {240.f, 110.f}, {-145.f, -32.f}, 44.f);
    buy.button->onClick.Subscribe([self] {
        if (UI_StatUpgradeBar* b = self.Get()) b->OnPressUpgrade();
    });
    // The price: a coin and the number.
    buy.label->alignment = engine::TextAnchor::MiddleRight;
    auto& labelRect = *buy.label->gameObject().GetComponent<engine::RectTransform>();
    // Pulls the label's right edge in by 22 units, so the right-aligned number keeps clear of the
    // button's edge while the coin sits at the left.
    labelRect.SetOffsetMax({-22.f, 0.f});
    auto& coin =
        lobbyui::Rect(buy.face->transform(), "coin", {0.f, 0.5f}, {60.f, 60.f}, {44.f, 0.f});
    lobbyui::Slab(coin.gameObject(), glm::vec4(1.f)).sprite = lobbyui::CoinSprite();
    bar.txt_cost = buy.label;

    lobbyui::Button infoBtn =
        lobbyui::MakeButton(panel.transform(), "btn_info", "i", palette::kPrimaryButton, {0.f, 1.f},
                            {64.f, 64.f}, {28.f, -28.f}, 40.f);
    infoBtn.button->onClick.Subscribe([self] {
        if (UI_StatUpgradeBar* b = self.Get()) b->ShowInfo();
    });
    // The bubble hangs on the root, not on the panel, so Flash does not scale it. It must be
    // created after the panel, which has to stay child 0.
    auto& bubbleRect =
        lobbyui::Rect(root.transform(), "info_bubble", {0.5f, 0.5f}, {760.f, 110.f}, {0.f, 0.f});
    lobbyui::Slab(bubbleRect.gameObject(), palette::kPaper, 28.f);
    auto& bubble = bubbleRect.gameObject().AddComponent<UI_InfoBubble>();
    bubble._txt =
        &lobbyui::Label(bubbleRect.transform(), "", palette::kBodySize, false, palette::kInk);
    bar._infoBubble = &bubble;
    return bar;
}

void UI_StatUpgradeBar::Start() {
    UpdateStat();
    if (UI_InfoBubble* b = _infoBubble.Get()) b->SetTextInfo(info);
}

void UI_StatUpgradeBar::ShowInfo() {
    if (UI_InfoBubble* b = _infoBubble.Get()) b->Show();
}

// Redraws the whole bar from StatManager's current level. It runs at Start, whenever the panel
// opens and after each purchase.
void UI_StatUpgradeBar::UpdateStat() {
    if (stat == Stat::Defense) {
        _title = "DEFENSE";
        _lv = StatManager::lvDefense;
    } else {
        _title = "ATTACK";
        _lv = StatManager::lvAttack;
    }
    // Each level is worth 5 points on display: level 3 shows 15 -> 20 and "Next level 4".
    _point = 5.f * static_cast<float>(_lv);
    _nextPoint = 5.f * static_cast<float>(_lv + 1);
    if (engine::UiImage* i = img_icon.Get()) i->sprite = icon;
    _title += " (LV" + std::to_string(_lv) + ")";
    if (engine::UiText* t = txt_title.Get()) t->text = _title;
    if (engine::UiText* t = txt_point.Get()) t->text = std::to_string(static_cast<int>(_point));
    if (engine::UiText* t = txt_next_point.Get())
        t->text = std::to_string(static_cast<int>(_nextPoint));
    if (engine::UiText* t = txt_next_lv.Get()) t->text = "Next level " + std::to_string(_lv + 1);
    // The price depends on the current level, not the next one. This also overwrites a free price
    // set earlier through SetCost(0).
    SetCost(StatManager::CalCost(_lv));
}

// Sets both the amount OnPressUpgrade will charge and the text on the button. Zero or less charges
// 0 and reads "FREE".
void UI_StatUpgradeBar::SetCost(int cost) {
    _cost = std::max(cost, 0);
    if (engine::UiText* t = txt_cost.Get())
        t->text = cost <= 0 ? "FREE" : lobbyui::GroupDigits(cost);
}

// Payment comes first: if UseCoins refuses, the level stays as it was and nothing is saved.
// Otherwise the level is raised, saved and only then redrawn.
void UI_StatUpgradeBar::OnPressUpgrade() {
    if (!CoinManager::UseCoins(_cost)) {
        StopAllRoutines();
        StartRoutine(Refused());
        return;
    }
    if (stat == Stat::Defense)
        StatManager::UpgradeDefense();
    else
        StatManager::UpgradeAttack();
    StatManager::Save();
    UpdateStat();
    StopAllRoutines();
    // A Refused routine stopped above can no longer clear its own message, so it is cleared here.
    if (engine::UiText* m = txt_message.Get()) m->text.clear();
    StartRoutine(Flash());
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayOneShot(audio->clip_StatUp, 0.1f, 1.f);
}

// Plays the purchase effect in two phases: about 0.67 s in which the panel swells to 1.03 and a
// green overlay stretches and fades, then 0.4 s in which the panel settles back to 1.
engine::Routine UI_StatUpgradeBar::Flash() {
    engine::Transform* panel = transform().GetChild(0);
    engine::UiImage* fx = _upEffect.Get();
    if (!panel || !fx) co_return;
    engine::random::Stream& rng = engine::random::Named(engine::random::kMenuStream);
    // A flash restarted halfway through would otherwise begin from a panel that is still enlarged.
    panel->SetLocalScale(glm::vec3(1.f));
    const glm::vec3 panelTarget(1.03f, 1.03f, 1.f);
    fx->gameObject().SetActive(true);
    // The overlay starts with no height, so it opens vertically from a flat line.
    fx->transform().SetLocalScale({1.f, 0.f, 1.f});
    const glm::vec3 fxTarget(rng.Range(1.f, 5.f), rng.Range(2.f, 5.f), 1.f);
    float t = 0.f;
    while (t < 1.f) {
        t += 1.5f * engine::Time::unscaledDeltaTime();
        const float c = std::clamp(t, 0.f, 1.f);
        // Each step moves from the current scale, not from the starting one, so the motion speeds
        // up. At 60 frames a second c is 0.025, then 0.05: an overlay height heading for 4 goes 0,
        // 0.1, 0.295. At c = 1 it lands exactly on the target.
        panel->SetLocalScale(panel->localScale() + (panelTarget - panel->localScale()) * c);
        fx->transform().SetLocalScale(fx->transform().localScale() +
                                      (fxTarget - fx->transform().localScale()) * c);
        fx->color = {0.f, 1.f - c, 0.f, 1.f - c};
        co_await engine::NextFrame();
    }
    fx->gameObject().SetActive(false);
    fx->transform().SetLocalScale(glm::vec3(1.f));
    t = 0.f;
    while (t < 1.f) {
        t += 2.5f * engine::Time::unscaledDeltaTime();
        panel->SetLocalScale(panel->localScale() +
                             (glm::vec3(1.f) - panel->localScale()) * std::clamp(t, 0.f, 1.f));
        co_await engine::NextFrame();
    }
}

// A refused purchase: the price shakes and the bar says why (real time: works paused).
engine::Routine UI_StatUpgradeBar::Refused() {
    if (engine::UiText* m = txt_message.Get()) m->text = "Not enough coins";
    engine::UiText* cost = txt_cost.Get();
    // Moves the label's parent instead of the label, so the shake is not limited to the number.
    engine::Transform* price = cost ? cost->transform().parent() : nullptr;
    const glm::vec3 home = price ? price->localPosition() : glm::vec3(0.f);
    // Swings 10 units to either side, a little under four times in 0.4 s.
    for (float t = 0.f; t < 0.4f; t += engine::Time::unscaledDeltaTime()) {
        if (price) price->SetLocalPosition(home + glm::vec3(std::sin(t * 60.f) * 10.f, 0.f, 0.f));
        co_await engine::NextFrame();
    }
    if (price) price->SetLocalPosition(home);
    // With the shake, the message stays up for about two seconds in all.
    co_await engine::WaitForSecondsRealtime(1.6f);
    if (engine::UiText* m = txt_message.Get()) m->text.clear();
}

// Tutorial -------------------------------------------------------------------------------

void StatsUpgradeTutorial::OnEnable() {
    // The marks are children of the card and the attack bar, not of this overlay, so they do not
    // follow its active state and must be switched by hand.
    for (auto& m : marks)
        if (engine::GameObject* o = m.Get()) o->SetActive(true);
    StartRoutine(Run());
}

// Makes the attack upgrade free, waits until its level changes, then ends the tutorial. Buying
// defense does not end it.
engine::Routine StatsUpgradeTutorial::Run() {
    if (engine::GameObject* b = btn_back.Get()) b->SetActive(false);
    // LobbyStats::OnEnable turns this overlay on before it calls UpdateStat on the bars, which
    // writes the normal price. Waiting for the end of the frame lets the free price be set last.
    co_await engine::WaitForEndOfFrame();
    StatManager::SetTutorialPassed(false);
    const int lv = StatManager::lvAttack;
    if (UI_StatUpgradeBar* bar = _attackStatBar.Get()) bar->SetCost(0);
    while (StatManager::lvAttack == lv) co_await engine::NextFrame();
    PassTutorial();
}

// Undoes what OnEnable and Run changed. With the flag set, LobbyStats::OnEnable no longer turns
// the overlay on.
void StatsUpgradeTutorial::PassTutorial() {
    StatManager::SetTutorialPassed(true);
    gameObject().SetActive(false);
    for (auto& m : marks)
        if (engine::GameObject* o = m.Get()) o->SetActive(false);
    if (engine::GameObject* b = btn_back.Get()) b->SetActive(true);
}

// Panel ----------------------------------------------------------------------------------

LobbyStats& LobbyStats::Create(engine::World& world) {
    engine::Canvas& canvas = lobbyui::MakeCanvas(world, "LobbyStats", lobbyui::kScreenOrder);
    engine::GameObject& root = canvas.gameObject();
    auto& stats = root.AddComponent<LobbyStats>();
    // The panel beside the fighter: right on a wide screen, below it on a tall one.
    auto& card = lobbyui::Panel(root.transform(), "panel", {900.f, 780.f}, palette::kDarkPanel);
    auto& place = card.gameObject().AddComponent<lobbyui::AspectPlacement>();
    place.wide = {{1.f, 0.5f}, {1.f, 0.5f}, {-50.f, -20.f}};
    place.tall = {{0.5f, 0.f}, {0.5f, 0.f}, {0.f, 120.f}};
    auto& title =
        lobbyui::Rect(card.transform(), "title", {0.5f, 1.f}, {800.f, 100.f}, {0.f, -70.f});
    lobbyui::Label(title.transform(), "UPGRADE", palette::kTitleSize, true, palette::kPaper);
    // The offsets place each bar's top edge: with a height of 250 the bars cover 140 to 390 and
    // 410 to 660 below the card's top, 20 units apart.
    UI_StatUpgradeBar& attack =
        UI_StatUpgradeBar::Create(card.transform(), UI_StatUpgradeBar::Stat::Attack, -140.f);
    UI_StatUpgradeBar::Create(card.transform(), UI_StatUpgradeBar::Stat::Defense, -410.f);

    engine::Handle<LobbyStats> self(&stats);
    lobbyui::Button back =
        lobbyui::MakeButton(card.transform(), "btn_back", "BACK", palette::kCloseButton,
                            {0.5f, 0.f}, {320.f, 110.f}, {0.f, 80.f});
    back.button->onClick.Subscribe([self] {
        if (LobbyStats* s = self.Get()) s->OnPressBack();
    });

    // First visit: a pointer at the free upgrade.
    auto& tut = lobbyui::Fill(root.transform(), "tutorial");
    auto& tutorial = tut.gameObject().AddComponent<StatsUpgradeTutorial>();
    tutorial._attackStatBar = &attack;
    tutorial.btn_back = back.object;
    tut.gameObject().SetActive(false);
    // The note takes the same spot as the back button, which is hidden while the tutorial runs.
    auto& note =
        lobbyui::Rect(card.transform(), "tutorial_note", {0.5f, 0.f}, {800.f, 90.f}, {0.f, 80.f});
    lobbyui::Label(note.transform(), "Your first upgrade is free!", palette::kBodySize, true,
                   palette::kGold);
    auto& arrow = lobbyui::Rect(attack.transform(), "tutorial_arrow", {1.f, 1.f}, {90.f, 90.f},
                                {-150.f, 20.f});
    lobbyui::Slab(arrow.gameObject(), palette::kGold).sprite = lobbyui::ArrowSprite();
    // The note and the arrow live with the overlay's state.
    tutorial.marks = {&note.gameObject(), &arrow.gameObject()};
    note.gameObject().SetActive(false);
    arrow.gameObject().SetActive(false);
    stats._tutorial = &tut.gameObject();
    stats.eff_StatUp = &MakeGlow(world);
    // The panel is handed over hidden; activating the root opens it and triggers OnEnable.
    root.SetActive(false);
    return stats;
}

// Searches the children on each call instead of keeping pointers; returns null when no bar has
// that stat.
UI_StatUpgradeBar* LobbyStats::bar(UI_StatUpgradeBar::Stat stat) const {
    std::vector<UI_StatUpgradeBar*> bars;
    gameObject().GetComponentsInChildren<UI_StatUpgradeBar>(bars, true);
    for (UI_StatUpgradeBar* b : bars)
        if (b->stat == stat) return b;
    return nullptr;
}

void LobbyStats::OnEnable() {
    if (!StatManager::tutorialPassed())
        if (engine::GameObject* t = _tutorial.Get()) t->SetActive(true);
    for (UI_StatUpgradeBar::Stat s :
         {UI_StatUpgradeBar::Stat::Attack, UI_StatUpgradeBar::Stat::Defense})
        if (UI_StatUpgradeBar* b = bar(s)) b->UpdateStat();
    // The panel itself is the owner key, which lets OnDisable drop this subscription. Without that
    // pairing, each reopening would add another handler and one stat-up would be answered several
    // times.
    StatManager::event_StatUp.Subscribe([this](const std::string& s) { OnStatUp(s); }, this);
}

void LobbyStats::OnDisable() {
    StatManager::event_StatUp.UnsubscribeOwner(this);
}

void LobbyStats::OnStatUp(const std::string& stat) {
    engine::GameObject* fx = eff_StatUp.Get();
    // Switched off first so that the activation below counts as a new one and restarts a glow that
    // is still running.
    if (fx) fx->SetActive(false);
    // The player is looked up on first use and again whenever the handle has gone empty. With no
    // player there is neither animation nor glow.
    if (!_player) _player = PlayerUtils::FindActivePlayer(0);
    Player* p = _player.Get();
    if (!p) return;
    if (engine::GameObject* model = p->playerCharacter()) {
        if (auto* character = model->GetComponent<PlayerCharacter>()) {
            // Only the exact text "Attack" plays the attack; any other stat name falls through to
            // the shield animation.
            if (stat == "Attack")
                character->PlayAttack();
            else if (engine::Animator* a = character->animator())
                a->Play("OnShield");
        }
    }
    if (fx) {
        // The glow is placed 0.9 above the player's position before it is shown, and does not
        // follow the player afterwards.
        fx->transform().SetPosition(p->transform().position() + glm::vec3(0.f, 0.9f, 0.f));
        fx->SetActive(true);
    }
}

// Closing only deactivates the panel, which also ends its subscription through OnDisable; the
// objects remain for the next opening.
void LobbyStats::OnPressBack() {
    gameObject().SetActive(false);
}

}  // namespace gameplay
