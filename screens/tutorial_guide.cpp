/*
 * Builds the pointers that lead a new player through the first trip to the lobby, and runs their
 * timing. Create() makes the hidden steps and hooks their buttons to the Goto and Close methods,
 * then Start() launches the Guide() routine. Guide() decides which step is on show and when
 * touches are blocked, mostly by polling the active scene, StatManager and the stats screen. The
 * button methods only trigger the move and hide their pointer, so Guide() notices progress from
 * the game's state and not from the click. LateUpdate() separately keeps each shown pointer over
 * the control it names.
 */
#include "screens/tutorial_guide.h"

#include <algorithm>
#include <cmath>

#include "battle/game_play.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "fighter/player.h"
#include "fighter/player_control.h"
#include "progression/game_flow.h"
#include "progression/skill_manager.h"
#include "progression/stat_manager.h"
#include "screens/game_lobby.h"
#include "screens/lobby_kit.h"
#include "screens/lobby_screens.h"
#include "screens/lobby_stats.h"

namespace gameplay {
namespace {

// Compared with the scene manager's active index, so both must stay equal to the indexes the
// battle and lobby scenes have there.
constexpr int kBattleScene = 2;
constexpr int kLobbyScene = 3;

struct StepLook {
    const char* name;
    const char* target;  // the control it points at ("" = its own place)
    const char* caption;
    bool captionOverCard = false;  // above the control's card, which it would hide
};
// Indexed by the Step enum, in the same order as _steps and the kFns table in Create(), so a step
// inserted or moved has to change in all of them. The targets are object names looked up at run
// time; renaming a lobby button without changing its entry here leaves the pointer with nothing to
// follow.
constexpr StepLook kSteps[] = {
    {"go_lobby", "", "Well fought! Now to the lobby"},
    {"go_stats", "btn_stats", "Make your fighter stronger"},
    {"close_stats", "btn_back", "Done? Back to the lobby", true},
    {"go_skill", "btn_skill", "Now pick your skills"},
};
constexpr float kCaptionRise = 160.f;  // canvas units from the pointer's top to the caption's

// The card (a screen's "panel") holding `control`, if any.
engine::RectTransform* CardOf(engine::GameObject& control) {
    // Starts at the parent and climbs, so the nearest ancestor named "panel" wins. Without one the
    // result is null and the caption keeps its normal rise.
    for (engine::Transform* t = control.transform().parent(); t; t = t->parent())
        if (t->gameObject().name() == "panel")
            return t->gameObject().GetComponent<engine::RectTransform>();
    return nullptr;
}

int ActiveScene() {
    return engine::Engine::Current().scenes().activeSceneIndex();
}

// Returns the first match in the world's object order. Objects already marked for destruction are
// passed over, as are those hidden by an inactive parent, so a pointer never takes its place from
// a control that is not on show.
engine::GameObject* FindActive(engine::World& w, const std::string& name) {
    for (auto& o : w.objects())
        if (o->name() == name && !o->destroyPending() && o->activeInHierarchy()) return o.get();
    return nullptr;
}

}  // namespace

UI_GameTutorialGuide& UI_GameTutorialGuide::Create(engine::World& world) {
    engine::Canvas& canvas =
        lobbyui::MakeCanvas(world, "UI_GameTutorialGuide", lobbyui::kGuideOrder);
    engine::GameObject& root = canvas.gameObject();
    // The root stays off while it is being built and goes on only at the end, when the touch
    // blocker and all four steps are already stored in the guide.
    root.SetActive(false);
    auto& guide = root.AddComponent<UI_GameTutorialGuide>();
    auto& block = lobbyui::Fill(root.transform(), "block_touch");
    // Fully transparent, yet a raycast target: it catches touches without drawing anything.
    lobbyui::Slab(block.gameObject(), glm::vec4(0.f)).raycastTarget = true;
    guide._blockTouch = &block.gameObject();
    // The click callbacks hold a handle and not a reference, so a click that arrives after the
    // guide is gone finds null and does nothing.
    engine::Handle<UI_GameTutorialGuide> self(&guide);
    using Fn = void (UI_GameTutorialGuide::*)();
    constexpr Fn kFns[] = {&UI_GameTutorialGuide::GotoLobby, &UI_GameTutorialGuide::GotoStats,
                           &UI_GameTutorialGuide::CloseStatsScreen,
                           &UI_GameTutorialGuide::GotoSkill};
    for (size_t i = 0; i < 4; ++i) {
        const StepLook& look = kSteps[i];
        auto& step =
            lobbyui::Rect(root.transform(), look.name, {0.5f, 0.5f}, {300.f, 160.f}, {0.f, -300.f});
        // The pointer's own button, over the control it explains; a ring marks it.
        auto& ring = lobbyui::Fill(step.transform(), "ring", -10.f);
        lobbyui::Slab(ring.gameObject(), palette::Rgb(0xF2B233, 0.35f), 36.f);
        auto& hit = lobbyui::Fill(step.transform(), "button");
        auto& img = lobbyui::Slab(hit.gameObject(), glm::vec4(0.f));
        img.raycastTarget = true;
        // The first step has no control to cover, so it carries a real LOBBY button at its fixed
        // place below the centre. The others get an invisible button that LateUpdate() stretches
        // over the target, and a tap on it calls the step's method in place of the control
        // underneath.
        if (i == 0) {
            lobbyui::Button b =
                lobbyui::MakeButton(hit.transform(), "btn_to_lobby", "LOBBY",
                                    palette::kPrimaryButton, {0.5f, 0.5f}, {300.f, 160.f});
            b.button->onClick.Subscribe([self] {
                if (UI_GameTutorialGuide* g = self.Get()) g->GotoLobby();
            });
        } else {
            auto& button = hit.gameObject().AddComponent<engine::UiButton>();
            const Fn fn = kFns[i];
            button.onClick.Subscribe([self, fn] {
                if (UI_GameTutorialGuide* g = self.Get()) (g->*fn)();
            });
        }
        auto& arrow =
            lobbyui::Rect(step.transform(), "arrow", {0.5f, 1.f}, {96.f, 96.f}, {0.f, 70.f});
        lobbyui::Slab(arrow.gameObject(), palette::kGold).sprite = lobbyui::ArrowSprite();
        auto& caption = lobbyui::Rect(step.transform(), "caption", {0.5f, 1.f}, {620.f, 80.f},
                                      {0.f, kCaptionRise});
        lobbyui::Slab(caption.gameObject(), palette::kInk, 28.f);
        lobbyui::Label(caption.transform(), look.caption, palette::kBodySize, true,
                       palette::kPaper);
        guide._steps[i] = &step.gameObject();
        step.gameObject().SetActive(false);
    }
    root.SetActive(true);
    return guide;
}

void UI_GameTutorialGuide::Awake() {
    // The guide that registered first stays; a later copy leaves instance_ alone and removes its
    // own object.
    if (UI_GameTutorialGuide* live = Instance(); live && live != this) {
        world().Destroy(gameObject());
        return;
    }
    instance_ = this;
}

void UI_GameTutorialGuide::OnDestroy() {
    // The check matters when a duplicate dies: clearing without it would unregister the guide that
    // is still running.
    if (Instance() == this) instance_.Reset();
}

void UI_GameTutorialGuide::Start() {
    world().DontDestroyOnLoad(gameObject());
    // After the tutorial battle both are unpassed anyway. A guide made again on a later
    // launch (the player left half-way) keeps a passed stats tutorial: resetting it would
    // hand out a second free upgrade.
    statsDone_ = StatManager::tutorialPassed() && ActiveScene() == kLobbyScene;
    SkillManager::SetTutorialPassed(false);
    if (!statsDone_) StatManager::SetTutorialPassed(false);
    HideAll();
    SetBlockTouch(false);
    StartRoutine(Guide());
}

bool UI_GameTutorialGuide::isBlockTouch() const {
    const engine::GameObject* b = _blockTouch.Get();
    return b && b->activeSelf();
}

void UI_GameTutorialGuide::SetBlockTouch(bool on) {
    if (engine::GameObject* b = _blockTouch.Get()) b->SetActive(on);
}

bool UI_GameTutorialGuide::shown(Step s) const {
    const engine::GameObject* o = _steps[static_cast<size_t>(s)].Get();
    return o && o->activeSelf();
}

void UI_GameTutorialGuide::ShowStep(Step s, bool show) {
    if (engine::GameObject* o = _steps[static_cast<size_t>(s)].Get()) o->SetActive(show);
}

void UI_GameTutorialGuide::HideAll() {
    for (auto& s : _steps)
        if (engine::GameObject* o = s.Get()) o->SetActive(false);
}

// Each step follows the same pattern: block touches for a short pause, unblock, show the pointer,
// then wait for the game's state to prove the step done. A guide that starts in the lobby skips
// the battle part, and one with statsDone_ set goes straight on to the skill pointer.
engine::Routine UI_GameTutorialGuide::Guide() {
    SetBlockTouch(true);
    HideAll();
    co_await engine::WaitForSeconds(0.1f);
    if (ActiveScene() == kBattleScene) {
        // The way to the lobby starts at the ranking screen: a guide that finds a fight
        // still going (the lobby made it just before a battle) waits for its end, and
        // leaves the fight its touches meanwhile.
        SetBlockTouch(false);
        // Leaving the battle scene or having no GamePlay also ends the wait, so the routine cannot
        // hang on a fight that no longer exists.
        co_await engine::WaitUntil([] {
            const GamePlay* g = GamePlay::Instance();
            return ActiveScene() != kBattleScene || !g || g->summaryOpen();
        });
    }
    // The scene is tested again after each wait because it may have changed meanwhile; in that
    // case the lobby pointer is never shown.
    if (ActiveScene() == kBattleScene) {
        SetBlockTouch(true);
        // Two seconds over the ranking screen, unless the player has left for the lobby.
        const double until = engine::Time::timeAsDouble() + 2.0;
        co_await engine::WaitUntil([until] {
            return engine::Time::timeAsDouble() >= until || ActiveScene() != kBattleScene;
        });
        SetBlockTouch(false);
    }
    if (ActiveScene() == kBattleScene) {
        ShowStep(Step::GotoLobby, true);
        // Needs both the lobby scene and its GameLobby, since the stats and skill steps call that
        // object.
        while (!(ActiveScene() == kLobbyScene && GameLobby::Instance()))
            co_await engine::NextFrame();
        ShowStep(Step::GotoLobby, false);
    }
    SetBlockTouch(true);
    co_await engine::WaitForSeconds(0.5f);
    SetBlockTouch(false);
    if (!statsDone_) {
        ShowStep(Step::GotoStats, true);
        co_await engine::NextFrame();
        if (PlayerControl* c = PlayerControl::Instance()) c->gameObject().SetActive(false);
        while (!StatManager::tutorialPassed()) co_await engine::NextFrame();
        SetBlockTouch(true);
        co_await engine::WaitForSeconds(1.2f);
        SetBlockTouch(false);
        ShowStep(Step::CloseStatsScreen, true);
        // Watches the screen itself, so closing it by any route ends the step, not just a tap on
        // the guide's pointer. A missing screen counts as closed.
        for (;;) {
            LobbyStats* stats = world().FindObjectOfType<LobbyStats>(true);
            if (!stats || !stats->gameObject().activeInHierarchy()) break;
            co_await engine::NextFrame();
        }
        ShowStep(Step::CloseStatsScreen, false);
    }
    SetBlockTouch(true);
    co_await engine::WaitForSeconds(0.25f);
    SetBlockTouch(false);
    // The routine ends with this pointer still up; GotoSkill() takes it away by switching off the
    // whole guide.
    ShowStep(Step::GotoSkill, true);
}

void UI_GameTutorialGuide::LateUpdate() {
    auto* canvas = gameObject().GetComponent<engine::Canvas>();
    if (!canvas) return;
    // Starts at 1 because step 0 has no target and keeps the place Create() gave it.
    for (size_t i = 1; i < 4; ++i) {
        engine::GameObject* step = _steps[i].Get();
        if (!step || !step->activeSelf()) continue;
        // Looked up again each frame, so a control that appears late is picked up as soon as it is
        // active. While there is none, the pointer stays where it last was.
        engine::GameObject* target = FindActive(world(), kSteps[i].target);
        auto* r = step->GetComponent<engine::RectTransform>();
        auto* tr = target ? target->GetComponent<engine::RectTransform>() : nullptr;
        if (!r || !tr) continue;
        const engine::UiRect screen = tr->screenRect();
        const float k = canvas->scaleFactor();
        const glm::vec2 at = canvas->ScreenToCanvasPoint(screen.center());
        r->SetAnchoredPosition(at);
        // Screen sizes are divided by the canvas scale to get canvas units: 300 pixels at a scale
        // of 1.5 become 200 units. The test avoids dividing by zero.
        if (k > 0.f) r->SetSizeDelta(screen.size / k);
        // The caption stays on screen however near the edge its control sits.
        if (engine::Transform* cap = step->transform().Find("caption")) {
            auto* cr = cap->gameObject().GetComponent<engine::RectTransform>();
            const float half = canvas->size().x * 0.5f - 12.f, w = cr->sizeDelta().x * 0.5f;
            // The shift is zero unless the caption would pass the 12 unit margin. On a canvas 1920
            // wide, half is 948 and w is 310; a control at x = 800 gives an upper bound of 948 -
            // 310 - 800 = -162, so the caption centres at 638 and ends at 948. std::clamp needs
            // its lower bound no greater than its upper one, which holds from a canvas width of
            // 644 up.
            const float shift = std::clamp(0.f, -half + w - at.x, half - w - at.x);
            float rise = kCaptionRise;
            if (engine::RectTransform* card = kSteps[i].captionOverCard ? CardOf(*target) : nullptr;
                card && k > 0.f) {
                const engine::UiRect c = card->screenRect();
                // Converts both corners and takes the larger y, so the result is the card's top
                // whichever way screen y runs.
                const float top = std::max(canvas->ScreenToCanvasPoint(c.min).y,
                                           canvas->ScreenToCanvasPoint(c.max()).y);
                const float stepTop = at.y + screen.size.y / k * 0.5f;
                // The rise is measured from the step's top edge to the caption's centre, hence the
                // added half height, plus a gap of 24. With the card's top at 400 and the step's
                // at -300, it is 700 + 40 + 24 = 764. The max keeps the normal rise when the card
                // ends lower than that.
                rise = std::max(kCaptionRise, top - stepTop + cr->sizeDelta().y * 0.5f + 24.f);
            }
            cr->SetAnchoredPosition({shift, rise});
        }
    }
    // The pointers bob so they catch the eye.
    for (auto& s : _steps)
        if (engine::GameObject* o = s.Get(); o && o->activeSelf())
            if (engine::Transform* arrow = o->transform().Find("arrow"))
                arrow->gameObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition(
                    {0.f, 70.f + 12.f * std::sin(engine::Time::unscaledTime() * 6.f)});
}

// Leaves its pointer on show; Guide() hides it once the lobby is up, so the button can be pressed
// again if no flow was available.
void UI_GameTutorialGuide::GotoLobby() {
    if (GameFlow* flow = GameFlow::For("tutorial guide: lobby")) flow->GoToLobby();
}

// Hides the pointer at once, but Guide() goes on only when StatManager reports the stats tutorial
// passed.
void UI_GameTutorialGuide::GotoStats() {
    if (GameLobby* l = GameLobby::Instance()) l->OnPressStats();
    ShowStep(Step::GotoStats, false);
}

void UI_GameTutorialGuide::CloseStatsScreen() {
    if (LobbyStats* s = world().FindObjectOfType<LobbyStats>()) s->OnPressBack();
    ShowStep(Step::CloseStatsScreen, false);
}

void UI_GameTutorialGuide::GotoSkill() {
    if (GameLobby* l = GameLobby::Instance()) l->OnPressSkill();
    // Switches the guide off without destroying it, so OnDestroy() does not run here and instance_
    // is not cleared.
    gameObject().SetActive(false);
}

}  // namespace gameplay
