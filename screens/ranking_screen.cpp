/*
 * Builds the popup shown after a ranked battle and plays its list animation. Create lays out blank
 * or hidden parts and keeps handles to them; Start then fixes one RankLadder::Move, from the
 * ladder or from SetTest, and the later steps work from that stored plan. Start picks one of two
 * builders: CreateList puts the player inside the list, while CreateRankChangeList scrolls the
 * list beneath a separate fixed bar. Each builder replaces the current list and starts a coroutine
 * that animates it. Row positions, the bar's position and the scroll offsets all derive from
 * _barHeight and must stay in step.
 */
#include "screens/ranking_screen.h"

#include <algorithm>
#include <cmath>

#include "battle/hud_kit.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "presentation/utils.h"
#include "progression/coin_manager.h"
#include "progression/game_flow.h"
#include "progression/rank_manager.h"
#include "screens/league_reward_popup.h"
#include "screens/screen_kit.h"
#include "services/analytics/analytics_event_manager.h"

namespace gameplay::utils {
namespace {

constexpr float kRowWidth = 820.f;
// Rows are 104 high but slots are _barHeight (115) apart, so a row sits 5.5 units below the top of
// its slot and neighbours have an 11 unit gap.
constexpr float kRowHeight = 104.f;
constexpr float kGrow = 1.12f;

int RandomRange(int lo, int hi) {
    return engine::random::Named(engine::random::kMenuStream).Range(lo, hi);
}

// Linear blend with t held to 0..1. The motions feed the current value back in as the start, so
// each frame closes the fraction t of what is left: from scale 1 towards 1.12, t = 0.5 gives 1.06.
// The landing is exact because t reaches 1 on the last step.
float Approach(float from, float to, float t) {
    return from + (to - from) * std::clamp(t, 0.f, 1.f);
}

struct RowParts {
    engine::Handle<engine::UiText> name, rank, points;
};

// A row's texts, found by their object names.
engine::UiText* Part(engine::RectTransform& row, const char* name) {
    // The label sits one level below the named rect, so the search finds the child with that name
    // and takes the first text among its children. No match gives null, which callers check.
    for (engine::Transform* c : row.transform().children())
        if (c->gameObject().name() == name)
            for (engine::Transform* t : c->children())
                if (auto* txt = t->gameObject().GetComponent<engine::UiText>()) return txt;
    return nullptr;
}

// Builds a blank row placed from its parent's top edge, so a negative y counts downwards. The
// three object names are the keys by which Part finds the texts again; renaming one here makes
// FillRow skip it silently.
engine::RectTransform& BuildRow(engine::Transform& parent, glm::vec4 color) {
    engine::RectTransform& row =
        hud::Rect(parent, "row", {0.5f, 1.f}, {kRowWidth, kRowHeight}, {0.f, 0.f}, {0.5f, 1.f});
    hud::Slab(row.gameObject(), color, 20.f).raycastTarget = false;
    engine::RectTransform& rank = hud::Rect(row.transform(), "txt_rankNumber", {0.f, 0.5f},
                                            {130.f, kRowHeight}, {20.f, 0.f}, {0.f, 0.5f});
    hud::Label(rank.transform(), "", 44.f, true, palette::kPaper);
    engine::RectTransform& name = hud::Rect(row.transform(), "txt_name", {0.f, 0.5f},
                                            {430.f, kRowHeight}, {170.f, 0.f}, {0.f, 0.5f});
    hud::Label(name.transform(), "", palette::kBodySize, true, palette::kPaper,
               engine::TextAnchor::MiddleLeft);
    engine::RectTransform& pts = hud::Rect(row.transform(), "txt_rankPoints", {1.f, 0.5f},
                                           {200.f, kRowHeight}, {-28.f, 0.f}, {1.f, 0.5f});
    hud::Label(pts.transform(), "", palette::kBodySize, true, palette::kPaper,
               engine::TextAnchor::MiddleRight);
    return row;
}

void FillRow(engine::RectTransform& row, const std::string& name, int rank, int points) {
    if (engine::UiText* t = Part(row, "txt_name")) t->text = name;
    if (engine::UiText* t = Part(row, "txt_rankNumber")) t->text = std::to_string(rank);
    if (engine::UiText* t = Part(row, "txt_rankPoints")) t->text = std::to_string(points);
}

}  // namespace

// The header initialises its colour fields through these three functions, so it does not have to
// name the palette itself.
glm::vec4 UI_RankingScreen::palette_red() {
    return palette::kDanger;
}
glm::vec4 UI_RankingScreen::palette_green() {
    return palette::kPositive;
}
glm::vec4 UI_RankingScreen::palette_blue() {
    return palette::kAccent;
}

// No ladder data is read here; that waits for Start. A test must therefore call SetTest on the
// returned screen before Start runs.
UI_RankingScreen& UI_RankingScreen::Create(engine::World& world) {
    engine::Canvas& canvas = hud::MakeCanvas(world, "RankingScreen", screens::kPopupOrder);
    engine::Transform& top = canvas.transform();
    hud::Scrim(top).color = palette::Rgb(0x0E1118, 0.85f);
    engine::RectTransform& card = screens::PanelCard(top, {940.f, 1000.f}, {0.f, 40.f});
    engine::Transform& c = card.transform();
    auto& screen = canvas.gameObject().AddComponent<UI_RankingScreen>();

    screen.titleNormal_ = &screens::Title(c, "RANKING", 445.f, 60.f).gameObject();
    // Both titles share one spot, so only one may be active; Start swaps them after a loss.
    screen.titleLoss_ = &screens::Title(c, "RANK DOWN", 445.f, 60.f).gameObject();
    screen.titleLoss_.Get()->GetComponent<engine::UiText>()->color = palette::kDanger;
    screen.titleLoss_.Get()->SetActive(false);

    // League panel: badge (with a white flash overlay) and the league's name.
    engine::RectTransform& badge =
        hud::Rect(c, "league icon", {0.5f, 0.5f}, {110.f, 110.f}, {-250.f, 345.f});
    screen._imgLeagueIcon = &badge.gameObject().AddComponent<engine::UiImage>();
    screen._imgLeagueIcon.Get()->preserveAspect = true;
    screen._imgLeagueIcon.Get()->raycastTarget = false;
    engine::RectTransform& white = hud::Fill(badge.transform(), "white");
    screen._imgLeagueIconWhite = &white.gameObject().AddComponent<engine::UiImage>();
    // Transparent until LeagueChange raises the alpha for the flash.
    screen._imgLeagueIconWhite.Get()->color = glm::vec4(1.f, 1.f, 1.f, 0.f);
    screen._imgLeagueIconWhite.Get()->preserveAspect = true;
    screen._imgLeagueIconWhite.Get()->raycastTarget = false;
    engine::RectTransform& lname =
        hud::Rect(c, "league name", {0.5f, 0.5f}, {500.f, 70.f}, {80.f, 345.f});
    screen._txtLeagueName = &hud::Label(lname.transform(), "", 52.f, true, palette::kPaper,
                                        engine::TextAnchor::MiddleLeft);
    engine::RectTransform& pts =
        hud::Rect(c, "points", {0.5f, 0.5f}, {240.f, 56.f}, {-400.f, 268.f}, {0.f, 0.5f});
    screen._txtGetPoints = &hud::Label(pts.transform(), "", palette::kBodySize, true,
                                       palette::kPositive, engine::TextAnchor::MiddleLeft);
    engine::RectTransform& coins =
        hud::Rect(c, "coins", {0.5f, 0.5f}, {300.f, 56.f}, {400.f, 268.f}, {1.f, 0.5f});
    screen._txtGetCoins = &hud::Label(coins.transform(), "", palette::kBodySize, true,
                                      palette::kGold, engine::TextAnchor::MiddleRight);
    screens::UseCoinSprite(*screen._txtGetCoins.Get());

    // The list window: five rows, the player's bar fixed on the second.
    engine::RectTransform& view = hud::Rect(
        c, "list", {0.5f, 0.5f}, {kRowWidth + 20.f, _barHeight * kVisibleRows}, {0.f, -40.f});
    hud::Slab(view.gameObject(), palette::Rgb(0x1B1F2A, 0.6f), 20.f).raycastTarget = false;
    // Clips the rows: the window is 5 x 115 = 575 units high, while a rank change list can hold
    // many more slots and slides through it.
    view.gameObject().AddComponent<engine::RectMask2D>();
    screen.viewport_ = &hud::Fill(view.transform(), "lists");  // under the player's bar
    engine::RectTransform& bar = BuildRow(view.transform(), palette::kPositive);
    // Same y as a row at index 1 when the list offset is 0: -115 - 5.5 = -120.5. AddRow uses the
    // same formula, and the offsets in RankChangeMotion rely on the match.
    bar.SetAnchoredPosition({0.f, -_barHeight - (_barHeight - kRowHeight) / 2.f});
    engine::RectTransform& effect =
        hud::Rect(bar.transform(), "rank1_effect", {1.f, 0.5f}, {100.f, 100.f}, {-250.f, 0.f});
    hud::Slab(effect.gameObject(), palette::kGold).sprite = hud::DiscSprite();
    hud::Label(effect.transform(), "1st", palette::kSmallSize, true, palette::kInk);
    effect.gameObject().SetActive(false);
    screen.rank1Effect_ = &effect.gameObject();
    // Stays hidden until CreateRankChangeList turns it on; CreateList draws the player as an
    // ordinary row instead.
    bar.gameObject().SetActive(false);
    screen._youBar = &bar;

    // The buttons hold a handle rather than a reference, so a press after the screen is gone does
    // nothing.
    engine::Handle<UI_RankingScreen> self(&screen);
    hud::Button play = hud::MakeButton(c, "Next battle", "Next battle", palette::kPrimaryButton,
                                       {0.5f, 0.5f}, {420.f, 116.f}, {-215.f, -410.f});
    play.button->onClick.Subscribe(
        [self] {
            if (auto* s = self.Get()) s->OnPressPlay();
        },
        &screen);
    hud::Button lobby = hud::MakeButton(c, "Lobby", "Lobby", palette::kConfirmButton, {0.5f, 0.5f},
                                        {380.f, 116.f}, {230.f, -410.f});
    lobby.button->onClick.Subscribe(
        [self] {
            if (auto* s = self.Get()) s->OnPressLobby();
        },
        &screen);
    return screen;
}

// Stores a finished plan for Start to use. Start reads test_ only once, so a later call does not
// change the running motion.
void UI_RankingScreen::SetTest(int league, int rank, int points, int gotPoints, int rankChange) {
    test_ = RankLadder::PlanWithChange(league, rank, points, gotPoints, rankChange);
    rawNewRank_ = std::min(rank + rankChange, RankManager::bottomRank);
}

// Fixes the plan, then the flags and texts, then the list. The order matters: the builders use
// _youBarColor and the end of a motion reads _showRewardsPopup, so both must be set before a
// routine starts.
void UI_RankingScreen::Start() {
    started_ = true;
    _maxLeague = RankManager::highestLeague;
    if (test_) {
        move_ = *test_;
    } else {
        const int league = RankManager::youLeague();
        const int rank = RankManager::youRank();
        const int change = RankManager::GetRankChanged(league, RankManager::youGotPoints);
        move_ = RankLadder::PlanWithChange(league, rank, RankManager::youRankPoints,
                                           RankManager::youGotPoints, change);
        rawNewRank_ = std::min(rank + change, RankManager::bottomRank);
    }
    const RankLadder::Move& m = move_;
    // A reward can be due after a promotion or on reaching the top rank. It belongs to the league
    // just played, so curLeague is asked even when the player moves up. While the flag is set,
    // Leave ignores both buttons.
    if (m.promoted() || m.newRank <= RankManager::topRank) {
        _showRewardsPopup = RankManager::CheckTopLeagueRewardAvailable(m.curLeague);
        if (_showRewardsPopup) vantro::analytics::AnalyticsEventManager::LeagueTopRank(m.curLeague);
    }
    if (m.gotPoints < 0) {
        _youBarColor = _colorRed;
        if (engine::GameObject* t = titleNormal_.Get()) t->SetActive(false);
        if (engine::GameObject* t = titleLoss_.Get()) t->SetActive(true);
    } else {
        _youBarColor = _colorGreen;
    }
    if (engine::UiText* t = _txtGetCoins.Get())
        t->text = "+" + hud::CoinText(CoinManager::lastCoinChangedAmount());
    SetTextGetPoints(m.gotPoints);
    SetLeague(m.curLeague);
    engine::log::Info(std::to_string(m.curRank) + " " +
                      std::to_string(m.promoted() ? 1 : m.newRank));
    if (m.promoted()) {
        // First leg of a promotion. It stops 10 points short of the final total and the second leg
        // covers the rest: with newPoints 250 the bar counts to 240 here, then from 240 to 250 in
        // the new league.
        CreateRankChangeList(m.curRank, 1, m.curPoints, m.newPoints - 10);
        engine::Handle<UI_RankingScreen> self(this);
        // Subscribing after the motion has started is still in time, because RankChangeMotion
        // waits for a quarter of a second before it can raise the event.
        onRankListMoveCompleted.Subscribe([self] {
            if (auto* s = self.Get()) s->OnLeagueChanged();
        });
    } else if (m.curRank == m.newRank) {
        CreateList(m.curRank, m.curPoints, m.newPoints);
    } else {
        CreateRankChangeList(m.curRank, m.newRank, m.curPoints, m.newPoints);
    }
    if (!test_) RankLadder::Commit(m);
}

void UI_RankingScreen::OnDestroy() {
    onRankListMoveCompleted.Clear();
}

// Only a positive amount gets a plus sign and green. A negative one brings its own minus from
// to_string, so 12 reads "+12 points" and -7 reads "-7 points".
void UI_RankingScreen::SetTextGetPoints(int amount) {
    engine::UiText* t = _txtGetPoints.Get();
    if (!t) return;
    t->text = (amount <= 0 ? "" : "+") + std::to_string(amount) + " points";
    t->color = amount <= 0 ? _colorRed : _colorGreen;
}

// Both images take the same sprite, so the white overlay keeps the badge's shape during the flash.
// After a promotion shownLeague_ stays on the old league until the flash is over.
void UI_RankingScreen::SetLeague(int num) {
    shownLeague_ = num;
    engine::ImagePtr icon = hud::OrPlaceholder(RankManager::GetLeagueIcon(num), "a league icon");
    if (auto* i = _imgLeagueIcon.Get()) i->sprite = icon;
    if (auto* w = _imgLeagueIconWhite.Get()) w->sprite = icon;
    if (auto* t = _txtLeagueName.Get())
        t->text = std::string(RankManager::GetLeagueName(num)) + " League";
}

// Appends a row to _currentList, which must already exist. The slot is the number of rows so far,
// so callers add them from the best rank downwards, and blank rows take a slot too. Index 2 gives
// y = -230 - 5.5 = -235.5.
engine::RectTransform& UI_RankingScreen::AddRow(int rank, const std::string& name, int points,
                                                glm::vec4 color) {
    engine::RectTransform* list = _currentList.Get();
    // Counted before BuildRow adds the new child; counting afterwards would push each row down by
    // one slot.
    const int index = static_cast<int>(list->transform().children().size());
    engine::RectTransform& row = BuildRow(list->transform(), color);
    row.SetAnchoredPosition({0.f, -index * _barHeight - (_barHeight - kRowHeight) / 2.f});
    FillRow(row, name, rank, points);
    return row;
}

// Keeps barRank() and barPoints() in step with the texts on the bar.
void UI_RankingScreen::ShowBar(engine::RectTransform& bar, int rank, int points) {
    barRank_ = rank;
    barPoints_ = points;
    FillRow(bar, "YOU", rank, points);
}

// Used when the player's place does not change. The player is a coloured row within the list, so
// the fixed bar is hidden and nothing scrolls.
void UI_RankingScreen::CreateList(int curRank, int curPoints, int newPoints) {
    if (engine::RectTransform* old = _currentList.Get()) world().Destroy(old->gameObject());
    engine::RectTransform* view = viewport_.Get();
    _currentList = &hud::Rect(view->transform(), "ranks", {0.5f, 1.f}, {kRowWidth, 0.f}, {0.f, 0.f},
                              {0.5f, 1.f});
    if (engine::RectTransform* bar = _youBar.Get()) bar->gameObject().SetActive(false);
    // Starts one place above the player except near the ends: rank 50 lists 49 to 55, rank 1 lists
    // 1 to 6, and ranks 97 to 100 list 96 to 100, which exactly fills the window.
    const int s = curRank >= 97 ? 96 : curRank == 1 ? 1 : curRank - 1;
    engine::RectTransform* mine = nullptr;
    for (int r = s; r <= std::min(curRank + 5, 100); ++r) {
        if (r == curRank) {
            mine = &AddRow(r, "YOU", curPoints, _youBarColor);
            continue;
        }
        // Invented points fall by 5 per place, with a jitter too small to break the order. With
        // newPoints 200 at rank 50, rank 49 lands between 206 and 209 and rank 51 between 196 and
        // 199. They are built on the new total, which the player's row counts up or down to.
        AddRow(r, Utils::GetRandomName(), newPoints + 5 * (curRank - r) + RandomRange(1, 4),
               _colorBlue);
    }
    barRank_ = curRank;
    barPoints_ = curPoints;
    StartRoutine(ListMotion(mine, curRank, curPoints, newPoints));
}

engine::Routine UI_RankingScreen::ListMotion(engine::RectTransform* rowPtr, int rank, int curPoints,
                                             int newPoints) {
    engine::Handle<engine::RectTransform> row = rowPtr;
    float t = 0.f;
    while (t < 1.f && row) {
        t += 5.f * engine::Time::deltaTime();
        const float s = Approach(row.Get()->localScale().x, kGrow, t);
        row.Get()->SetLocalScale({s, s, 1.f});
        co_await engine::NextFrame();
    }
    t = 0.f;
    while (t < 1.f && row) {
        t += 3.f * engine::Time::deltaTime();
        // The cast drops fractions: from 100 to 112, t = 0.55 gives 106.6 and shows 106. At t = 1
        // the clamp makes it land on 112.
        barPoints_ =
            static_cast<int>(curPoints + (newPoints - curPoints) * std::clamp(t, 0.f, 1.f));
        FillRow(*row.Get(), "YOU", rank, barPoints_);
        co_await engine::NextFrame();
    }
    co_await engine::NextFrame();
    t = 0.f;
    while (t < 1.f && row) {
        t += 8.f * engine::Time::deltaTime();
        const float s = Approach(row.Get()->localScale().x, 1.f, t);
        row.Get()->SetLocalScale({s, s, 1.f});
        co_await engine::NextFrame();
    }
    motionsDone_ += 1;
    if (_showRewardsPopup) {
        co_await engine::WaitForSeconds(0.9f);
        ShowRewardPopup();
    }
}

// Lays out the places from just above the better rank to five below the worse one, then starts the
// scroll. The bar, not a row, stands for the player. A move from 20 to 15 lists 14 to 25, with 15
// left blank for the bar to land on.
void UI_RankingScreen::CreateRankChangeList(int curRank, int newRank, int curPoints,
                                            int newPoints) {
    if (engine::RectTransform* old = _currentList.Get()) world().Destroy(old->gameObject());
    engine::RectTransform* view = viewport_.Get();
    _currentList = &hud::Rect(view->transform(), "ranks", {0.5f, 1.f}, {kRowWidth, 0.f}, {0.f, 0.f},
                              {0.5f, 1.f});
    engine::RectTransform* bar = _youBar.Get();
    bar->gameObject().SetActive(true);
    if (auto* img = bar->gameObject().GetComponent<engine::UiImage>()) img->color = _youBarColor;
    ShowBar(*bar, curRank, curPoints);
    // Clamped before the range is worked out, because a rank outside 1 to 100 would have no row to
    // land on.
    newRank = std::clamp(newRank, 1, 100);
    const int hi = std::min(std::max(curRank, newRank) + 5, 100);
    // One place above the better rank, which puts that rank in slot 1, level with the bar at
    // offset 0. For rank 1 this gives rank 0, a spacer.
    const int lo = std::max(std::min(curRank, newRank) - 1, 0);
    for (int r = lo; r <= hi; ++r) {
        // The rank 0 spacer keeps rank 1 in slot 1. The new place is blank as well, since the bar
        // will cover it, and stays switched off until the landing; it still counts as a child, so
        // the rows below keep their slots.
        if (r == 0 || r == newRank) {
            engine::RectTransform& empty = AddRow(r, "", 0, glm::vec4(0.f));
            for (engine::Transform* ch : empty.transform().children())
                ch->gameObject().SetActive(false);
            if (r == newRank) {
                empty.gameObject().SetActive(false);
                _youNewRankPlace = &empty;
            }
            continue;
        }
        // The place the player leaves goes to an invented name with the player's old points. The
        // others are spread around the new total as in CreateList.
        const int pts =
            r == curRank ? curPoints : newPoints + 5 * (newRank - r) + RandomRange(1, 4);
        AddRow(r, Utils::GetRandomName(), pts, _colorBlue);
    }
    StartRoutine(RankChangeMotion(curRank, newRank, curPoints, newPoints));
}

// Derives the rank and points shown from the scroll position rather than from time, so the numbers
// keep pace with the rows passing under the bar.
engine::Routine UI_RankingScreen::RankChangeMotion(int curRank, int newRank, int curPoints,
                                                   int newPoints) {
    engine::log::Info("motion " + std::to_string(curRank) + " " + std::to_string(newRank));
    // Must match the formula in CreateRankChangeList, since rank r sits in slot r - lo.
    const int lo = std::max(std::min(curRank, newRank) - 1, 0);
    // The player's bar sits on slot 1: offsets bring row `r` there.
    const float start = (curRank - lo - 1) * _barHeight;
    // From 20 to 15, lo is 14, so start is 5 x 115 = 575 and end is 0: the list slides down. From
    // 15 to 20 the two swap and it slides up.
    const float end = (newRank - lo - 1) * _barHeight;
    engine::Handle<engine::RectTransform> list = _currentList;
    engine::Handle<engine::RectTransform> bar = _youBar;
    if (!list || !bar) co_return;
    list.Get()->SetAnchoredPosition({0.f, start});
    float t = 0.f;
    while (t < 1.f && bar) {
        t += 5.f * engine::Time::deltaTime();
        const float s = Approach(bar.Get()->localScale().x, kGrow, t);
        bar.Get()->SetLocalScale({s, s, 1.f});
        co_await engine::NextFrame();
    }
    co_await engine::WaitForSeconds(0.25f);
    t = 0.f;
    int r = curRank;
    // Ten places let t take 2 seconds to reach 1, five places 1 second. The floor of 1 avoids a
    // division by zero when the ranks are equal.
    const float steps = static_cast<float>(std::max(1, std::abs(newRank - curRank)));
    // Ends once the shown rank is the new one. On a climb the cast rounds towards the better rank,
    // so this happens before the list arrives: from 20 to 15, any p above 0.8 shows 15. The exact
    // offset and points are therefore set after the loop.
    while (r != newRank && list && bar) {
        t += engine::Time::deltaTime() * 5.f / steps;
        const float y = Approach(list.Get()->anchoredPosition().y, end, t);
        list.Get()->SetAnchoredPosition({0.f, y});
        // Halfway from 575 to 0, p is 0.5 x 1.05 = 0.525, which from 20 to 15 gives 17.375 and
        // shows 17. The 1.05 brings p to 1 at about 95% of the way; on a fall from 15 to 20 the
        // cast would otherwise hold 19 until the list had fully arrived.
        const float p =
            start == end ? 1.f : std::clamp((1.f - (y - end) / (start - end)) * 1.05f, 0.f, 1.f);
        r = std::max(1, static_cast<int>(curRank + (newRank - curRank) * p));
        ShowBar(*bar.Get(), r, static_cast<int>(curPoints + (newPoints - curPoints) * p));
        co_await engine::NextFrame();
    }
    if (!list || !bar) co_return;
    list.Get()->SetAnchoredPosition({0.f, end});
    ShowBar(*bar.Get(), newRank, newPoints);
    if (engine::RectTransform* place = _youNewRankPlace.Get()) {
        // Scaled to zero before it is switched on, so no frame has it at full size too early.
        place->SetLocalScale(glm::vec3(0.f, 0.f, 1.f));
        place->gameObject().SetActive(true);
        t = 0.f;
        engine::Handle<engine::RectTransform> h = place;
        while (t < 1.f && h) {
            t += 3.f * engine::Time::deltaTime();
            const float s = Approach(h.Get()->localScale().x, 1.f, t);
            h.Get()->SetLocalScale({s, s, 1.f});
            co_await engine::NextFrame();
        }
    }
    if (newRank == 1) {
        if (engine::GameObject* e = rank1Effect_.Get()) e->SetActive(true);
        co_await engine::WaitForSeconds(0.4f);
    }
    t = 0.f;
    while (t < 1.f && bar) {
        t += 8.f * engine::Time::deltaTime();
        const float s = Approach(bar.Get()->localScale().x, 1.f, t);
        bar.Get()->SetLocalScale({s, s, 1.f});
        co_await engine::NextFrame();
    }
    // Must be counted before the check below: on the first leg of a promotion the count is 1,
    // which holds the reward popup back until the second leg has ended.
    motionsDone_ += 1;
    onRankListMoveCompleted.Raise();
    if (_showRewardsPopup && !(move_.promoted() && motionsDone_ == 1)) {
        co_await engine::WaitForSeconds(0.9f);
        ShowRewardPopup();
    }
}

void UI_RankingScreen::OnLeagueChanged() {
    // The second leg raises the same event, so without this the league change would start again
    // after each leg. The targets come from move_, which still holds the plan made in Start.
    onRankListMoveCompleted.Clear();
    StartRoutine(LeagueChange(move_.newLeague, move_.newRank, move_.newPoints));
}

engine::Routine UI_RankingScreen::LeagueChange(int newLeague, int newRank, int newPoints) {
    // "Up": the badge flashes white and swells, then shows the new league.
    for (float t = 0.f; t < 0.5f; t += engine::Time::deltaTime()) {
        // Half a sine wave over 0.5 seconds: full white and scale 1.3 at 0.25 seconds, then back
        // towards rest.
        if (auto* w = _imgLeagueIconWhite.Get()) w->color.a = std::sin(t / 0.5f * 3.14159f);
        if (auto* i = _imgLeagueIcon.Get()) {
            const float s = 1.f + 0.3f * std::sin(t / 0.5f * 3.14159f);
            i->rectTransform().SetLocalScale({s, s, 1.f});
        }
        co_await engine::NextFrame();
    }
    // The last frame of the loop need not fall on the exact end of the wave, so the rest values
    // are set outright.
    if (auto* w = _imgLeagueIconWhite.Get()) w->color.a = 0.f;
    if (auto* i = _imgLeagueIcon.Get()) i->rectTransform().SetLocalScale(glm::vec3(1.f));
    SetLeague(newLeague);
    co_await engine::WaitForSeconds(0.5f);
    // Second leg: enters at place 100 with the total on which the first leg stopped. If newRank is
    // 100 too, start equals end and the scroll is skipped.
    CreateRankChangeList(100, newRank, newPoints - 10, newPoints);
}

void UI_RankingScreen::ShowRewardPopup() {
    // Clearing the flag is what lets Leave respond to the buttons again.
    _showRewardsPopup = false;
    engine::log::Info("show reward popup");
    UI_LeagueRewardPopup::Create(world());
}

// A press while a reward is pending is dropped, not remembered. left_ is set before the flow is
// called, so a second press on either button cannot start another transition.
void UI_RankingScreen::Leave(bool toBattle) {
    if (left_ || _showRewardsPopup) return;
    left_ = true;
    if (!toBattle) engine::log::Info("lobby");
    if (GameFlow* flow = GameFlow::For(toBattle ? "NextBattle" : "NextToLobby")) {
        if (toBattle)
            flow->NextBattle();
        else
            flow->NextToLobby();
    }
}

void UI_RankingScreen::OnPressPlay() {
    Leave(true);
}

void UI_RankingScreen::OnPressLobby() {
    Leave(false);
}

// Reads the texts on screen rather than the plan, with blank or absent numbers given as 0. The
// fixed bar is not a child of the list, so its values come from barRank() and barPoints() instead.
std::vector<UI_RankingScreen::Row> UI_RankingScreen::rows() const {
    std::vector<Row> out;
    engine::RectTransform* list = _currentList.Get();
    if (!list) return out;
    for (engine::Transform* c : list->transform().children()) {
        auto* rt = c->gameObject().GetComponent<engine::RectTransform>();
        Row row;
        engine::UiText* name = Part(*rt, "txt_name");
        engine::UiText* rank = Part(*rt, "txt_rankNumber");
        engine::UiText* pts = Part(*rt, "txt_rankPoints");
        row.name = name ? name->text : "";
        row.rank = rank && !rank->text.empty() ? std::stoi(rank->text) : 0;
        row.points = pts && !pts->text.empty() ? std::stoi(pts->text) : 0;
        row.player = row.name == "YOU";
        auto* img = c->gameObject().GetComponent<engine::UiImage>();
        // The alpha test is needed because the rank 0 spacer is active but fully transparent.
        row.visible = c->gameObject().activeSelf() && img && img->color.a > 0.f;
        out.push_back(row);
    }
    return out;
}

float UI_RankingScreen::listOffset() const {
    return _currentList ? _currentList.Get()->anchoredPosition().y : 0.f;
}

bool UI_RankingScreen::lossTitle() const {
    return titleLoss_ && titleLoss_.Get()->activeSelf();
}

engine::UiText* UI_RankingScreen::pointsText() const {
    return _txtGetPoints.Get();
}

engine::UiText* UI_RankingScreen::coinsText() const {
    return _txtGetCoins.Get();
}

}  // namespace gameplay::utils
