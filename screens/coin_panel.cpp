/*
 * Keeps the coin counter in step with CoinManager and turns balance changes into motion. A change
 * event reaches the panel, which jumps to a lower balance or counts up to a higher one, and the
 * burst, which sends coins to the counter's picture. The plus button and the not-enough-coins
 * event both lead to the advert offer, which holds the time scale at 0 while open. Routines that
 * run on scaled time therefore stand still behind the offer and carry on after it closes.
 */
#include "screens/coin_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "progression/coin_manager.h"
#include "progression/rank_manager.h"
#include "progression/rewarded_ads.h"
#include "screens/lobby_kit.h"
#include "services/analytics/analytics_event_manager.h"

namespace gameplay {
namespace {

constexpr glm::vec2 kPanelSize{360.f, 104.f};  // canvas units
constexpr float kRecheckAfterOffer = 2.f;      // seconds (scaled) before offering again

bool AdsReady() {
    return RewardedAds::Ready();
}

}  // namespace

// Counter --------------------------------------------------------------------------------

UI_CoinPanel& UI_CoinPanel::Create(engine::Transform& parent, glm::vec2 anchor, glm::vec2 pos) {
    auto& root =
        lobbyui::Rect(parent, "UI_CoinPanel", anchor, kPanelSize, pos, {anchor.x, anchor.y});
    lobbyui::Slab(root.gameObject(), palette::kNight, kPanelSize.y * 0.5f);
    // This has to stay the panel's first child: the lobby's top panel passes GetChild(0) to the
    // coin burst as the place to fly to.
    auto& coin = lobbyui::Rect(root.transform(), "coin", {0.f, 0.5f}, {84.f, 84.f}, {52.f, 0.f});
    lobbyui::Slab(coin.gameObject(), glm::vec4(1.f)).sprite = lobbyui::CoinSprite();
    auto& number = lobbyui::Rect(root.transform(), "txt", {0.f, 0.5f}, {180.f, 90.f}, {100.f, 0.f},
                                 {0.f, 0.5f});
    auto& panel = root.gameObject().AddComponent<UI_CoinPanel>();
    panel._txt = &lobbyui::Label(number.transform(), "", palette::kButtonSize, true,
                                 palette::kPaper, engine::TextAnchor::MiddleLeft);
    lobbyui::Button plus =
        lobbyui::MakeButton(root.transform(), "btn_plus", "+", palette::kConfirmButton, {1.f, 0.5f},
                            {84.f, 84.f}, {-52.f, 0.f}, 60.f);
    panel._btnPlus = plus.button;
    // The pulsing "FREE" label under the counter while an advert can pay coins.
    auto& free =
        lobbyui::Rect(root.transform(), "lb_free_coins", {0.5f, 0.f}, {300.f, 56.f}, {0.f, -34.f});
    lobbyui::Slab(free.gameObject(), palette::kGold, 28.f);
    lobbyui::Label(free.transform(), "FREE COINS", palette::kSmallSize, true, palette::kInk);
    panel._lbGetFreeCoins = &free.transform();
    free.gameObject().SetActive(false);
    return panel;
}

int UI_CoinPanel::_totalCoins() {
    return CoinManager::totalCoins();
}

const std::string& UI_CoinPanel::shownText() const {
    static const std::string none;
    return _txt ? _txt->text : none;
}

void UI_CoinPanel::ShowTotal(int total) {
    if (engine::UiText* t = _txt.Get()) {
        std::string s = lobbyui::GroupDigits(total);
        if (s.empty()) s = "0";  // an empty counter reads as broken
        if (t->text != s) t->text = std::move(s);
    }
}

void UI_CoinPanel::Start() {
    ShowTotal(_totalCoins());
    if (engine::UiButton* b = _btnPlus.Get()) {
        // The button keeps this callback and nothing here unsubscribes it, so it holds a handle
        // and does nothing once the panel is gone.
        engine::Handle<UI_CoinPanel> self(this);
        b->onClick.Subscribe([self] {
            if (UI_CoinPanel* p = self.Get()) p->GetMoreCoin();
        });
    }
    if (engine::Transform* lb = _lbGetFreeCoins.Get()) {
        auto* g = lb->gameObject().GetComponent<engine::CanvasGroup>();
        _canvaslbFreeCoins = g ? g : &lb->gameObject().AddComponent<engine::CanvasGroup>();
    }
    // Enabled before its parts were wired: the offer's state is decided again now.
    if (_check) StopRoutine(_check);
    _check = StartRoutine(DoCheckGetMoreCoin());
}

void UI_CoinPanel::OnEnable() {
    ShowTotal(_totalCoins());
    CoinManager::onCoinUpdated.Subscribe([this](int total) { OnCoinChanged(total); }, this);
    CoinManager::onNotEnoughCoins.Subscribe([this] { GetMoreCoin(); }, this);
    _check = StartRoutine(DoCheckGetMoreCoin());
}

void UI_CoinPanel::OnDisable() {
    CoinManager::onCoinUpdated.UnsubscribeOwner(this);
    CoinManager::onNotEnoughCoins.UnsubscribeOwner(this);
    StopAllRoutines();
    // Stopped routines do not reach the lines that clear their own marks, so the ids are zeroed
    // here; otherwise counting() would stay true.
    _doRunningText = 0;
    _check = 0;
}

// A loss or an unchanged balance is shown at once and cancels a running count, which would
// otherwise keep writing its older figures over the new total.
void UI_CoinPanel::OnCoinChanged(int totalCoins) {
    if (CoinManager::lastCoinChangedAmount() <= 0) {
        if (_doRunningText) StopRoutine(_doRunningText);
        _doRunningText = 0;
        ShowTotal(totalCoins);
        return;
    }
    _doRunningText = StartRoutine(DoRunningText(totalCoins));
}

engine::Routine UI_CoinPanel::DoRunningText(int total) {
    const engine::RoutineId mine = _doRunningText;
    // With a total of 1500 after a gain of 500, the count starts at 1000 and shows 1250 at u =
    // 0.5. The start is worked out before the wait because a later change replaces the amount held
    // by CoinManager.
    const float from = static_cast<float>(total - CoinManager::lastCoinChangedAmount());
    co_await engine::WaitForSeconds(kWaitRunText);
    float u = 0.f;
    // Running past 1 makes the last step use u clamped to 1, which is the full total. At 3 per
    // second the count takes about 0.4 seconds.
    while (u < 1.1f) {
        u += engine::Time::deltaTime() * 3.f;
        ShowTotal(
            static_cast<int>(from + (static_cast<float>(total) - from) * std::clamp(u, 0.f, 1.f)));
        co_await engine::NextFrame();
    }
    // Ends on the live balance rather than on total, so a change that came during the count is not
    // painted over.
    ShowTotal(_totalCoins());
    // Another count may have started meanwhile; only the latest clears the mark.
    if (_doRunningText == mine) _doRunningText = 0;
}

void UI_CoinPanel::Update() {
    engine::Transform* lb = _lbGetFreeCoins.Get();
    engine::CanvasGroup* g = _canvaslbFreeCoins.Get();
    if (!lb || !g || !lb->gameObject().activeSelf()) return;
    g->alpha = 0.3f + 0.7f * std::min(std::abs(std::sin(2.f * engine::Time::time())), 1.f);
}

// Hides the offer, then polls once a second until an advert is available. If the advert service is
// not ready it ends with the offer hidden, and the next look comes from Start, OnEnable or
// RecheckLater.
engine::Routine UI_CoinPanel::DoCheckGetMoreCoin() {
    ShowGetMoreCoin(false);
    if (!AdsReady()) co_return;
    while (!RewardedAds::IsRewaredAdAvailable()) co_await engine::WaitForSeconds(1.f);
    ShowGetMoreCoin(true);
}

// The wait counts scaled time, which does not advance while the popup holds the time scale at 0,
// so the two seconds run after the offer has closed.
engine::Routine UI_CoinPanel::RecheckLater() {
    co_await engine::WaitForSeconds(kRecheckAfterOffer);
    _check = StartRoutine(DoCheckGetMoreCoin());
}

void UI_CoinPanel::ShowGetMoreCoin(bool show) {
    if (engine::UiButton* b = _btnPlus.Get()) b->interactable = show;
    if (engine::Transform* lb = _lbGetFreeCoins.Get()) lb->gameObject().SetActive(show);
}

void UI_CoinPanel::GetMoreCoin() {
    // An open offer keeps the time scale at 0, so this test also stops a second popup from opening
    // over the first, for instance on another not-enough-coins event.
    if (!AdsReady() || engine::Time::timeScale() <= 0.f) return;
    UI_GetCoinPopup::Create(world());
    ShowGetMoreCoin(false);
    if (_check) StopRoutine(_check);
    StartRoutine(RecheckLater());
}

// Offer ----------------------------------------------------------------------------------

UI_GetCoinPopup& UI_GetCoinPopup::Create(engine::World& world) {
    // With no advert available the popup closes itself during the final SetActive(true), so the
    // returned reference may be to an inactive object already marked for destruction.
    engine::Canvas& canvas = lobbyui::MakeCanvas(world, "UI_GetCoinPopup", lobbyui::kPopupOrder);
    engine::GameObject& root = canvas.gameObject();
    root.SetActive(false);  // wired up first, then enabled
    // Scrim first, card second: OpenAnimation finds the card as child 1.
    lobbyui::Scrim(root.transform());
    auto& card = lobbyui::Panel(root.transform(), "card", {840.f, 720.f}, palette::kDarkPanel);
    auto& popup = root.AddComponent<UI_GetCoinPopup>();
    auto& title =
        lobbyui::Rect(card.transform(), "title", {0.5f, 1.f}, {760.f, 110.f}, {0.f, -90.f});
    lobbyui::Label(title.transform(), "FREE COINS", palette::kTitleSize, true, palette::kGold);
    auto& coin = lobbyui::Rect(card.transform(), "coin", {0.5f, 0.5f}, {150.f, 150.f}, {0.f, 90.f});
    lobbyui::Slab(coin.gameObject(), glm::vec4(1.f)).sprite = lobbyui::CoinSprite();
    auto& amount =
        lobbyui::Rect(card.transform(), "txt_coin", {0.5f, 0.5f}, {700.f, 100.f}, {0.f, -40.f});
    popup._txtCoin =
        &lobbyui::Label(amount.transform(), "", palette::kTitleSize, true, palette::kPaper);
    auto& note =
        lobbyui::Rect(card.transform(), "txt_note", {0.5f, 0.f}, {760.f, 50.f}, {0.f, 40.f});
    popup._txtNote = &lobbyui::Label(note.transform(), "Watch a short video for the coins",
                                     palette::kSmallSize, false, palette::kMuted);
    engine::Handle<UI_GetCoinPopup> self(&popup);
    lobbyui::Button watch =
        lobbyui::MakeButton(card.transform(), "btn_watch", "WATCH", palette::kRewardButton,
                            {0.5f, 0.f}, {380.f, 130.f}, {-200.f, 170.f});
    watch.button->onClick.Subscribe([self] {
        if (UI_GetCoinPopup* p = self.Get()) p->OnWatch();
    });
    lobbyui::Button close =
        lobbyui::MakeButton(card.transform(), "btn_close", "CLOSE", palette::kCloseButton,
                            {0.5f, 0.f}, {320.f, 130.f}, {210.f, 170.f});
    close.button->onClick.Subscribe([self] {
        if (UI_GetCoinPopup* p = self.Get()) p->OnClose();
    });
    root.SetActive(true);
    return popup;
}

int UI_GetCoinPopup::_getAmount() const {
    return baseCoins * RankManager::youLeague();
}

void UI_GetCoinPopup::OnEnable() {
    // Saved before the advert check, because OnClose leads to OnDisable, which writes this value
    // back on that path too.
    _timeScale = engine::Time::timeScale();
    if (!RewardedAds::IsRewaredAdAvailable()) {
        OnClose();
        return;
    }
    engine::Time::SetTimeScale(0.f);
    if (engine::UiText* t = _txtCoin.Get()) t->text = lobbyui::GroupDigits(_getAmount());
    StartRoutine(OpenAnimation());
}

void UI_GetCoinPopup::OnDisable() {
    engine::Time::SetTimeScale(_timeScale);
    StopAllRoutines();
}

engine::Routine UI_GetCoinPopup::OpenAnimation() {
    engine::Transform* card = transform().GetChild(1);  // after the scrim
    if (!card) co_return;
    card->SetLocalScale(glm::vec3(0.f));
    float u = 0.f;
    while (u < 1.1f) {
        // Unscaled time is needed because the popup has just stopped the scaled clock. Each step
        // covers the share u of what is left, and the last one, with u clamped to 1, lands on full
        // size.
        u += engine::Time::unscaledDeltaTime() * 10.f;
        const glm::vec3 s = card->localScale();
        card->SetLocalScale(s + (glm::vec3(1.f) - s) * std::clamp(u, 0.f, 1.f));
        co_await engine::NextFrame();
    }
}

// If GetRewardCoins accepts the request the popup stays open and the callback closes it; a refusal
// closes it at once. The callback holds a handle because the player can press CLOSE first.
void UI_GetCoinPopup::OnWatch() {
    if (watching_) return;  // one advert per offer
    engine::Handle<UI_GetCoinPopup> self(this);
    if (CoinManager::GetRewardCoins(_getAmount(), [self] {
            if (UI_GetCoinPopup* p = self.Get()) p->OnClose();
        })) {
        watching_ = true;
        vantro::analytics::AnalyticsEventManager::ClaimGetMoreCoins();
        if (engine::UiText* n = _txtNote.Get()) n->text = "The video is on its way...";
        return;
    }
    OnClose();
}

void UI_GetCoinPopup::OnClose() {
    world().Destroy(gameObject());
    gameObject().SetActive(false);  // gives the time scale back now, not at the frame's end
}

// Burst ----------------------------------------------------------------------------------

UI_CoinGetEffect& UI_CoinGetEffect::Create(engine::World& world, engine::Transform& target) {
    engine::GameObject& obj = world.CreateObject("UI_CoinGetEffect");
    obj.SetActive(false);
    auto& fx = obj.AddComponent<UI_CoinGetEffect>();
    fx.target_ = &target;
    engine::Canvas& canvas =
        lobbyui::MakeCanvas(world, "coin_burst", fx.sortOrder, &obj.transform());
    canvas.acceptsPointer = false;
    fx._canvas = &canvas;
    auto& coin = lobbyui::Rect(canvas.transform(), "img_coin", {0.5f, 0.5f}, {72.f, 72.f});
    auto& img = lobbyui::Slab(coin.gameObject(), glm::vec4(1.f));
    img.sprite = lobbyui::CoinSprite();
    fx._imgCoin = &img;
    auto& wink = lobbyui::Rect(canvas.transform(), "wink", {0.5f, 0.5f}, {120.f, 120.f});
    wink.gameObject().AddComponent<engine::CanvasGroup>();
    for (int i = 0; i < 3; ++i) {
        auto& spark = lobbyui::Rect(wink.transform(), "spark", {0.5f, 0.5f}, {46.f, 46.f});
        lobbyui::Slab(spark.gameObject(), palette::kPaper).sprite = lobbyui::StarSprite();
    }
    fx._wink = &wink.gameObject();
    obj.SetActive(true);
    return fx;
}

int UI_CoinGetEffect::CoinsFor(int amount) const {
    // With the defaults a gain of 50 gives 2 and is raised to 3 coins, 200 gives 8, and 1000 gives
    // 40 and is cut to 20. The inner max prevents a division by zero.
    return std::clamp(amount / std::max(coinsDivider, 1), minCoins, maxCoins);
}

void UI_CoinGetEffect::OnEnable() {
    if (engine::UiImage* c = _imgCoin.Get()) c->gameObject().SetActive(false);
    if (engine::GameObject* w = _wink.Get()) w->SetActive(false);
    CoinManager::onCoinUpdated.Subscribe([this](int total) { CreateCoin(total); }, this);
}

void UI_CoinGetEffect::OnDisable() {
    CoinManager::onCoinUpdated.UnsubscribeOwner(this);
}

void UI_CoinGetEffect::Update() {
    engine::Transform* t = target_.Get();
    engine::Canvas* c = _canvas.Get();
    if (!t || !c) return;
    auto* r = t->gameObject().GetComponent<engine::RectTransform>();
    if (!r) return;
    // Turns the counter's place on the screen into this canvas's units. The result becomes the
    // local position, which each flying coin reads as its destination.
    const glm::vec2 at = c->ScreenToCanvasPoint(r->screenRect().center());
    transform().SetLocalPosition({at.x, at.y, 0.f});
}

void UI_CoinGetEffect::CreateCoin(int) {
    const int gained = CoinManager::lastCoinChangedAmount();
    if (gained <= 0) return;
    engine::Canvas* canvas = _canvas.Get();
    engine::UiImage* tmpl = _imgCoin.Get();
    if (!canvas || !tmpl) return;
    canvas->sortingOrder = sortOrder;
    const int n = CoinsFor(gained);
    for (int i = 0; i < n; ++i) {
        engine::UiImage* img = nullptr;
        // Landed coins are reused oldest first. A handle whose image is gone is dropped and the
        // search goes on; a new coin is made only when the pool runs dry.
        while (!_pool.empty() && !img) {
            img = _pool.front().Get();
            _pool.erase(_pool.begin());
        }
        if (!img) {
            auto& r = lobbyui::Rect(canvas->transform(), "coin", {0.5f, 0.5f}, {72.f, 72.f});
            img = &lobbyui::Slab(r.gameObject(), glm::vec4(1.f));
            img->sprite = tmpl->sprite;
            r.gameObject().SetActive(false);
        }
        // Counted before the routine starts; Coin lowers it once, on its early exit or when the
        // flight ends.
        ++flying_;
        StartRoutine(Coin(img));
    }
}

// One coin bursts out from the spawn point, pauses, flies to the counter, returns to the pool and
// may start the wink. Its image can be destroyed during a co_await, so the rect is looked up
// through the handle again after waiting instead of being kept.
engine::Routine UI_CoinGetEffect::Coin(engine::Handle<engine::UiImage> handle) {
    auto rect = [&]() -> engine::RectTransform* {
        engine::UiImage* img = handle.Get();
        return img ? img->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    };
    engine::RectTransform* r = rect();
    if (!r) {
        --flying_;
        co_return;
    }
    engine::random::Stream& rng = engine::random::Named(engine::random::kMenuStream);
    r->gameObject().SetActive(true);
    r->SetRotation(rng.Range(-10.f, 10.f));
    const glm::vec2 from(spawnPositionFrom.x, spawnPositionFrom.y);
    r->SetAnchoredPosition(from);
    const glm::vec2 spread = from + rng.InsideUnitCircle() * coinSpread;
    float u = 0.f;
    while (u < 1.f) {
        u += engine::Time::deltaTime() * 10.f;
        if (!(r = rect())) break;
        const glm::vec2 p = r->anchoredPosition();
        r->SetAnchoredPosition(p + (spread - p) * std::clamp(u, 0.f, 1.f));
        co_await engine::NextFrame();
    }
    co_await engine::WaitForSeconds(rng.Range(0, 2) == 0 ? 0.1f : 0.15f);
    const float s = rng.Range(speed - 2.f, speed + 2.f);
    u = 0.f;
    // Flight to the counter: this component's own place in the effect canvas.
    for (;;) {
        if (!(r = rect())) break;
        // The destination is read every frame because the counter can move. As u keeps growing,
        // the coin covers a larger share of the remaining way each time, and from u = 1 on it is
        // placed exactly on the target.
        const glm::vec2 to(transform().localPosition().x, transform().localPosition().y);
        const glm::vec2 p = r->anchoredPosition();
        if (glm::length(to - p) <= 4.f) break;  // about a tenth of a coin
        u += engine::Time::deltaTime() * s;
        r->SetAnchoredPosition(p + (to - p) * std::clamp(u, 0.f, 1.f));
        co_await engine::NextFrame();
    }
    --flying_;
    if (!(r = rect())) co_return;
    r->gameObject().SetActive(false);
    _pool.push_back(handle);
    engine::GameObject* wink = _wink.Get();
    // One wink serves all coins: a coin landing while it is already showing adds nothing.
    if (!wink || wink->activeSelf()) co_return;
    wink->SetActive(true);
    auto* wr = wink->GetComponent<engine::RectTransform>();
    const glm::vec2 to(transform().localPosition().x, transform().localPosition().y);
    wr->SetAnchoredPosition(to);
    const glm::vec3 target(rng.Range(1.f, 1.3f));
    wr->SetLocalScale(target * 0.6f);
    for (size_t i = 0; i < 3; ++i) {
        engine::Transform* part = wink->transform().GetChild(i);
        if (!part) continue;
        part->gameObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition(
            rng.InsideUnitCircle() * rng.Range(70.f, 80.f));
    }
    float v = 0.f;
    // The pop starts at 0.6 of its target size and grows for 0.1 seconds. With two frames of 0.05
    // seconds the steps cover 0.25 and then 0.5 of the rest, giving 0.7 and 0.85 of the target.
    while (v < 0.1f) {
        v += engine::Time::deltaTime();
        if (!(wink = _wink.Get())) co_return;
        const glm::vec3 sc = wr->localScale();
        wr->SetLocalScale(sc + (target - sc) * std::clamp(5.f * v, 0.f, 1.f));
        co_await engine::NextFrame();
    }
    wink->SetActive(false);
}

}  // namespace gameplay
