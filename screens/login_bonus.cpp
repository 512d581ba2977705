/*
 * Builds two reward popups in code and runs them from claim to close. Each asks DailyRewardManager
 * on being enabled whether a reward is due, and turns itself off if not. In the login bonus both
 * claim buttons lead to GotRewardsAndNext, then to ShowSummary and the Stamp animation, with the
 * skill summary screen in between when the result is "skill". The coin gift keeps its panel hidden
 * until an advert is ready, settles the coins through CoinManager and destroys itself. Create
 * fills the handles that the other methods read, and a _claimed flag in each popup keeps a second
 * press from paying again.
 */
#include "screens/login_bonus.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "progression/coin_manager.h"
#include "progression/daily_reward_manager.h"
#include "progression/rewarded_ads.h"
#include "progression/skill_info.h"
#include "screens/lobby_kit.h"
#include "screens/lobby_skill.h"
#include "services/adz/adz.h"
#include "services/analytics/analytics_event_manager.h"

namespace gameplay {
namespace {

// What each day of the cycle pays at x1 (the daily rules pay it).
struct DayReward {
    int coins;
    // Card ids. An id completes the name of its icon, so 1009 is drawn from
    // "Skills/Icon/skill_1009".
    std::vector<int> cards;
};
// These amounts only feed the picture, while the claim itself goes through
// DailyRewardManager::GotDayRewards, so the two have to be changed together. The default case
// serves day 7, and also any day outside 1 to 6.
DayReward RewardOf(int day) {
    switch (day) {
        case 1:
            return {1000, {}};
        case 2:
            return {2000, {}};
        case 3:
            return {0, {1009}};
        case 4:
            return {3000, {}};
        case 5:
            return {4000, {}};
        case 6:
            return {0, {1010}};
        default:
            return {5000, {1006, 1007, 1008}};
    }
}

// Lays the week out as four cells above three, each row centred on its own. Days 1 to 4 get x =
// -270, -90, 90 and 270; days 5 to 7 get -180, 0 and 180. Days count from 1, hence the day - 1
// before dividing. The cell is returned so that the caller can read its position and place a stamp
// on it.
engine::RectTransform& StampCell(engine::Transform& parent, int day) {
    const int col = (day - 1) % 4, row = (day - 1) / 4;
    const float x = row == 0 ? (col - 1.5f) * 180.f : (col - 1.f) * 180.f;
    auto& cell = lobbyui::Rect(parent, "day_" + std::to_string(day), {0.5f, 0.5f}, {160.f, 160.f},
                               {x, row == 0 ? 90.f : -90.f});
    lobbyui::Slab(cell.gameObject(), palette::Rgb(0x323852), 24.f);
    auto& label =
        lobbyui::Rect(cell.transform(), "label", {0.5f, 1.f}, {150.f, 40.f}, {0.f, -26.f});
    lobbyui::Label(label.transform(), "DAY " + std::to_string(day), palette::kSmallSize, true,
                   palette::kPaper);
    return cell;
}

}  // namespace

// Login bonus ----------------------------------------------------------------------------

void UI_LogingBonus::BuildRewardPicture(engine::Transform& parent, int day, int mult) {
    const DayReward r = RewardOf(day);
    auto& root = lobbyui::Fill(parent, "reward");
    // A day with both coins and cards stacks them: coin at 70, amount at 0, cards at -70, card
    // count at -135. A day with just one kind puts its picture at 30 and its text at -60.
    const bool both = r.coins > 0 && !r.cards.empty();
    if (r.coins > 0) {
        auto& coin = lobbyui::Rect(root.transform(), "coin", {0.5f, 0.5f}, {110.f, 110.f},
                                   {0.f, both ? 70.f : 30.f});
        lobbyui::Slab(coin.gameObject(), glm::vec4(1.f)).sprite = lobbyui::CoinSprite();
        auto& amount = lobbyui::Rect(root.transform(), "amount", {0.5f, 0.5f}, {320.f, 56.f},
                                     {0.f, both ? 0.f : -60.f});
        // The product is taken in 64 bits. Day 7 at x5 shows 5000 * 5 = 25000.
        lobbyui::Label(amount.transform(),
                       lobbyui::GroupDigits(static_cast<long long>(r.coins) * mult),
                       palette::kButtonSize, true, palette::kGold);
    }
    for (size_t i = 0; i < r.cards.size(); ++i) {
        // Centres the row of cards whatever their number: three cards stand at -96, 0 and 96, a
        // single one at 0.
        const float x = (static_cast<float>(i) - (r.cards.size() - 1) * 0.5f) * 96.f;
        auto& card = lobbyui::Rect(root.transform(), "card", {0.5f, 0.5f}, {88.f, 88.f},
                                   {x, both ? -70.f : 30.f});
        lobbyui::Slab(card.gameObject(), glm::vec4(1.f)).sprite =
            lobbyui::Picture("Skills/Icon/skill_" + std::to_string(r.cards[i]));
    }
    if (!r.cards.empty()) {
        auto& amount = lobbyui::Rect(root.transform(), "cards", {0.5f, 0.5f}, {320.f, 50.f},
                                     {0.f, both ? -135.f : -60.f});
        // The multiplier is the number of copies of each card, not the number of different cards.
        // Day 3 at x1 reads "1 card"; day 7 at x5 reads "5 cards each", for its three cards.
        lobbyui::Label(amount.transform(),
                       std::to_string(mult) + (mult == 1 ? " card" : " cards") +
                           (r.cards.size() > 1 ? " each" : ""),
                       palette::kBodySize, true, palette::kPaper);
    }
}

UI_LogingBonus& UI_LogingBonus::Create(engine::World& world) {
    engine::Canvas& canvas = lobbyui::MakeCanvas(world, "UI_LogingBonus", lobbyui::kPopupOrder);
    engine::GameObject& root = canvas.gameObject();
    // The root is made inactive before the component is added, so the popup is built hidden and
    // OnEnable has its handles ready when a caller first shows it.
    root.SetActive(false);
    auto& bonus = root.AddComponent<UI_LogingBonus>();
    engine::Handle<UI_LogingBonus> self(&bonus);
    // The handler holds a handle and looks the popup up at each press, so a press that arrives
    // after the popup is gone does nothing.
    auto bind = [self](engine::UiButton* b, void (UI_LogingBonus::*fn)()) {
        b->onClick.Subscribe([self, fn] {
            if (UI_LogingBonus* l = self.Get()) (l->*fn)();
        });
    };
    lobbyui::Scrim(root.transform());
    auto& bg = lobbyui::Panel(root.transform(), "bg", {960.f, 800.f}, palette::kDarkPanel);
    bonus._bg = &bg.gameObject();
    auto& title = lobbyui::Rect(bg.transform(), "title", {0.5f, 1.f}, {880.f, 100.f}, {0.f, -70.f});
    lobbyui::Label(title.transform(), "DAILY BONUS", palette::kTitleSize, true, palette::kGold);
    auto& day = lobbyui::Rect(bg.transform(), "txt_day", {0.5f, 1.f}, {880.f, 50.f}, {0.f, -140.f});
    bonus._txtDay = &lobbyui::Label(day.transform(), "", palette::kBodySize, true, palette::kPaper);

    // The choice page.
    auto& main = lobbyui::Fill(bg.transform(), "main");
    bonus._main = &main.gameObject();
    for (int k = 0; k < 2; ++k) {
        const bool x5 = k == 1;
        auto& slot = lobbyui::Rect(main.transform(), x5 ? "x5_disp" : "normal_disp", {0.5f, 0.5f},
                                   {400.f, 340.f}, {x5 ? 215.f : -215.f, 10.f});
        lobbyui::Slab(slot.gameObject(), x5 ? palette::Rgb(0x4A3F22) : palette::Rgb(0x323852),
                      28.f);
        // The reward picture gets a parent of its own inside the slot. OnEnable can then clear
        // everything under it and redraw, while the slot and its background stay.
        auto& spot = lobbyui::Fill(slot.transform(), "spot");
        (x5 ? bonus._x5Disp : bonus._normalDisp) = &spot.transform();
        lobbyui::Button b = lobbyui::MakeButton(
            main.transform(), x5 ? "btn_x5" : "btn_normal", x5 ? "x5  WATCH" : "CLAIM",
            x5 ? palette::kRewardButton : palette::kConfirmButton, {0.5f, 0.f}, {360.f, 120.f},
            {x5 ? 215.f : -215.f, 110.f}, 44.f);
        bind(b.button, x5 ? &UI_LogingBonus::OnPressX5 : &UI_LogingBonus::OnPressNormal);
    }
    auto& note =
        lobbyui::Rect(main.transform(), "txt_note", {0.5f, 0.f}, {880.f, 44.f}, {0.f, 40.f});
    bonus._txtNote =
        &lobbyui::Label(note.transform(), "", palette::kSmallSize, true, palette::kDanger);

    // The stamp page.
    auto& summary = lobbyui::Fill(bg.transform(), "summary");
    bonus._summary = &summary.gameObject();
    // The cells are built first and their positions kept, because the stamps hang under a separate
    // parent. That parent draws them over the cells and lets Stamp hide the whole set at once
    // while the empty cells remain. The offset of -16 moves a stamp down, away from the "DAY"
    // label at the top of its cell.
    std::vector<glm::vec2> at;
    for (int d = 1; d <= 7; ++d) at.push_back(StampCell(summary.transform(), d).anchoredPosition());
    auto& stamps = lobbyui::Fill(summary.transform(), "stamps");
    bonus._stamps = &stamps.gameObject();
    for (int d = 1; d <= 7; ++d) {
        auto& stamp =
            lobbyui::Rect(stamps.transform(), "stamp_" + std::to_string(d), {0.5f, 0.5f},
                          {100.f, 100.f}, at[static_cast<size_t>(d - 1)] + glm::vec2(0.f, -16.f));
        lobbyui::Slab(stamp.gameObject(), palette::kPositive).sprite = lobbyui::DiscSprite();
        lobbyui::Label(stamp.transform(), "OK", palette::kBodySize, true, palette::kPaper);
    }
    lobbyui::Button close =
        lobbyui::MakeButton(bg.transform(), "btn_close", "CLOSE", palette::kCloseButton,
                            {0.5f, 0.f}, {320.f, 110.f}, {0.f, 90.f});
    bind(close.button, &UI_LogingBonus::OnClose);
    bonus._btnClose = close.object;
    // One order above this popup, which is still showing behind it when the skill summary opens.
    bonus._skillUpSummaryScreen = &UI_SkillUpSummaryScreen::Create(world, lobbyui::kPopupOrder + 1);
    return bonus;
}

// Resets the popup for each showing, since OnClose only hides it and the same object is used
// again. The choice page comes back, and the stamp page and close button stay hidden until a claim
// has been made.
void UI_LogingBonus::OnEnable() {
    if (!DailyRewardManager::LoginRewardsAvailabe()) {
        gameObject().SetActive(false);
        return;
    }
    _claimed = false;
    // Read once per showing. The title, both pictures and the stamp card all use this stored day,
    // so they agree with each other even after the claim.
    rewardDays = DailyRewardManager::rewardDays();
    engine::log::Info("rewards days " + std::to_string(rewardDays));
    if (engine::GameObject* m = _main.Get()) m->SetActive(true);
    if (engine::GameObject* s = _summary.Get()) s->SetActive(false);
    if (engine::GameObject* b = _btnClose.Get()) b->SetActive(false);
    if (engine::UiText* t = _txtDay.Get()) t->text = "Day " + std::to_string(rewardDays) + " of 7";
    if (engine::UiText* t = _txtNote.Get()) t->text.clear();
    for (auto* disp : {_normalDisp.Get(), _x5Disp.Get()}) {
        if (!disp) continue;
        // Walks a copy of the child list, so that destroying children cannot disturb the list
        // being iterated. Without this clearing, a second showing would draw the new picture over
        // the old one.
        for (engine::Transform* c : std::vector<engine::Transform*>(disp->children()))
            world().Destroy(c->gameObject());
        BuildRewardPicture(*disp, rewardDays, disp == _x5Disp.Get() ? 5 : 1);
    }
}

void UI_LogingBonus::OnDisable() {
    // Stamp keeps raw pointers across its waits, so it must not resume once the popup is hidden.
    StopAllRoutines();
}

void UI_LogingBonus::OnPressNormal() {
    if (!_claimed) GotRewardsAndNext(1);
}

// Asking for the video does not set _claimed. If it is refused or fails, the note says so and both
// buttons still work.
void UI_LogingBonus::OnPressX5() {
    if (_claimed) return;
    engine::Handle<UI_LogingBonus> self(this);
    vantro::adz::Adz* adz = vantro::adz::Adz::Instance();
    const bool asked = adz && adz->ShowRewaredAd(
                                  [self] {
                                      // The normal button can be pressed while the video is
                                      // pending, so the flag is tested again here: whichever claim
                                      // comes first pays, and the other is dropped.
                                      if (UI_LogingBonus* l = self.Get(); l && !l->_claimed)
                                          l->GotRewardsAndNext(5);
                                  },
                                  [self] {
                                      if (UI_LogingBonus* l = self.Get())
                                          if (engine::UiText* t = l->_txtNote.Get())
                                              t->text =
                                                  "The video could not play: nothing was used";
                                  });
    if (!asked)
        if (engine::UiText* t = _txtNote.Get()) t->text = "No video ready yet: try again soon";
}

// The flag is raised before paying, so later presses find it set. A "skill" result opens the skill
// summary first and leaves the stamp page to its close handler; any other result, or a missing
// summary screen, goes straight to the stamps.
void UI_LogingBonus::GotRewardsAndNext(int mult) {
    _claimed = true;
    const std::string result = DailyRewardManager::GotDayRewards(mult);
    UI_SkillUpSummaryScreen* summary = _skillUpSummaryScreen.Get();
    if (summary && result == "skill") {
        engine::Handle<UI_LogingBonus> self(this);
        // The summary screen is reused, so handlers from an earlier claim are removed first.
        // Otherwise ShowSummary would run once for each of them and start several Stamp routines.
        summary->onClose.Clear();
        summary->onClose.Subscribe([self] {
            if (UI_LogingBonus* l = self.Get()) l->ShowSummary();
        });
        summary->gameObject().SetActive(true);
        return;
    }
    ShowSummary();
}

void UI_LogingBonus::ShowSummary() {
    if (engine::GameObject* m = _main.Get()) m->SetActive(false);
    if (engine::GameObject* s = _summary.Get()) s->SetActive(true);
    if (engine::GameObject* b = _btnClose.Get()) b->SetActive(true);
    StartRoutine(Stamp());
}

void UI_LogingBonus::OnClose() {
    gameObject().SetActive(false);
}

// Reads the stamp's own flag, not whether it can be seen: it still returns true after the day 7
// ending has hidden the parent of all stamps. A day without a stamp object gives false.
bool UI_LogingBonus::stampShown(int day) const {
    const engine::GameObject* s = _stamps.Get();
    const engine::Transform* t = s ? s->transform().Find("stamp_" + std::to_string(day)) : nullptr;
    return t && t->gameObject().activeSelf();
}

// Plays the card in steps: earlier days are stamped at once, today's stamp drops in after half a
// second and shrinks to size, then the page and panel shake. Day 7 goes on to slide the full card
// out to the left and bring an empty one in from the right.
engine::Routine UI_LogingBonus::Stamp() {
    engine::GameObject* stamps = _stamps.Get();
    if (!stamps) co_return;
    // The day 7 ending leaves this parent hidden, so it has to be shown again for the next run.
    stamps->SetActive(true);
    engine::Transform* today = nullptr;
    for (int d = 1; d <= 7; ++d) {
        engine::Transform* s = stamps->transform().Find("stamp_" + std::to_string(d));
        if (!s) continue;
        s->gameObject().SetActive(d < rewardDays);
        if (d == rewardDays) today = s;
    }
    co_await engine::WaitForSeconds(0.5f);
    // No stamp matches when the day is outside 1 to 7, and the animation ends here.
    if (!today) co_return;
    today->gameObject().SetActive(true);
    today->SetLocalScale(glm::vec3(2.f));
    co_await engine::WaitForSeconds(0.25f);
    // Each frame closes a share of the remaining gap, 50 * deltaTime, capped at 1 so that a slow
    // frame cannot overshoot. At 60 frames a second the share is about 0.83, and the scale goes 2,
    // 1.17, 1.03, 1.005. The gap never quite closes by such steps, hence the 1.02 limit and the
    // exact value set afterwards.
    while (today->localScale().x > 1.02f) {
        const glm::vec3 s = today->localScale();
        today->SetLocalScale(s + (glm::vec3(1.f) - s) *
                                     std::clamp(50.f * engine::Time::deltaTime(), 0.f, 1.f));
        co_await engine::NextFrame();
    }
    today->SetLocalScale(glm::vec3(1.f));
    engine::GameObject* page = _summary.Get();
    engine::GameObject* bg = _bg.Get();
    auto* pageRect = page ? page->GetComponent<engine::RectTransform>() : nullptr;
    auto* bgRect = bg ? bg->GetComponent<engine::RectTransform>() : nullptr;
    // The resting positions are taken before the shake, and every offset is measured from them, so
    // the jolts of up to 8 units do not add up to a drift.
    const glm::vec2 pageHome = pageRect ? pageRect->anchoredPosition() : glm::vec2(0.f);
    const glm::vec2 bgHome = bgRect ? bgRect->anchoredPosition() : glm::vec2(0.f);
    engine::random::Stream& rng = engine::random::Named(engine::random::kMenuStream);
    // t grows by 5 a second, so the shake lasts about 1.1 / 5 = 0.22 seconds at any frame rate.
    for (float t = 0.f; t < 1.1f;) {
        t += 5.f * engine::Time::deltaTime();
        if (pageRect) pageRect->SetAnchoredPosition(pageHome + rng.InsideUnitCircle() * 8.f);
        if (bgRect) bgRect->SetAnchoredPosition(bgHome + rng.InsideUnitCircle() * 8.f);
        co_await engine::NextFrame();
    }
    if (pageRect) pageRect->SetAnchoredPosition(pageHome);
    if (bgRect) bgRect->SetAnchoredPosition(bgHome);
    if (rewardDays < 7 || !pageRect) co_return;
    co_await engine::WaitForSeconds(0.5f);
    // Hidden before the slide, so the card that leaves and returns shows empty cells, ready for a
    // new week.
    stamps->SetActive(false);
    for (float t = 0.f; t < 0.8f;) {
        t += 5.f * engine::Time::deltaTime();
        const glm::vec2 p = pageRect->anchoredPosition();
        pageRect->SetAnchoredPosition(p + (glm::vec2(-900.f, pageHome.y) - p) *
                                              std::clamp(t, 0.f, 1.f));
        co_await engine::NextFrame();
    }
    // The same page plays both cards: once it is far to the left it jumps to the right edge and
    // slides home from there.
    pageRect->SetAnchoredPosition({900.f, pageHome.y});
    for (float t = 0.f; t < 1.1f;) {
        t += 5.f * engine::Time::deltaTime();
        const glm::vec2 p = pageRect->anchoredPosition();
        // The share of the remaining way is t itself, so the move speeds up and reaches home in
        // full once t is 1.
        pageRect->SetAnchoredPosition(p + (pageHome - p) * std::clamp(t, 0.f, 1.f));
        co_await engine::NextFrame();
    }
    pageRect->SetAnchoredPosition(pageHome);
}

// Coin gift ------------------------------------------------------------------------------

UI_DailyRewardsPopup& UI_DailyRewardsPopup::Create(engine::World& world) {
    engine::Canvas& canvas =
        lobbyui::MakeCanvas(world, "UI_DailyRewardsPopup", lobbyui::kPopupOrder);
    engine::GameObject& root = canvas.gameObject();
    root.SetActive(false);
    auto& gift = root.AddComponent<UI_DailyRewardsPopup>();
    // Everything visible hangs under this child, not the root. OnEnable can hide it while the root
    // stays active to run WaitForAdvert.
    auto& panel = lobbyui::Fill(root.transform(), "panel");
    lobbyui::Scrim(panel.transform());
    auto& card = lobbyui::Panel(panel.transform(), "card", {840.f, 700.f}, palette::kDarkPanel);
    gift._panel = &panel.gameObject();
    auto& title =
        lobbyui::Rect(card.transform(), "title", {0.5f, 1.f}, {780.f, 100.f}, {0.f, -80.f});
    lobbyui::Label(title.transform(), "DAILY GIFT", palette::kTitleSize, true, palette::kGold);
    auto& coin = lobbyui::Rect(card.transform(), "coin", {0.5f, 0.5f}, {150.f, 150.f}, {0.f, 90.f});
    lobbyui::Slab(coin.gameObject(), glm::vec4(1.f)).sprite = lobbyui::CoinSprite();
    engine::Handle<UI_DailyRewardsPopup> self(&gift);
    lobbyui::Button x5 =
        lobbyui::MakeButton(card.transform(), "btn_get_rewards", "", palette::kRewardButton,
                            {0.5f, 0.f}, {460.f, 130.f}, {0.f, 230.f}, 44.f);
    gift._txtCoinsMul = x5.label;
    gift._btnX5 = x5.object;
    x5.button->onClick.Subscribe([self] {
        if (UI_DailyRewardsPopup* g = self.Get()) g->OnGetRewards();
    });
    auto& no =
        lobbyui::Rect(card.transform(), "btn_no_thanks", {0.5f, 0.f}, {460.f, 70.f}, {0.f, 110.f});
    // A fully transparent slab that still catches presses, which makes the plain line of text work
    // as a button.
    lobbyui::Slab(no.gameObject(), glm::vec4(0.f)).raycastTarget = true;
    gift._btnNoThanks = &no.gameObject();
    gift._txtCoins =
        &lobbyui::Label(no.transform(), "", palette::kBodySize, false, palette::kMuted);
    no.gameObject().AddComponent<engine::UiButton>().onClick.Subscribe([self] {
        if (UI_DailyRewardsPopup* g = self.Get()) g->OnNoThanks();
    });
    auto& note =
        lobbyui::Rect(card.transform(), "txt_note", {0.5f, 0.f}, {780.f, 44.f}, {0.f, 50.f});
    gift._txtNote =
        &lobbyui::Label(note.transform(), "", palette::kSmallSize, true, palette::kDanger);
    lobbyui::Button close =
        lobbyui::MakeButton(card.transform(), "btn_close", "CLOSE", palette::kCloseButton,
                            {0.5f, 0.f}, {320.f, 90.f}, {0.f, 110.f}, 40.f);
    close.button->onClick.Subscribe([self] {
        if (UI_DailyRewardsPopup* g = self.Get()) g->OnClose();
    });
    // It shares its place with the "no thanks" button, so only one of the two is shown at a time;
    // OnGetRewards swaps them.
    close.object->SetActive(false);
    gift._btnClose = close.object;
    return gift;
}

void UI_DailyRewardsPopup::OnEnable() {
    if (engine::GameObject* p = _panel.Get()) p->SetActive(false);
    if (vantro::adz::Adz::Instance() && DailyRewardManager::LoginRewardsAvailabe()) {
        if (engine::UiText* t = _txtCoinsMul.Get())
            t->text = "x5  " + lobbyui::GroupDigits(5LL * baseCoins);
        if (engine::UiText* t = _txtCoins.Get())
            t->text = "No thanks, just " + lobbyui::GroupDigits(baseCoins);
        StartRoutine(WaitForAdvert());
        return;
    }
    gameObject().SetActive(false);
}

void UI_DailyRewardsPopup::OnDisable() {
    StopAllRoutines();
}

// Checks at once and then every second, with no time limit. Until an advert is ready the popup is
// active but shows nothing, and OnDisable ends the wait.
engine::Routine UI_DailyRewardsPopup::WaitForAdvert() {
    while (!RewardedAds::IsRewaredAdAvailable()) co_await engine::WaitForSeconds(1.f);
    if (engine::GameObject* p = _panel.Get()) p->SetActive(true);
}

void UI_DailyRewardsPopup::OnGetRewards() {
    if (_claimed) return;
    engine::Handle<UI_DailyRewardsPopup> self(this);
    // _claimed takes the answer to whether the advert was accepted, so a refusal leaves both
    // buttons working. An accepted request asks for 5 * 500 = 2500 coins with the default base.
    // The callback may come after OnClose has destroyed the popup, which is why it handles a dead
    // handle instead of ignoring it.
    _claimed = CoinManager::GetRewardCoins(5 * baseCoins, [self] {
        if (UI_DailyRewardsPopup* g = self.Get())
            g->OnGetReward();
        else
            DailyRewardManager::GetCoinRewards();  // paid after the player left: still today's
    });
    if (!_claimed) {
        if (engine::UiText* t = _txtNote.Get()) t->text = "No video ready yet: try again soon";
        return;
    }
    vantro::analytics::AnalyticsEventManager::ClaimDailyRewards();
    // The buttons no longer pay; if the video never plays, this is the way out.
    for (engine::GameObject* b : {_btnX5.Get(), _btnNoThanks.Get()})
        if (b) b->SetActive(false);
    if (engine::GameObject* c = _btnClose.Get()) c->SetActive(true);
}

void UI_DailyRewardsPopup::OnClose() {
    world().Destroy(gameObject());
}

void UI_DailyRewardsPopup::OnNoThanks() {
    if (_claimed) return;
    // Set before the coins are given, so a further press on either button returns early.
    _claimed = true;
    CoinManager::GetCoins(baseCoins, true);
    OnGetReward();
}

// Both ways of taking the gift end here, once CoinManager has dealt with the coins. The call after
// Destroy is static and uses nothing of this object; keep it so, as the popup is already given up
// by then.
void UI_DailyRewardsPopup::OnGetReward() {
    world().Destroy(gameObject());
    DailyRewardManager::GetCoinRewards();
}

}  // namespace gameplay
