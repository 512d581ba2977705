/*
 * Shows the battle's end texts and pop-up screens. Update polls the live GamePlay and answers game
 * over, the skill tutorial and the summary once each, by means of seen flags. The win and lose
 * texts and backgrounds are built in Awake and then only switched on or off; the other screens are
 * instantiated from templates on request, and a template that is not set leaves its screen out.
 * Two routines let a caller wait until a popup or the opponents screen is done.
 */
#include "battle/game_ui.h"

#include "battle/game_play.h"
#include "battle/hud_kit.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "presentation/motion/add_scale_to.h"
#include "progression/skill_manager.h"
#include "progression/stat_manager.h"

namespace gameplay {
namespace {

// The fallback goes over the object's own components with dynamic_cast, which also matches an
// interface, such as IClosable, that a component implements. Null means no match.
template <class T>
T* FindIn(engine::GameObject& obj) {
    if (T* t = obj.GetComponent<T>()) return t;
    std::vector<engine::Component*> all;
    for (auto& c : obj.components())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

// Returned inactive, so building it shows nothing and ShowWin or ShowLose only has to switch it
// on.
engine::GameObject& BigText(engine::Transform& parent, const char* name, const char* text,
                            glm::vec4 color) {
    engine::RectTransform& rt =
        hud::Rect(parent, name, {0.5f, 0.5f}, {1000.f, 300.f}, {0.f, 120.f});
    hud::ShadowLabel(rt.transform(), text, 180.f, color, 10.f);
    auto& pop = rt.gameObject().AddComponent<AddScaleTo>();
    pop.from = glm::vec3(0.6f);
    pop.time = 0.18f;
    rt.gameObject().SetActive(false);
    return rt.gameObject();
}

}  // namespace

// A second copy leaves before Build, so it makes no canvas of its own.
void GameUI::Awake() {
    if (GameUI* live = Instance(); live && live != this) {
        world().Destroy(gameObject());
        return;
    }
    instance_ = this;
    Build();
}

void GameUI::Build() {
    engine::Canvas& canvas = hud::MakeCanvas(world(), "GameUI", kSortingOrder);
    canvas.acceptsPointer = false;  // texts only: touches go to the battle
    root_ = &canvas.gameObject();
    engine::Transform& top = canvas.transform();
    // Each tuple carries the address of the member handle to fill, so one loop body builds both
    // backgrounds and stores each in its own field.
    for (auto [slot, color, name] :
         {std::tuple{&_youWinBackground, palette::Rgb(0x1C5BB8, 0.55f), "win background"},
          std::tuple{&_youLoseBackground, palette::Rgb(0x5A1E22, 0.55f), "lose background"}}) {
        engine::RectTransform& bg = hud::Fill(top, name);
        bg.SetSizeDelta({4000.f, 4000.f});
        hud::Slab(bg.gameObject(), color).raycastTarget = false;
        bg.gameObject().SetActive(false);
        *slot = &bg.gameObject();
    }
    _textWin = &BigText(top, "win", "YOU WIN!", palette::kGold);
    _textLose = &BigText(top, "lose", "YOU LOSE", palette::kDanger);
}

// For a second copy root_ is empty and the instance check fails, so the live UI keeps both its
// canvas and its handle.
void GameUI::OnDestroy() {
    if (engine::GameObject* r = root_.Get()) world().Destroy(*r);
    if (Instance() == this) instance_.Reset();
}

void GameUI::Update() {
    GamePlay* g = GamePlay::Instance();
    if (!g) return;
    if (g->isGameOver() && !overSeen_) {
        overSeen_ = true;
        // A finished tutorial counts as a win whatever isPlayerWin() says.
        if (g->isTutorial() || g->isPlayerWin())
            ShowWin();
        else
            ShowLose();
    }
    if (g->skillTutorialShown() && !tutorialSeen_) {
        tutorialSeen_ = true;
        if (pf_unlockSkillScreen) {
            // Time must stop before the screen is shown: ShowSkillTutorial may run the callback at
            // once, and the reverse order would then leave the scale at 0.
            engine::Time::SetTimeScale(0.f);
            ShowSkillTutorial([] { engine::Time::SetTimeScale(1.f); });
        }
    }
    if (g->summaryOpen() && !summarySeen_) {
        summarySeen_ = true;
        ShowRankingScreen();
        // A player who has not passed both tutorials is led from here to the lobby.
        if (!(SkillManager::tutorialPassed() && StatManager::tutorialPassed()))
            ShowGameTutorialGuide();
    }
}

// Created the first time it is shown, then reused; hiding it before that creates nothing.
void GameUI::ShowSetting(bool isShow) {
    if (!settingScreen_ && isShow && pf_settingScreen)
        settingScreen_ = &world().Instantiate(pf_settingScreen);
    if (engine::GameObject* s = settingScreen_.Get()) s->SetActive(isShow);
}

engine::GameObject* GameUI::ShowGodModePopup() {
    return pf_uiGodModePopup ? &world().Instantiate(pf_uiGodModePopup) : nullptr;
}

IWaitForOpponents* GameUI::ShowWaitForOpponents() {
    if (!pf_waitForOpps) return nullptr;
    engine::GameObject& obj = world().Instantiate(pf_waitForOpps);
    return FindIn<IWaitForOpponents>(obj);
}

// Runs onClose at once when there is no template or the screen has no IClosable, and otherwise
// hands it to the screen. The move happens only in that last case, so the other branch still holds
// the action.
void GameUI::ShowSkillTutorial(std::function<void()> onClose) {
    if (!pf_unlockSkillScreen) {
        if (onClose) onClose();
        return;
    }
    engine::GameObject& obj = world().Instantiate(pf_unlockSkillScreen);
    if (IClosable* c = FindIn<IClosable>(obj))
        c->SetOnClose(std::move(onClose));
    else if (onClose)
        onClose();  // a screen that cannot close with the action must not leave time stopped
}

engine::GameObject* GameUI::ShowRankingScreen() {
    if (!pf_rankingScreen) return nullptr;
    ranking_ = &world().Instantiate(pf_rankingScreen);
    return ranking_.Get();
}

void GameUI::ShowGameTutorialGuide() {
    // A guide that still exists is kept, so repeated calls do not stack them.
    if (guide_ || !pf_uiGameTutorGuide) return;
    guide_ = &world().Instantiate(pf_uiGameTutorGuide);
}

engine::GameObject* GameUI::ShowDailyRewards() {
    return pf_dailyRewardsScreen ? &world().Instantiate(pf_dailyRewardsScreen) : nullptr;
}

void GameUI::ShowWin() {
    if (engine::GameObject* t = _textWin.Get()) t->SetActive(true);
}

void GameUI::ShowLose() {
    if (engine::GameObject* t = _textLose.Get()) t->SetActive(true);
}

// Hides both texts first, so winShown() and loseShown() read false until a text is shown again.
void GameUI::ShowWinLoseBackground(bool isWin) {
    for (auto* h : {&_textWin, &_textLose})
        if (engine::GameObject* t = h->Get()) t->SetActive(false);
    if (engine::GameObject* b = (isWin ? _youWinBackground : _youLoseBackground).Get())
        b->SetActive(true);
}

bool GameUI::winShown() const {
    engine::GameObject* t = _textWin.Get();
    return t && t->activeSelf();
}

bool GameUI::loseShown() const {
    engine::GameObject* t = _textLose.Get();
    return t && t->activeSelf();
}

engine::Routine GameUI::GodModeOffer() {
    engine::Handle<engine::GameObject> popup = ShowGodModePopup();
    // An empty handle ends the wait on its first check. Otherwise it ends when the popup is
    // destroyed or switched off, itself or through a parent.
    co_await engine::WaitUntil([popup] { return !popup || !popup.Get()->activeInHierarchy(); });
}

engine::Routine GameUI::WaitForOpponents(int p1Rank, int waitPlayerCount,
                                         std::vector<glm::vec4> aiColor,
                                         std::array<std::string, 3> names, int baseAiRanke) {
    IWaitForOpponents* screen = ShowWaitForOpponents();
    if (!screen) {
        co_await engine::WaitForSeconds(kWaitStandIn);
        co_return;
    }
    auto* asComponent = dynamic_cast<engine::Component*>(screen);
    // Lets the wait end if the screen is destroyed before it reports ready. A screen that is not a
    // component leaves this empty, and the wait ends at once.
    waitScreen_ = asComponent ? &asComponent->gameObject() : nullptr;
    // Cleared before subscribing and showing, so a ready signal sent from inside Show is not lost.
    waitReady_ = false;
    screen->onReady().Subscribe([this] { waitReady_ = true; }, this);
    screen->Show(p1Rank, waitPlayerCount, aiColor, names, baseAiRanke);
    // Captures only `this`: state the wait reads lives in members, not in the routine.
    co_await engine::WaitUntil([this] { return waitReady_ || !waitScreen_; });
}

}  // namespace gameplay
