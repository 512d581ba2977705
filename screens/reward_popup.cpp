/*
 * Turns a finished battle's coins into a choice: a swinging arrow picks a multiplier, and one
 * press either claims it by way of an advert or settles for x1. The game-over event makes the
 * popup attach a listener to the wheel and, after a delay, show its panel. The wheel starts itself
 * when it is enabled and reports changes of multiplier back to the popup. The claiming paths meet
 * in GetCoinsAndNext, which hands the multiplier to GamePlay and schedules the next screen. The
 * bonus rows listen to the same event on their own.
 */
#include "screens/reward_popup.h"

#include <algorithm>
#include <cmath>

#include "battle/game_play.h"
#include "battle/hud_kit.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "presentation/motion/add_scale_to.h"
#include "progression/game_play_manager.h"
#include "screens/screen_kit.h"
#include "services/adz/adz.h"
#include "services/analytics/analytics_event_manager.h"

namespace gameplay {
namespace {

using vantro::adz::Adz;

constexpr float kMarkRadius = 180.f;
// Index i means the same mark in both tables, in _xNumb and in Pick::mark, running from left to
// right. MultFor writes its pairs out by hand, so a change of order or value here has to be
// matched there.
constexpr float kMarkAngles[5] = {77.f, 43.f, 0.f, -43.f, -77.f};
constexpr int kMarkMult[5] = {2, 4, 8, 4, 2};
constexpr float kHighlightScale = 1.7f;

}  // namespace

// Wheel -----------------------------------------------------------------------------------

UI_BonusWheel::Pick UI_BonusWheel::MultFor(float angle) {
    // The sign only picks the side, after the size has picked the band: 30 gives x4 on mark 1, -30
    // gives x4 on mark 3, and -70 gives x2 on mark 4. A limit belongs to the outer band, so
    // exactly 22 is already x4.
    const float a = std::abs(angle);
    if (a < 22.f) return {8, 2};
    if (a < 65.f) return {4, angle > 0.f ? 1 : 3};
    return {2, angle > 0.f ? 0 : 4};
}

UI_BonusWheel& UI_BonusWheel::Create(engine::GameObject& obj) {
    engine::Transform& t = obj.transform();
    // The half dial, the five marks around it, the arrow from its hub.
    engine::RectTransform& dial =
        hud::Rect(t, "dial", {0.5f, 0.f}, {480.f, 480.f}, {0.f, 0.f}, {0.5f, 0.5f});
    // The sprite is a full disc; filling half of the circle leaves the half dial. Neither it nor
    // the marks and arrow take raycasts, so the wheel is display only and is stopped from the
    // popup's button.
    engine::UiImage& half = hud::Slab(dial.gameObject(), palette::Rgb(0x3A4160));
    half.sprite = hud::DiscSprite();
    half.type = engine::UiImage::Type::Filled;
    half.fillMethod = engine::UiImage::FillMethod::Radial360;
    half.fillOrigin = 3;
    half.fillClockwise = true;
    half.fillAmount = 0.5f;
    half.raycastTarget = false;
    // Coloured bands behind the marks: x8 in the middle, x4 either side, x2 at the ends.
    auto& wheel = obj.AddComponent<UI_BonusWheel>();
    for (int i = 0; i < 5; ++i) {
        // Mark angles count from straight up, while cos and sin count from the right, hence the
        // added 90. The first mark, 77, becomes 167 degrees and lands at about x -175, y 40, left
        // of the hub and just above it.
        const float rad = glm::radians(kMarkAngles[i] + 90.f);
        const glm::vec2 at(std::cos(rad) * kMarkRadius, std::sin(rad) * kMarkRadius);
        engine::RectTransform& mark =
            hud::Rect(t, "x" + std::to_string(kMarkMult[i]), {0.5f, 0.f}, {96.f, 96.f}, at);
        const glm::vec4 c = kMarkMult[i] == 8   ? palette::kGold
                            : kMarkMult[i] == 4 ? palette::kAccent
                                                : palette::kPositive;
        hud::Slab(mark.gameObject(), c).sprite = hud::DiscSprite();
        mark.gameObject().GetComponent<engine::UiImage>()->raycastTarget = false;
        hud::Label(mark.transform(), "x" + std::to_string(kMarkMult[i]), 40.f, true,
                   kMarkMult[i] == 8 ? palette::kInk : palette::kPaper);
        // Stored under the loop index, since UpdateMult looks the mark up by Pick::mark.
        wheel._xNumb[static_cast<size_t>(i)] = &mark;
    }
    // The pivot at the bottom centre makes SetRotation swing the arrow about the hub, and the tip,
    // being its child, swings along.
    engine::RectTransform& arrow =
        hud::Rect(t, "arrow", {0.5f, 0.f}, {24.f, 118.f}, {0.f, 0.f}, {0.5f, 0.f});
    hud::Slab(arrow.gameObject(), palette::kPaper, 13.f).raycastTarget = false;
    engine::RectTransform& tip =
        hud::Rect(arrow.transform(), "tip", {0.5f, 1.f}, {56.f, 56.f}, {0.f, 6.f});
    auto& tipImg = tip.gameObject().AddComponent<engine::UiImage>();
    tipImg.sprite = hud::ArrowSprite();
    tipImg.color = palette::kPaper;
    tipImg.raycastTarget = false;
    tip.SetRotation(90.f);
    engine::RectTransform& hub = hud::Rect(t, "hub", {0.5f, 0.f}, {64.f, 64.f});
    hud::Slab(hub.gameObject(), palette::kPaper).sprite = hud::DiscSprite();
    hub.gameObject().GetComponent<engine::UiImage>()->raycastTarget = false;
    wheel._arrow = &arrow;
    return wheel;
}

// Clears routines left from an earlier showing, so that two sweeps can't drive the arrow at once.
void UI_BonusWheel::OnEnable() {
    StopAllRoutines();
    Play();
}

// Ends the loop in Sweep, which tests this flag before each step.
void UI_BonusWheel::OnDisable() {
    _isMoving = false;
}

void UI_BonusWheel::Play() {
    for (auto& h : _xNumb)
        if (engine::RectTransform* m = h.Get()) m->SetLocalScale(glm::vec3(1.f));
    // MultFor never gives 1, so the first SetAngle below always counts as a change: it highlights
    // a mark and reports to the listener even if the arrow lands where it stood before.
    _mult = 1;
    _xNumbActive.Reset();
    const float start = rng_.Range(-85.f, 85.f);
    SetAngle(start);
    // Must be set before the routine starts, or Sweep would leave its loop at once.
    _isMoving = true;
    StartRoutine(Sweep());
}

// Leaves the arrow, the highlighted mark and _mult as they are, so the multiplier on show is the
// one claimed. The highlight's id is cleared because StopAllRoutines has ended that routine too.
void UI_BonusWheel::Stop() {
    _isMoving = false;
    StopAllRoutines();
    _activeNumb = 0;
}

float UI_BonusWheel::angle() const {
    engine::RectTransform* a = _arrow.Get();
    if (!a) return 0.f;
    // Brings the rotation into the range above -180 up to 180 that MultFor and Sweep work with:
    // 315 becomes -45, a mark on the right.
    float r = a->rotation();
    while (r > 180.f) r -= 360.f;
    while (r <= -180.f) r += 360.f;
    return r;
}

// Gives 0 for an index outside 0 to 4 or a mark that is gone, which can't be mistaken for the
// resting scale of 1.
float UI_BonusWheel::markScale(int mark) const {
    if (mark < 0 || mark >= 5) return 0.f;
    engine::RectTransform* m = _xNumb[static_cast<size_t>(mark)].Get();
    return m ? m->localScale().x : 0.f;
}

void UI_BonusWheel::SetAngle(float a) {
    if (engine::RectTransform* arrow = _arrow.Get()) arrow->SetRotation(a);
    UpdateMult(a);
}

engine::Routine UI_BonusWheel::Sweep() {
    // Turns the current angle into a phase so the sweep goes on from where Play put the arrow: 90
    // is phase 0, 0 is 0.5 and -90 is 1. Play starts within 85 degrees either way, so the first
    // move is always to the right.
    float t = 0.5f - angle() / 180.f;
    while (_isMoving) {
        t += engine::Time::deltaTime() * speed;
        // Folds the growing phase into a triangle wave with a period of 2. Phase 0.25 gives p 0.25
        // and 45 degrees; phase 1.75 gives p 0.25 as well, on the way back. At the default speed
        // of 6 that makes three full swings a second.
        const float r = t - 2.f * std::floor(t / 2.f);
        const float p = 1.f - std::abs(r - 1.f);
        SetAngle(90.f - 180.f * p);
        co_await engine::NextFrame();
    }
}

void UI_BonusWheel::UpdateMult(float a) {
    const Pick pick = MultFor(a);
    // The sweep comes through here each frame; leaving early while the multiplier holds keeps the
    // highlight from restarting and the listener from being called again.
    if (pick.mult == _mult) return;
    _mult = pick.mult;
    if (engine::RectTransform* prev = _xNumbActive.Get()) prev->SetLocalScale(glm::vec3(1.f));
    // The old highlight has to end here, or it would go on growing the mark that was just put back
    // to 1.
    if (_activeNumb) StopRoutine(_activeNumb);
    _activeNumb = 0;
    _xNumbActive = _xNumb[static_cast<size_t>(pick.mark)];
    // SetAngle can also be called while the wheel is inactive. The multiplier and listener still
    // follow then, but no highlight routine is started.
    if (isActiveAndEnabled()) _activeNumb = StartRoutine(Highlight(_xNumbActive));
    if (onMultChanged) onMultChanged(_mult);
}

// Takes the handle by value, so the routine stays with its own mark when _xNumbActive moves on,
// and ends quietly if that mark is destroyed.
engine::Routine UI_BonusWheel::Highlight(engine::Handle<engine::RectTransform> mark) {
    float u = 0.f;
    while (u < 1.f) {
        engine::RectTransform* m = mark.Get();
        if (!m) co_return;
        u += engine::Time::deltaTime() * 5.f;
        const glm::vec3 cur = m->localScale();
        // Blends from the present scale, not from a fixed start, so growth gathers pace: with 0.02
        // s frames, 1 goes to 1.07 and then to about 1.2. After 0.2 s u reaches 1 and the last
        // step lands exactly on kHighlightScale.
        m->SetLocalScale(cur + (glm::vec3(kHighlightScale) - cur) * std::clamp(u, 0.f, 1.f));
        co_await engine::NextFrame();
    }
}

// Popup ------------------------------------------------------------------------------------

UI_RewardPopupOnBattleEnd& UI_RewardPopupOnBattleEnd::Create(engine::World& world) {
    engine::Canvas& canvas = hud::MakeCanvas(world, "RewardPopupOnBattleEnd", screens::kPopupOrder);
    // The component sits on the canvas object and hides only the panel below it, so its event
    // subscription and delay routine work while nothing is visible.
    auto& popup = canvas.gameObject().AddComponent<UI_RewardPopupOnBattleEnd>();
    engine::Transform& top = canvas.transform();
    engine::RectTransform& panelRoot = hud::Fill(top, "panel");
    popup._panel = &panelRoot.gameObject();
    hud::Scrim(panelRoot.transform());
    engine::RectTransform& card =
        screens::PanelCard(panelRoot.transform(), {900.f, 900.f}, {0.f, 50.f});
    engine::Transform& c = card.transform();
    screens::Title(c, "BATTLE REWARD", 380.f);

    engine::RectTransform& coins =
        hud::Rect(c, "coins", {0.5f, 0.5f}, {800.f, 120.f}, {0.f, 280.f});
    popup._txtCoin = &hud::Label(coins.transform(), "", 96.f, true, palette::kGold);
    screens::UseCoinSprite(*popup._txtCoin.Get());

    engine::RectTransform& rows =
        hud::Rect(c, "bonus rows", {0.5f, 0.5f}, {800.f, 120.f}, {0.f, 175.f});
    // Hosted on the canvas for the same reason: the rows' own objects are inactive until the
    // game-over event that fills them.
    UI_DisplayBattleBonusCoins::Create(canvas.gameObject(), rows.transform());

    // The wheel sits clear of the bonus rows above it and the multiplied coins below.
    engine::RectTransform& wheelRt =
        hud::Rect(c, "bonus wheel", {0.5f, 0.5f}, {480.f, 260.f}, {0.f, -130.f}, {0.5f, 0.f});
    popup._bonusWheel = &UI_BonusWheel::Create(wheelRt.gameObject());

    engine::RectTransform& x = hud::Rect(c, "x coins", {0.5f, 0.5f}, {800.f, 80.f}, {0.f, -192.f});
    popup._txtXCoins = &hud::Label(x.transform(), "", 60.f, true, palette::kGold);
    screens::UseCoinSprite(*popup._txtXCoins.Get());
    auto& pop = x.gameObject().AddComponent<AddScaleTo>();
    pop.from = glm::vec3(1.25f);
    pop.time = 0.12f;

    // The button callbacks hold a handle instead of a pointer, so a press that arrives after the
    // popup is destroyed does nothing.
    engine::Handle<UI_RewardPopupOnBattleEnd> self(&popup);
    hud::Button get = hud::MakeButton(c, "get reward", "Watch ad", palette::kRewardButton,
                                      {0.5f, 0.5f}, {620.f, 120.f}, {0.f, -298.f});
    get.button->onClick.Subscribe([self] {
        if (auto* p = self.Get()) p->OnGetReward();
    });
    screens::AdBadge(*get.face);
    popup._btnGetReward = &get.button->gameObject();
    popup.rewardLabel_ = get.label;
    hud::Button no =
        hud::MakeButton(c, "no thanks", "No thanks", palette::kDisabledButton, {0.5f, 0.5f},
                        {400.f, 80.f}, {0.f, -400.f}, palette::kBodySize);
    no.button->onClick.Subscribe([self] {
        if (auto* p = self.Get()) p->OnNoThanks();
    });
    return popup;
}

int UI_RewardPopupOnBattleEnd::baseCoins() const {
    return GamePlayManager::battleCoinsAmount;
}

void UI_RewardPopupOnBattleEnd::Start() {
    if (engine::GameObject* p = _panel.Get()) p->SetActive(false);
    // Subscribed with this as owner, which lets OnDisable remove the callback before its captured
    // pointer can go stale.
    GamePlay::event_GameOver.Subscribe([this] { Show(); }, this);
}

void UI_RewardPopupOnBattleEnd::OnDisable() {
    GamePlay::event_GameOver.UnsubscribeOwner(this);
    if (UI_BonusWheel* w = _bonusWheel.Get()) w->onMultChanged = nullptr;
    listening_ = false;
}

// The listener must be in place before the panel appears, because enabling the wheel reports the
// first multiplier straight away. Without the advert service the button is hidden, no listener is
// attached and _mult stays 1.
void UI_RewardPopupOnBattleEnd::Show() {
    UI_BonusWheel* wheel = _bonusWheel.Get();
    if (Adz::ready()) {
        if (engine::GameObject* b = _btnGetReward.Get()) b->SetActive(Adz::IsRewaredAdAvailable());
        if (wheel) {
            engine::Handle<UI_RewardPopupOnBattleEnd> self(this);
            wheel->onMultChanged = [self](int m) {
                if (auto* p = self.Get()) p->OnMultChanged(m);
            };
            listening_ = true;
        }
    } else if (engine::GameObject* b = _btnGetReward.Get()) {
        b->SetActive(false);
    }
    // With a listener attached the multiplied line stays empty until the wheel's first report;
    // otherwise it repeats the base coins.
    if (engine::UiText* t = _txtCoin.Get()) t->text = hud::CoinText(baseCoins());
    if (engine::UiText* t = _txtXCoins.Get())
        t->text = listening_ ? "" : hud::CoinText(baseCoins());
    StartRoutine(ShowAfterDelay());
}

engine::Routine UI_RewardPopupOnBattleEnd::ShowAfterDelay() {
    if (engine::GameObject* p = _panel.Get()) p->SetActive(false);
    co_await engine::WaitForSeconds(displayDelay);
    if (engine::GameObject* p = _panel.Get()) p->SetActive(true);
}

void UI_RewardPopupOnBattleEnd::OnMultChanged(int mult) {
    _mult = mult;
    if (engine::UiText* t = _txtXCoins.Get()) {
        // Widened before multiplying so a large coin count can't overflow int. With 120 coins, x8
        // shows 960.
        t->text = hud::CoinText(static_cast<long long>(mult) * baseCoins());
        // Switching the line's parent off and on restarts the AddScaleTo placed there in Create,
        // so the number pops on each change.
        t->gameObject().transform().parent()->gameObject().SetActive(false);
        t->gameObject().transform().parent()->gameObject().SetActive(true);
    }
    if (engine::UiText* l = rewardLabel_.Get()) l->text = "Watch ad  x" + std::to_string(mult);
}

void UI_RewardPopupOnBattleEnd::OnGetReward() {
    if (_claimed) return;
    // Shared with OnNoThanks: whichever button is pressed first shuts out the other and any
    // repeat, also while the advert is showing.
    _claimed = true;
    if (UI_BonusWheel* w = _bonusWheel.Get()) {
        // Stopped before the request, so _mult keeps the value of the moment of the press until
        // the advert answers.
        w->Stop();
        w->onMultChanged = nullptr;
    }
    listening_ = false;
    // Without an advert to show the press still ends the popup, paying the base coins.
    Adz* adz = Adz::Instance();
    if (!Adz::ready() || !adz) {
        _mult = 1;
        GetCoinsAndNext();
        return;
    }
    engine::Handle<UI_RewardPopupOnBattleEnd> self(this);
    const bool asked = adz->ShowRewaredAd(
        [self] {
            if (auto* p = self.Get()) p->GetBonusRewards();
        },
        [self] {
            if (auto* p = self.Get()) {
                engine::log::Info("[reward] advert failed to show; paying the base coins");
                p->_mult = 1;
                p->GetCoinsAndNext();
            }
        });
    if (asked) {
        // Records that the request was accepted, not how it ended; NextAfterDelay passes the
        // inverse to FreePlayEnd.
        _watchedAd = true;
    } else {
        _mult = 1;
        GetCoinsAndNext();
    }
}

void UI_RewardPopupOnBattleEnd::GetBonusRewards() {
    vantro::analytics::AnalyticsEventManager::ClaimBattleEndMultiplyReward();
    GetCoinsAndNext();
}

void UI_RewardPopupOnBattleEnd::OnNoThanks() {
    if (_claimed) return;
    _claimed = true;
    _mult = 1;
    GetCoinsAndNext();
}

// Callers set _mult first, since a later change would come after it has been passed on. The paid_
// guard also covers a request that both calls its failure callback and returns false. Neither
// paid_ nor _claimed is ever reset, so one popup serves one battle.
void UI_RewardPopupOnBattleEnd::GetCoinsAndNext() {
    if (paid_) return;  // one payment, whatever calls in
    paid_ = true;
    GamePlay* g = GamePlay::Instance();
    if (g) g->MultiplyCoins(_mult);  // paid once, with the points, when the result is applied
    StartRoutine(NextAfterDelay());
}

engine::Routine UI_RewardPopupOnBattleEnd::NextAfterDelay() {
    co_await engine::WaitForSeconds(kNextDelay);
    if (GamePlay* g = GamePlay::Instance()) {
        if (g->setup().playMode == GamePlayManager::PlayMode::FreePlay)
            g->FreePlayEnd(!_watchedAd);
        else
            g->ShowSummary();
    }
    // Comes last because it switches off the object this routine runs on, which also leads to
    // OnDisable and the end of the subscription.
    gameObject().SetActive(false);
}

// Looks at the whole hierarchy, so it turns false once the popup's root is switched off, though
// the panel's own flag stays set.
bool UI_RewardPopupOnBattleEnd::panelShown() const {
    engine::GameObject* p = _panel.Get();
    return p && p->activeInHierarchy();
}
// Reads the button's own flag, so it tells what Show decided even while the panel is still hidden.
bool UI_RewardPopupOnBattleEnd::rewardButtonShown() const {
    engine::GameObject* b = _btnGetReward.Get();
    return b && b->activeSelf();
}
UI_BonusWheel* UI_RewardPopupOnBattleEnd::wheel() const {
    return _bonusWheel.Get();
}
engine::UiText* UI_RewardPopupOnBattleEnd::coinText() const {
    return _txtCoin.Get();
}
engine::UiText* UI_RewardPopupOnBattleEnd::multipliedText() const {
    return _txtXCoins.Get();
}

// Bonus rows --------------------------------------------------------------------------------

UI_DisplayBattleBonusCoins& UI_DisplayBattleBonusCoins::Create(engine::GameObject& host,
                                                               engine::Transform& parent) {
    auto& rows = host.AddComponent<UI_DisplayBattleBonusCoins>();
    // Builds one hidden row and fills in the two handles it is given; name serves both as object
    // name and as visible label.
    auto row = [&](const char* name, float y, engine::Handle<engine::GameObject>& obj,
                   engine::Handle<engine::UiText>& value) {
        engine::RectTransform& r = hud::Rect(parent, name, {0.5f, 0.5f}, {640.f, 54.f}, {0.f, y});
        engine::RectTransform& l =
            hud::Rect(r.transform(), "label", {0.f, 0.5f}, {400.f, 54.f}, {0.f, 0.f}, {0.f, 0.5f});
        hud::Label(l.transform(), name, palette::kBodySize, false, palette::kPaper,
                   engine::TextAnchor::MiddleLeft);
        engine::RectTransform& v =
            hud::Rect(r.transform(), "value", {1.f, 0.5f}, {240.f, 54.f}, {0.f, 0.f}, {1.f, 0.5f});
        value = &hud::Label(v.transform(), "", palette::kBodySize, true, palette::kGold,
                            engine::TextAnchor::MiddleRight);
        screens::UseCoinSprite(*value.Get());
        r.gameObject().SetActive(false);
        obj = &r.gameObject();
    };
    row("Combo bonus", 30.f, rows._combo, rows.txtCombo_);
    row("Speed bonus", -30.f, rows._playtime, rows.txtPlaytime_);
    return rows;
}

void UI_DisplayBattleBonusCoins::Start() {
    GamePlay* g = GamePlay::Instance();
    // If the battle ended before Start ran, OnGameOver may already have shown rows, and hiding
    // them here would undo that.
    if (g && g->isGameOver()) return;
    for (auto* h : {&_combo, &_playtime})
        if (engine::GameObject* o = h->Get()) o->SetActive(false);
}

void UI_DisplayBattleBonusCoins::OnEnable() {
    GamePlay::event_GameOver.Subscribe([this] { OnGameOver(); }, this);
}

void UI_DisplayBattleBonusCoins::OnDisable() {
    GamePlay::event_GameOver.UnsubscribeOwner(this);
}

void UI_DisplayBattleBonusCoins::OnGameOver() {
    GamePlay* g = GamePlay::Instance();
    if (!g) return;
    const int combo = g->bonusCoins_combo();
    const int time = g->bonusCoins_playtime();
    // A bonus of zero hides its row. The texts are written either way, with sprite index 0 being
    // the coin set by UseCoinSprite.
    if (engine::GameObject* o = _combo.Get()) o->SetActive(combo > 0);
    if (engine::GameObject* o = _playtime.Get()) o->SetActive(time > 0);
    if (engine::UiText* t = txtCombo_.Get()) t->text = "<sprite index=0>+" + std::to_string(combo);
    if (engine::UiText* t = txtPlaytime_.Get())
        t->text = "<sprite index=0>+" + std::to_string(time);
}

// Reports the row's own flag, which can be true before the panel around it appears.
bool UI_DisplayBattleBonusCoins::comboShown() const {
    return _combo && _combo.Get()->activeSelf();
}
bool UI_DisplayBattleBonusCoins::playtimeShown() const {
    return _playtime && _playtime.Get()->activeSelf();
}
engine::UiText* UI_DisplayBattleBonusCoins::txtComboCoins() const {
    return txtCombo_.Get();
}
engine::UiText* UI_DisplayBattleBonusCoins::txtPlaytimeCoins() const {
    return txtPlaytime_.Get();
}

}  // namespace gameplay
