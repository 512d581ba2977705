/*
 * Draws the battle's text and leads the player through the prompts that follow a loss of lives or
 * the end. Awake builds three text lines, and each Update rebuilds their strings from the current
 * GamePlay and watches for the retry screen opening. The game-over event starts a delayed coins
 * prompt; taking the coins ends a free-play battle at once, and otherwise moves the ladder and
 * opens the ranking prompt, whose buttons go on to GameFlow. One handle, menu_, holds whichever
 * prompt is open, so a new prompt replaces the last.
 */
#include "battle/battle_hud.h"

#include <cmath>
#include <cstdio>

#include "battle/game_play.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "fighter/player.h"
#include "fighter/player_state.h"
#include "presentation/simple_menu.h"
#include "progression/game_flow.h"
#include "progression/rank_ladder.h"
#include "progression/rank_manager.h"

namespace gameplay {
namespace {

// Anchors are fractions of the canvas, so a line keeps its band at any screen size; the negative
// width delta makes it 60 units narrower than that band. The text is no raycast target, which
// keeps it from taking clicks meant for the prompts' buttons.
engine::UiText& AddLine(engine::GameObject& canvas, const char* name, glm::vec2 anchorMin,
                        glm::vec2 anchorMax, float size, engine::TextAnchor align) {
    auto& obj = engine::CreateUiObject(canvas.world(), name, &canvas.transform());
    auto* rect = obj.GetComponent<engine::RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetSizeDelta({-60.f, 0.f});
    auto& text = obj.AddComponent<engine::UiText>();
    text.fontSize = size;
    text.bold = true;
    text.alignment = align;
    text.raycastTarget = false;
    return text;
}

// Builds the value for a rich-text colour tag, dropping alpha. Channels are clamped first, so each
// fits two hex digits: (1, 0.5, 0) gives 255, 128, 0 and so "#FF8000".
std::string Hex(const glm::vec4& c) {
    char buf[16];
    auto byte = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    };
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

}  // namespace

void BattleHud::Awake() {
    auto& canvas = engine::CreateUiObject(world(), "BattleHud", &transform());
    canvas.AddComponent<engine::Canvas>();
    top_ = &AddLine(canvas, "fighters", {0.f, 0.86f}, {1.f, 1.f}, 44.f,
                    engine::TextAnchor::MiddleCenter);
    center_ = &AddLine(canvas, "announce", {0.f, 0.55f}, {1.f, 0.8f}, 120.f,
                       engine::TextAnchor::MiddleCenter);
    bottom_ =
        &AddLine(canvas, "score", {0.f, 0.f}, {1.f, 0.1f}, 40.f, engine::TextAnchor::MiddleCenter);
}

void BattleHud::Start() {
    GamePlay::event_GameOver.Subscribe([this] { StartRoutine(RewardAfterGameOver()); }, this);
}

// The event is static and its callback captures this, so a battle ending after the HUD is gone
// would call into a dead object. The owner passed here must match the one given to Subscribe.
void BattleHud::OnDestroy() {
    GamePlay::event_GameOver.UnsubscribeOwner(this);
}

std::string BattleHud::TopLine() const {
    GamePlay* g = GamePlay::Instance();
    if (!g) return {};
    std::string line;
    for (Player* p : g->AllFighters()) {
        if (!line.empty()) line += "     ";
        const int lifes = p->state().lifes();
        line += "<color=" + Hex(p->color()) + ">" + g->displayName(p->playerID()) + "</color> ";
        // One 'o' per life left: three lives read "ooo". The test for zero or less also keeps a
        // negative count from turning into a huge size_t.
        line += lifes > 0 ? std::string(static_cast<size_t>(lifes), 'o') : std::string("out");
    }
    return line;
}

std::string BattleHud::CenterLine() const {
    GamePlay* g = GamePlay::Instance();
    if (!g) return {};
    // The order of the tests decides which text wins: the result hides everything else, then the
    // waiting phase, the countdown and last the human's knock-out.
    if (g->isGameOver()) return g->isPlayerWin() ? "YOU WIN!" : "YOU LOSE";
    if (!g->isReady()) return g->setup().isTutorial ? "Tutorial" : "Get ready";
    if (!g->isPlay()) {
        // 3, 2, 1 over the countdown's first three seconds, then the call to fight.
        const float left =
            GamePlay::kCountdownSeconds - (engine::Time::time() - g->introStartTime());
        // The last half second belongs to the call to fight, so the digits are shifted by 0.5:
        // with 3.2 s left, ceil(2.7) shows 3; with 0.6 s left, ceil(0.1) shows 1; at 0.5 s
        // "Fight!" takes over. A negative start time means there is no countdown to read, and goes
        // straight to the call.
        if (g->introStartTime() < 0.f || left <= 0.5f) return "Fight!";
        return std::to_string(static_cast<int>(std::ceil(left - 0.5f)));
    }
    Player* human = g->GetPlayer(0);
    if (human && human->IsOut() && human->state().lifes() > 0) return "Knocked out!";
    return {};
}

std::string BattleHud::BottomLine() const {
    GamePlay* g = GamePlay::Instance();
    if (!g || !g->isReady()) return {};
    // playTime() is read in two ways: during play it is the moment the fight began, so it is
    // subtracted from the clock; after game over it is the finished length and is used as it
    // stands. Before play the timer holds at zero. A t of 75.4 prints as 1:15.
    const float t = g->isGameOver() ? g->playTime()
                    : g->isPlay()   ? engine::Time::time() - g->playTime()
                                    : 0.f;
    char buf[96];
    std::snprintf(buf, sizeof buf, "Knock-outs %d/%d     Time %d:%02d", g->killCount(),
                  g->killTarget(), static_cast<int>(t) / 60, static_cast<int>(t) % 60);
    return buf;
}

void BattleHud::Update() {
    auto set = [](engine::Handle<engine::UiText>& h, std::string s) {
        // The strings are rebuilt every frame, but the text is assigned only when it differs, so
        // an unchanged line is not touched.
        if (engine::UiText* t = h.Get(); t && t->text != s) t->text = std::move(s);
    };
    set(top_, TopLine());
    set(center_, CenterLine());
    set(bottom_, BottomLine());
    GamePlay* g = GamePlay::Instance();
    if (!g) return;
    // retryShown_ makes the prompt open once per opening of the retry screen rather than once per
    // frame. It is cleared when that screen closes, so a later retry offer prompts again.
    if (g->retryScreenOpen() && !retryShown_) {
        retryShown_ = true;
        // The buttons hold a handle instead of this, so a click that comes after the HUD is
        // destroyed does nothing.
        engine::Handle<BattleHud> self(this);
        Show(&BuildSimpleMenu(world(), "Out of lives",
                              {{"Retry",
                                [self] {
                                    if (self) self->ChooseRetry();
                                }},
                               {"Give up", [self] {
                                    if (self) self->ChooseGiveUp();
                                }}}));
    }
    if (!g->retryScreenOpen()) retryShown_ = false;
}

engine::Routine BattleHud::RewardAfterGameOver() {
    co_await engine::WaitForSeconds(kRewardDelay);
    GamePlay* g = GamePlay::Instance();
    // The battle is looked up again after the wait because it may have gone or been replaced
    // meanwhile. A result already applied needs no prompt.
    if (!g || g->resultApplied()) co_return;
    engine::Handle<BattleHud> self(this);
    const std::string title = std::string(g->isPlayerWin() ? "You win!" : "You lose") + "  +" +
                              std::to_string(g->result().coins) + " coins";
    Show(&BuildSimpleMenu(world(), title, {{"Take coins", [self] {
                                                if (self) self->ChooseTakeCoins();
                                            }}}));
}

void BattleHud::Show(engine::GameObject* menu) {
    CloseMenu();
    menu_ = menu;
}

// Can be called with no menu open. Resetting the handle leaves menu_ empty for the next Show.
void BattleHud::CloseMenu() {
    if (engine::GameObject* m = menu_.Get()) world().Destroy(*m);
    menu_.Reset();
}

void BattleHud::ChooseRetry() {
    CloseMenu();
    if (GamePlay* g = GamePlay::Instance()) g->RetryBattle(false);
}

void BattleHud::ChooseGiveUp() {
    CloseMenu();
    if (GamePlay* g = GamePlay::Instance()) g->OnGameOver();
}

void BattleHud::ChooseTakeCoins() {
    CloseMenu();
    GamePlay* g = GamePlay::Instance();
    // A choice made before the end is ignored, so the ladder cannot move on an unfinished battle.
    if (!g || !g->isGameOver()) return;
    if (g->setup().playMode == GamePlayManager::PlayMode::FreePlay) {
        g->FreePlayEnd(false);
        return;
    }
    g->ShowSummary();
    // The ranking screen's part: move the ladder by this battle's points and store it.
    const RankLadder::Move move = RankLadder::PlanLastBattle();
    // The move is planned before it is committed, and the text below mixes both sides: the old
    // league and rank come from the plan, while the new rank is read from RankManager and so must
    // be fetched after Commit. A plus sign is added by hand, since to_string writes only the
    // minus: 12 becomes "+12", -5 stays "-5".
    RankLadder::Commit(move);
    rankingText_ = std::string(RankManager::GetLeagueName(move.curLeague)) + " rank " +
                   std::to_string(move.curRank) + " -> " +
                   std::string(RankManager::GetLeagueName(move.newLeague)) + " rank " +
                   std::to_string(RankManager::youRank()) + " (" +
                   (move.gotPoints >= 0 ? "+" : "") + std::to_string(move.gotPoints) + " points)";
    engine::Handle<BattleHud> self(this);
    Show(&BuildSimpleMenu(world(), rankingText_,
                          {{"Next battle",
                            [self] {
                                if (self) self->ChooseNextBattle();
                            }},
                           {"Lobby", [self] {
                                if (self) self->ChooseLobby();
                            }}}));
}

void BattleHud::ChooseNextBattle() {
    // For may return null when no flow takes this step; the choice then does nothing and the
    // prompt stays open.
    if (GameFlow* flow = GameFlow::For("NextBattle")) flow->NextBattle();
}

void BattleHud::ChooseLobby() {
    if (GameFlow* flow = GameFlow::For("NextToLobby")) flow->NextToLobby();
}

}  // namespace gameplay
