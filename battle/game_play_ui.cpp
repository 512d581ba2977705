/*
 * Builds the battle canvas once in Awake, then keeps it in step with the live battle in two ways.
 * Update polls the battle's flags each frame and compares them with remembered values, so the
 * flash, the retry screen and the countdown react to a change and not to a lasting state. The
 * battle-start, game-over and skill-fired events, subscribed in Start, drive the hint, the hiding
 * of the controls and the skill banner. The parts are held as handles and looked up again at each
 * use, so one that has been destroyed is skipped.
 */
#include "battle/game_play_ui.h"

#include <algorithm>

#include "battle/combo_count.h"
#include "battle/countdown.h"
#include "battle/damage_number.h"
#include "battle/game_play.h"
#include "battle/hud_kit.h"
#include "battle/player_status_ui.h"
#include "battle/skill_button.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "fighter/player.h"
#include "presentation/accessibility.h"
#include "presentation/motion/add_scale_to.h"
#include "progression/skill_info.h"
#include "skills/player_skill.h"

namespace gameplay {

// A second instance destroys its own object and leaves before Build. It owns no canvas then, and
// OnDestroy keeps instance_ pointing at the first one.
void GamePlayUI::Awake() {
    if (GamePlayUI* live = Instance(); live && live != this) {
        world().Destroy(gameObject());
        return;
    }
    instance_ = this;
    Build();
}

void GamePlayUI::Build() {
    engine::Canvas& canvas = hud::MakeCanvas(world(), "GamePlayUI", kSortingOrder);
    root_ = &canvas.gameObject();
    engine::Transform& top = canvas.transform();

    hpBars_ = &hud::Fill(top, "HPBarContainer").gameObject();

    engine::RectTransform& lives =
        hud::Rect(top, "LifePanelContainer", {0.5f, 1.f}, {1008.f, UIPlayerLifePanel::kSize.y},
                  {0.f, kLifeRowY}, {0.5f, 1.f});
    auto& row = lives.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    row.spacing = 16.f;
    row.childAlignment = engine::TextAnchor::MiddleCenter;
    // The group only places the life panels, centred with a gap of 16. With size control and
    // expansion off, each panel keeps the size it was created with.
    row.childControlWidth = row.childControlHeight = false;
    row.childForceExpandWidth = row.childForceExpandHeight = false;
    lifePanels_ = &lives.gameObject();

    combo_ = &UI_ComboCount::Create(top);

    // Both buttons hang from the bottom right corner at the same height, 210 apart, with slot 2
    // nearer the edge.
    _btnSkill1 = &UI_SkillButton::Create(top, 1, {1.f, 0.f}, {-340.f, 225.f}).gameObject();
    _btnSkill2 = &UI_SkillButton::Create(top, 2, {1.f, 0.f}, {-130.f, 225.f}).gameObject();

    // The hint: a pulsing prompt above the buttons' row.
    engine::RectTransform& hint =
        hud::Rect(top, "hold and move", {0.5f, 0.f}, {760.f, 150.f}, {0.f, 420.f});
    engine::RectTransform& hintTitle =
        hud::Rect(hint.transform(), "title", {0.5f, 1.f}, {760.f, 80.f}, {0.f, 0.f}, {0.5f, 1.f});
    hud::ShadowLabel(hintTitle.transform(), "Hold and drag to aim", 56.f, palette::kPaper, 4.f);
    engine::RectTransform& hintBody =
        hud::Rect(hint.transform(), "body", {0.5f, 0.f}, {760.f, 60.f}, {0.f, 0.f}, {0.5f, 0.f});
    hud::ShadowLabel(hintBody.transform(), "release to dash", palette::kBodySize, palette::kGold,
                     3.f);
    auto& pulse = hint.gameObject().AddComponent<AddScaleTo>();
    pulse.from = glm::vec3(1.f);
    pulse.to = glm::vec3(1.06f);
    pulse.time = 0.6f;
    pulse.loop = true;
    // Stays hidden until OnBattleStart, so the prompt does not show during the intro.
    hint.gameObject().SetActive(false);
    _holdAndMove = &hint.gameObject();

    engine::RectTransform& banner =
        hud::Rect(top, "skill name", {0.5f, 1.f}, {900.f, 90.f}, {0.f, -150.f}, {0.5f, 1.f});
    skillName_ = &hud::ShadowLabel(banner.transform(), "", 60.f, palette::kGold, 4.f);
    auto& pop = banner.gameObject().AddComponent<AddScaleTo>();
    pop.from = glm::vec3(0.8f);
    banner.gameObject().SetActive(false);
    skillNameBanner_ = &banner.gameObject();

    damage_ = &gameObject().AddComponent<UI_DamageNumberSpawner>();

    // The final blow's white flash over everything on this canvas (built hidden).
    engine::RectTransform& flash = hud::Fill(top, "final blow flash");
    flash.SetSizeDelta({4000.f, 4000.f});
    // Starts with alpha 0 and takes no raycasts, so the buttons below still get touches while the
    // flash fades.
    hud::Slab(flash.gameObject(),
              glm::vec4(palette::kPaper.r, palette::kPaper.g, palette::kPaper.b, 0.f))
        .raycastTarget = false;
    flash.gameObject().SetActive(false);
    flash_ = &flash.gameObject();
}

// Starts the fade, or restarts it from the full time if one is running. Reduced motion is decided
// here: a peak alpha of zero leaves the flash object inactive.
void GamePlayUI::FlashScreen() {
    const float alpha = palette::Impact(Accessibility::reducedMotion()).screenFlashAlpha;
    engine::GameObject* f = flash_.Get();
    if (!f || alpha <= 0.f) return;
    flashLeft_ = kFlashSeconds;
    f->SetActive(true);
    // A step of zero sets the peak alpha at once (0.3 / 0.3 = 1), replacing the zero left by Build
    // or by the last fade.
    TickFlash(0.f);
}

// Fades linearly from the peak: with 0.2 of the 0.3 seconds left, alpha is two thirds of it. A
// long frame can take flashLeft_ below zero; the clamp then gives 0 and the object is switched
// off. The peak is read without reduced motion because FlashScreen has already made that choice.
void GamePlayUI::TickFlash(float realDt) {
    engine::GameObject* f = flash_.Get();
    if (!f || flashLeft_ <= 0.f) return;
    flashLeft_ -= realDt;
    auto* img = f->GetComponent<engine::UiImage>();
    const float alpha = palette::Impact(false).screenFlashAlpha;
    if (img) img->color.a = alpha * std::clamp(flashLeft_ / kFlashSeconds, 0.f, 1.f);
    if (flashLeft_ <= 0.f) f->SetActive(false);
}

// The handlers capture this as a raw pointer, so each is registered with this as its owner and
// OnDestroy can remove them before the component is gone.
void GamePlayUI::Start() {
    GamePlay::event_BattleStart.Subscribe([this] { OnBattleStart(); }, this);
    GamePlay::event_GameOver.Subscribe([this] { OnGameOver(); }, this);
    skill::PlayerSkill::onSkillFired.Subscribe(
        [this](Player* who, int32_t id) {
            // Only skills of the fighter with id 0 are announced. A skill without a name shows as
            // "Skill".
            if (!who || who->playerID() != 0) return;
            ShowSkillName(SkillInfo::GetSkillName(id).value_or("Skill"));
        },
        this);
    subscribed_ = true;
}

void GamePlayUI::OnDestroy() {
    if (subscribed_) {
        GamePlay::event_BattleStart.UnsubscribeOwner(this);
        GamePlay::event_GameOver.UnsubscribeOwner(this);
        skill::PlayerSkill::onSkillFired.UnsubscribeOwner(this);
    }
    // The canvas was made directly in the world, not under this component's object, so it has to
    // be destroyed explicitly.
    if (engine::GameObject* r = root_.Get()) world().Destroy(*r);
    if (Instance() == this) instance_.Reset();
}

void GamePlayUI::Update() {
    // Runs before the fade step, so a flash that begins this frame is already ticked once in it.
    FollowBattle();
    TickFlash(engine::Time::unscaledDeltaTime());  // real time: the blow slows the game
}

// Without a live battle it returns early and the screen keeps its last state.
void GamePlayUI::FollowBattle() {
    GamePlay* g = GamePlay::Instance();
    if (!g) return;
    // Fighters are made once per battle: look only until each has its display.
    if (static_cast<int>(statusIds_.size()) < g->totalPlayerCount())
        for (Player* p : g->AllFighters()) {
            const int id = p->playerID();
            if (std::find(statusIds_.begin(), statusIds_.end(), id) != statusIds_.end()) continue;
            // statusIds_ and status_ grow together and share their index, which statusOf relies
            // on. The id list also ends the search: with 4 fighters expected and 1 made, 1 < 4
            // keeps looking, and at 4 the scan stops.
            statusIds_.push_back(id);
            status_.emplace_back(
                PlayerStatusUIController::Create(world(), *p, p->color(), g->displayName(id)));
        }
    // StartCountdown sets countdownStarted_, which limits the versus card to one showing as well.
    if (g->isIntroStart() && g->setup().hasCountdown && !countdownStarted_) {
        StartCountdown();
        // The versus card under the countdown: the player's points against the field's
        // (the tutorial's one bot has none to show).
        if (!g->isTutorial()) ShowVS();
    }
    if (engine::GameObject* lives = lifePanels_.Get()) {
        // The row is active after Build, so this also hides it until the intro begins.
        const bool want = g->isIntroStart() && !g->isGameOver();
        if (lives->activeSelf() != want) lives->SetActive(want);
        // On a tall screen the row spans the width: it drops below the pause button.
        const engine::Canvas* c = canvas();
        auto* rt = lives->GetComponent<engine::RectTransform>();
        if (c && rt) {
            // Checked each frame, so a change of screen shape moves the row: 1080 by 1920 gives
            // -190, 1920 by 1080 gives -24. A square screen counts as wide.
            const float y = c->size().x < c->size().y ? kLifeRowTallY : kLifeRowY;
            if (rt->anchoredPosition().y != y) rt->SetAnchoredPosition({0.f, y});
        }
    }
    const bool slow = g->slowMotionRunning();
    // Only the change from off to on triggers the flash; otherwise it would restart in every frame
    // of the slow motion.
    if (slow && !slowWasRunning_) FlashScreen();
    slowWasRunning_ = slow;
    const bool retry = g->retryScreenOpen();
    if (retry && !retryWasOpen_) ShowRetryScreen();
    retryWasOpen_ = retry;
}

void GamePlayUI::OnBattleStart() {
    if (engine::GameObject* h = _holdAndMove.Get()) h->SetActive(true);
    StartRoutine(HideHintOnTouch());
}

// Waits for a pointer press anywhere on the screen, and keeps waiting while there is no input
// object. The hint is looked up after the wait because it may be gone by then.
engine::Routine GamePlayUI::HideHintOnTouch() {
    co_await engine::WaitUntil([] {
        engine::Input* in = engine::Input::Current();
        return in && in->GetPointer();
    });
    if (engine::GameObject* h = _holdAndMove.Get()) h->SetActive(false);
}

void GamePlayUI::OnGameOver() {
    ShowLifePanel(false);
    if (engine::GameObject* b = hpBars_.Get()) b->SetActive(false);
    if (engine::GameObject* b = _btnSkill1.Get()) b->SetActive(false);
    if (engine::GameObject* b = _btnSkill2.Get()) b->SetActive(false);
    // The player may never have touched the screen, in which case HideHintOnTouch is still waiting
    // and the hint still shows.
    if (engine::GameObject* h = _holdAndMove.Get()) h->SetActive(false);
}

// During a live battle FollowBattle sets the same state on every Update, so a call that disagrees
// with it lasts only until then.
void GamePlayUI::ShowLifePanel(bool v) {
    if (engine::GameObject* l = lifePanels_.Get(); l && l->activeSelf() != v) l->SetActive(v);
}

void GamePlayUI::StartCountdown() {
    countdownStarted_ = true;
    if (engine::GameObject* r = root_.Get()) countdown_ = &Countdown::Create(r->transform());
}

// Reuses the screen if it was opened before; without a template nothing opens.
void GamePlayUI::ShowRetryScreen() {
    if (engine::GameObject* existing = _retryScreen.Get()) {
        existing->SetActive(true);
        return;
    }
    if (!pf_retryScreen) return;
    _retryScreen = &world().Instantiate(pf_retryScreen);
    _retryScreen.Get()->SetActive(true);
}

void GamePlayUI::SkillButton(bool isActive) {
    for (auto* h : {&_btnSkill1, &_btnSkill2})
        if (engine::GameObject* b = h->Get()) b->SetActive(isActive);
}

UI_CooldownIcon* GamePlayUI::skillButton() const {
    UI_SkillButton* b = skillButton(1);
    return b ? b->cooldownIcon() : nullptr;
}

void GamePlayUI::ShowVS() {
    StartRoutine(VsRoutine());
}

// Keeps its own handle to the card, since a later ShowVS replaces vs_ and this routine must remove
// the card it made. The wait runs on game time, unlike the skill banner's.
engine::Routine GamePlayUI::VsRoutine() {
    engine::GameObject* r = root_.Get();
    if (!r) co_return;
    VSScreen& vs = VSScreen::Create(r->transform());
    vs_ = &vs;
    engine::Handle<engine::GameObject> card = &vs.gameObject();
    co_await engine::WaitForSeconds(kVsSeconds);
    if (engine::GameObject* c = card.Get()) world().Destroy(*c);
}

void GamePlayUI::ShowSkillName(const std::string& name) {
    engine::UiText* t = skillName_.Get();
    engine::GameObject* banner = skillNameBanner_.Get();
    if (!t || !banner) return;
    t->text = name;
    // Switching off first gives a banner that is already visible a fresh activation for the new
    // name.
    banner->SetActive(false);
    banner->SetActive(true);
    // Ends the earlier timer. With skills at 0 and 0.9 seconds, it would hide the second name at
    // 1.2; now that name stays until 2.1.
    if (skillNameRoutine_) StopRoutine(skillNameRoutine_);
    skillNameRoutine_ = StartRoutine(SkillNameRoutine());
}

engine::Routine GamePlayUI::SkillNameRoutine() {
    // Real time, so slow motion does not stretch the banner's stay.
    co_await engine::WaitForSecondsRealtime(kSkillNameSeconds);
    if (engine::GameObject* b = skillNameBanner_.Get()) b->SetActive(false);
    // Zero means no timer is running, so the next ShowSkillName does not try to stop a finished
    // routine.
    skillNameRoutine_ = 0;
}

VSScreen* GamePlayUI::vsScreen() const {
    return vs_.Get();
}

engine::Canvas* GamePlayUI::canvas() const {
    engine::GameObject* r = root_.Get();
    return r ? r->GetComponent<engine::Canvas>() : nullptr;
}

engine::Transform* GamePlayUI::HPBarContainer() const {
    engine::GameObject* b = hpBars_.Get();
    return b ? &b->transform() : nullptr;
}

engine::Transform* GamePlayUI::LifePanelContainer() const {
    engine::GameObject* l = lifePanels_.Get();
    return l ? &l->transform() : nullptr;
}

// Any slot other than 1 gives the second button. A button that is merely hidden is still returned.
UI_SkillButton* GamePlayUI::skillButton(int slot) const {
    engine::GameObject* b = (slot == 1 ? _btnSkill1 : _btnSkill2).Get();
    return b ? b->GetComponent<UI_SkillButton>() : nullptr;
}

UI_ComboCount* GamePlayUI::comboCount() const {
    return combo_.Get();
}
UI_DamageNumberSpawner* GamePlayUI::damageNumbers() const {
    return damage_.Get();
}
Countdown* GamePlayUI::countdown() const {
    return countdown_.Get();
}
engine::GameObject* GamePlayUI::retryScreen() const {
    return _retryScreen.Get();
}
engine::GameObject* GamePlayUI::finalBlowFlash() const {
    return flash_.Get();
}
engine::GameObject* GamePlayUI::holdAndMove() const {
    return _holdAndMove.Get();
}
engine::UiText* GamePlayUI::skillNameText() const {
    return skillName_.Get();
}

// Null means either that the fighter has no display yet or that its display has been destroyed.
PlayerStatusUIController* GamePlayUI::statusOf(int playerId) const {
    for (size_t i = 0; i < statusIds_.size(); ++i)
        if (statusIds_[i] == playerId) return status_[i].Get();
    return nullptr;
}

}  // namespace gameplay
