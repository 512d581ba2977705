/*
 * Builds the in-fight bonus offer on its own canvas and runs it as a loop of coroutines and button
 * callbacks. Create assembles the parts while the object is inactive, then switches it on, and
 * OnEnable resets the state and starts WaitForFight, which hands over to CheckShowBtn. A press
 * leads through ShowRewardsScreen and WatchAndGetReward to one of the reward methods, which end in
 * Close, and Close starts CheckShowBtn again. The steps share frozen_ for the time stop, asking_
 * for a pending advert and _showGuide for the first-time pointers. HealEffect is a separate
 * component that animates and then destroys its own object.
 */
#include "screens/in_game_rewards.h"

#include <string>

#include "battle/game_play.h"
#include "battle/hud_kit.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/world_text.h"
#include "fighter/player.h"
#include "fighter/player_state.h"
#include "presentation/motion/add_scale_to.h"
#include "screens/screen_kit.h"
#include "services/adz/adz.h"
#include "services/analytics/analytics_event_manager.h"
#include "skills/bomb.h"
#include "skills/skill.h"

namespace gameplay {
namespace {

using vantro::adz::Adz;

struct RewardLook {
    const char* name;
    const char* mark;
    glm::vec4 color;
};
// Row order is the reward id: the tile built from row i passes i to WatchAndGetReward, whose
// switch and the analytics calls use the same numbers. The "x7" mark is plain text, so a change to
// kBombs has to be made here too.
constexpr RewardLook kRewards[3] = {
    {"God mode", "GOD", palette::kGold},
    {"Full heal", "+", palette::kPositive},
    {"Bombs", "x7", palette::kDanger},
};

// The arrow position is relative to the label's root. For the first step, -600 + 380 puts the
// arrow at -220 from the right edge, 90 units left of the offer button's -130 and at the same
// height of 60.
engine::GameObject& GuideStep(engine::Transform& parent, const char* name, const char* text,
                              glm::vec2 anchor, glm::vec2 pos, float arrowAngle,
                              glm::vec2 arrowPos) {
    engine::RectTransform& root = hud::Rect(parent, name, anchor, {10.f, 10.f}, pos);
    engine::RectTransform& label =
        hud::Rect(root.transform(), "text", {0.5f, 0.5f}, {640.f, 80.f}, {0.f, 0.f});
    // Neither the label nor the arrow takes raycasts, so they don't swallow a press meant for the
    // button or tiles they overlap.
    hud::Slab(label.gameObject(), palette::kPaper, 24.f).raycastTarget = false;
    hud::Label(label.transform(), text, palette::kBodySize, true, palette::kInk);
    engine::RectTransform& arrow =
        hud::Rect(root.transform(), "arrow", {0.5f, 0.5f}, {90.f, 90.f}, arrowPos);
    auto& img = arrow.gameObject().AddComponent<engine::UiImage>();
    img.sprite = hud::ArrowSprite();
    img.color = palette::kPaper;
    img.raycastTarget = false;
    arrow.SetRotation(arrowAngle);
    auto& pulse = arrow.gameObject().AddComponent<AddScaleTo>();
    pulse.from = glm::vec3(0.9f);
    pulse.to = glm::vec3(1.15f);
    pulse.time = 0.4f;
    pulse.loop = true;
    return root.gameObject();
}

}  // namespace

InGameRewards& InGameRewards::Create(engine::World& world) {
    engine::Canvas& canvas = hud::MakeCanvas(world, "InGameRewards", screens::kOfferOrder);
    engine::Transform& top = canvas.transform();
    engine::GameObject& obj = canvas.gameObject();
    obj.SetActive(false);  // parts first; OnEnable needs them
    auto& offers = obj.AddComponent<InGameRewards>();
    // The button callbacks hold a handle, not a pointer, so a press after this component is
    // destroyed finds nothing and does nothing.
    engine::Handle<InGameRewards> self(&offers);

    hud::Button btn = hud::MakeButton(top, "offer button", "BONUS", palette::kRewardButton,
                                      {1.f, 0.5f}, {200.f, 150.f}, {-130.f, 60.f});
    screens::AdBadge(*btn.face);
    btn.button->onClick.Subscribe([self] {
        if (auto* o = self.Get()) o->ShowRewardsScreen();
    });
    auto& wobble = btn.button->gameObject().AddComponent<AddScaleTo>();
    wobble.from = glm::vec3(1.f);
    wobble.to = glm::vec3(1.08f);
    wobble.time = 0.5f;
    wobble.loop = true;
    offers.btn_ = &btn.button->gameObject();

    engine::RectTransform& screen = hud::Fill(top, "reward screen");
    hud::Scrim(screen.transform());
    engine::RectTransform& card = screens::PanelCard(screen.transform(), {920.f, 700.f});
    screens::Title(card.transform(), "PICK A BONUS", 260.f);
    for (int i = 0; i < 3; ++i) {
        const RewardLook& look = kRewards[i];
        // Tiles sit at x = -290, 0 and 290. Being 270 wide, they leave gaps of 20 and span 850 of
        // the card's 920 units.
        engine::RectTransform& tile = hud::Rect(card.transform(), look.name, {0.5f, 0.5f},
                                                {270.f, 400.f}, {(i - 1) * 290.f, -50.f});
        hud::Slab(tile.gameObject(), palette::Rgb(0x3A4160), 24.f).raycastTarget = false;
        engine::RectTransform& disc =
            hud::Rect(tile.transform(), "icon", {0.5f, 1.f}, {150.f, 150.f}, {0.f, -95.f});
        hud::Slab(disc.gameObject(), look.color).sprite = hud::DiscSprite();
        disc.gameObject().GetComponent<engine::UiImage>()->raycastTarget = false;
        hud::Label(disc.transform(), look.mark, 56.f, true,
                   i == 0 ? palette::kInk : palette::kPaper);
        engine::RectTransform& name =
            hud::Rect(tile.transform(), "name", {0.5f, 0.5f}, {260.f, 60.f}, {0.f, -10.f});
        hud::Label(name.transform(), look.name, palette::kBodySize, true, palette::kPaper);
        hud::Button watch =
            hud::MakeButton(tile.transform(), "watch", "Watch", palette::kRewardButton, {0.5f, 0.f},
                            {230.f, 96.f}, {0.f, 70.f}, palette::kBodySize);
        screens::AdBadge(*watch.face);
        // The index is captured by value, since the loop variable is gone by the time the button
        // is pressed.
        watch.button->onClick.Subscribe([self, i] {
            if (auto* o = self.Get()) o->WatchAndGetReward(i);
        });
    }
    hud::Button close = hud::MakeButton(card.transform(), "close", "X", palette::kCloseButton,
                                        {1.f, 1.f}, {90.f, 90.f}, {-20.f, -20.f});
    // With the pivot at its own top right corner, the button's corner lies 20 units inside the
    // card's corner, whatever the button's size.
    close.button->gameObject().GetComponent<engine::RectTransform>()->SetPivot({1.f, 1.f});
    close.button->onClick.Subscribe([self] {
        if (auto* o = self.Get()) o->Close();
    });
    offers.screen_ = &screen.gameObject();

    engine::RectTransform& guide = hud::Fill(top, "guide");
    offers.guideStep1_ = &GuideStep(guide.transform(), "to the button", "Tap for a free bonus!",
                                    {1.f, 0.5f}, {-600.f, 60.f}, 0.f, {380.f, 0.f});
    offers.guideStep2_ =
        &GuideStep(guide.transform(), "to the screen", "Each bonus costs one advert", {0.5f, 0.5f},
                   {0.f, 420.f}, -90.f, {0.f, -80.f});
    offers.guide_ = &guide.gameObject();
    // Must be set before the activation below, or OnEnable would return at once and no offer cycle
    // would start.
    offers.built_ = true;
    obj.SetActive(true);
    return offers;
}

void InGameRewards::OnEnable() {
    if (!built_) return;
    // Enabling again starts the cycle from the beginning, so routines left from an earlier run
    // must not go on beside the new one.
    StopAllRoutines();
    // A missing key counts as 1, so the guide shows until Close stores 0.
    _showGuide = engine::PlayerPrefs::GetInt(key_guide, 1) == 1;
    GamePlay* g = GamePlay::Instance();
    if (g && g->isTutorial()) {
        gameObject().SetActive(false);
        return;
    }
    for (auto* h : {&btn_, &screen_, &guide_})
        if (engine::GameObject* o = h->Get()) o->SetActive(false);
    // Also cancels an advert asked for before the object was switched off: its late reward
    // callback finds the flag down and pays nothing.
    asking_ = false;
    StartRoutine(WaitForFight());
}

// Does nothing unless this component holds the time stop, so switching off doesn't disturb a time
// scale set elsewhere.
void InGameRewards::OnDisable() {
    Freeze(false);
}

// The game over event is static and its handler captures a raw this, so the subscription must not
// outlive the component.
void InGameRewards::OnDestroy() {
    GamePlay::event_GameOver.UnsubscribeOwner(this);
}

// The flag makes repeated calls harmless: with the guide on, time is stopped at the button and
// again at the screen, yet the single release in Close ends both. A release sets the scale to 1,
// not to an earlier value.
void InGameRewards::Freeze(bool on) {
    if (on == frozen_) return;
    frozen_ = on;
    engine::Time::SetTimeScale(on ? 0.f : 1.f);
}

engine::Routine InGameRewards::WaitForFight() {
    co_await engine::WaitUntil([] {
        GamePlay* g = GamePlay::Instance();
        return g && g->isPlay();
    });
    GamePlay* g = GamePlay::Instance();
    if (g->isGameOver()) {
        gameObject().SetActive(false);
        co_return;
    }
    _player = g->GetPlayer(0);
    // Dropping the old subscription first keeps one handler per component, because this routine
    // runs again after each enabling and OnDisable doesn't unsubscribe.
    GamePlay::event_GameOver.UnsubscribeOwner(this);
    GamePlay::event_GameOver.Subscribe([this] { OnGameOver(); }, this);
    co_await engine::WaitUntil([] {
        engine::Input* in = engine::Input::Current();
        return in && in->GetPointer();
    });
    StartRoutine(CheckShowBtn());
}

// One pass of the offer, ending when the button shows. The waits come in order: god mode is polled
// once a second, then rewardDelay runs, then the advert is polled. After a 30 s god mode reward
// the next button therefore comes no sooner than about 35 s later with the default delay of 5.
engine::Routine InGameRewards::CheckShowBtn() {
    if (!Adz::Instance()) {
        gameObject().SetActive(false);
        co_return;
    }
    if (engine::GameObject* b = btn_.Get()) b->SetActive(false);
    while (_player && _player.Get()->state().isGod) co_await engine::WaitForSeconds(1.f);
    co_await engine::WaitForSeconds(rewardDelay);
    while (!Adz::IsRewaredAdAvailable()) co_await engine::WaitForSeconds(1.f);
    if (engine::GameObject* b = btn_.Get()) b->SetActive(true);
    if (_showGuide) {
        if (engine::GameObject* gd = guide_.Get()) gd->SetActive(true);
        if (engine::GameObject* s = guideStep1_.Get()) s->SetActive(true);
        if (engine::GameObject* s = guideStep2_.Get()) s->SetActive(false);
        Freeze(true);  // the game waits for the press
    }
}

void InGameRewards::ShowRewardsScreen() {
    engine::GameObject* screen = screen_.Get();
    engine::GameObject* b = btn_.Get();
    // The screen opens only from a visible button, so a call during the waiting phase or a second
    // press is ignored.
    if (!screen || screen->activeSelf() || !b || !b->activeSelf()) return;
    if (_showGuide) {
        if (engine::GameObject* s = guideStep1_.Get()) s->SetActive(false);
        if (engine::GameObject* s = guideStep2_.Get()) s->SetActive(true);
    }
    screen->SetActive(true);
    b->SetActive(false);
    Freeze(true);
}

void InGameRewards::WatchAndGetReward(int re) {
    // One request at a time, and only from the open screen; asking_ stays up until a callback or a
    // refused request clears it.
    if (asking_ || !screenShown()) return;
    Adz* adz = Adz::Instance();
    if (!adz) return;
    asking_ = true;
    engine::Handle<InGameRewards> self(this);
    const bool asked = adz->ShowRewaredAd(
        [self, re] {
            InGameRewards* o = self.Get();
            // The component may have been destroyed or reset while the advert ran, and a repeated
            // callback would otherwise pay twice.
            if (!o || !o->asking_) return;
            o->asking_ = false;
            switch (re) {
                case 0:
                    o->GetGodMode();
                    break;
                case 1:
                    o->GetHeal();
                    break;
                case 2:
                    o->GetBombs();
                    break;
                default:
                    o->Close();
                    break;
            }
        },
        [self] {
            // Nothing is paid; the screen stays open and its close button still works.
            if (InGameRewards* o = self.Get()) o->asking_ = false;
        });
    // A refused request leaves the tiles usable for another try.
    if (!asked) asking_ = false;
}

// If the fighter is gone the effect is skipped, but the screen still closes and the use is still
// reported.
void InGameRewards::GetGodMode() {
    if (Player* p = _player.Get()) p->GodMode(kGodSeconds);
    Close();
    vantro::analytics::AnalyticsEventManager::UseIngameRewards(0);
}

void InGameRewards::GetHeal() {
    if (Player* p = _player.Get()) {
        p->HealAll();
        HealEffect::Create(world(), p->transform().position() - glm::vec3(0.f, 0.f, 1.f));
    }
    Close();
    vantro::analytics::AnalyticsEventManager::UseIngameRewards(1);
}

void InGameRewards::GetBombs() {
    // The pauses between bombs use scaled time, so the drop can only go on once the Close below
    // lifts the time stop.
    StartRoutine(DropBombs());
    Close();
    vantro::analytics::AnalyticsEventManager::UseIngameRewards(2);
}

engine::Routine InGameRewards::DropBombs() {
    // Built on the first bomb reward and kept for later ones.
    if (!pf_bomb) pf_bomb = skill::MakeBombPrefab();
    for (int i = 0; i < kBombs; ++i) {
        // For i = 0 to 6, x runs from -4.5 to 4.5 in steps of 1.5, with a random height between 4
        // and 7.
        const glm::vec3 at((i - 3) * 1.5f, rng_.Range(4.f, 7.f), 0.f);
        engine::GameObject& bomb = skill::DropBomb(world(), *pf_bomb, at);
        // The owner is set before the bomb is activated, so it is already known when the bomb
        // starts to act.
        if (auto* s = bomb.GetComponent<skill::Skill>()) s->SetOwner(_player.Get());
        bomb.SetActive(true);
        co_await engine::WaitForSeconds(0.1f);
    }
}

void InGameRewards::Close() {
    engine::GameObject* screen = screen_.Get();
    // Without this check, a call with the screen already closed would start a second CheckShowBtn
    // beside the running one.
    if (!screen || !screen->activeSelf()) return;
    Freeze(false);
    screen->SetActive(false);
    // The new pass reads _showGuide only after its waits, by which time the block below has
    // cleared it, so the guide doesn't return.
    StartRoutine(CheckShowBtn());
    if (_showGuide) {
        _showGuide = false;
        if (engine::GameObject* gd = guide_.Get()) gd->SetActive(false);
        engine::PlayerPrefs::SetInt(key_guide, 0);
    }
}

void InGameRewards::OnGameOver() {
    // Deactivation also runs OnDisable, which restarts time if the button guide or choice screen
    // had stopped it.
    gameObject().SetActive(false);
}

bool InGameRewards::buttonShown() const {
    // Tests the whole hierarchy, so the answer is false while the offer object itself is off, even
    // if the button's own flag is on.
    return btn_ && btn_.Get()->activeInHierarchy();
}
bool InGameRewards::screenShown() const {
    return screen_ && screen_.Get()->activeInHierarchy();
}
bool InGameRewards::guideShown() const {
    return guide_ && guide_.Get()->activeInHierarchy();
}
int InGameRewards::guideStep() const {
    if (!guideShown()) return 0;
    // The step's own flag is enough here, as guideShown has already checked its parents.
    if (guideStep1_ && guideStep1_.Get()->activeSelf()) return 1;
    if (guideStep2_ && guideStep2_.Get()->activeSelf()) return 2;
    return 0;
}

// Heal effect ---------------------------------------------------------------------------------

engine::GameObject& HealEffect::Create(engine::World& world, const glm::vec3& at) {
    // The caller needn't keep or destroy the returned object, as its HealEffect component removes
    // it after kSeconds.
    engine::GameObject& obj = world.CreateObject("eff_heal");
    obj.transform().SetPosition(at);
    auto& t = obj.AddComponent<engine::WorldText>();
    t.text = "+";
    t.bold = true;
    t.fontSize = 1.6f;
    t.color = palette::kPositive;
    obj.AddComponent<HealEffect>();
    return obj;
}

// Rises 1.5 units a second while alpha falls in a straight line: at 0.5 s it is about 0.75 up and
// half transparent. The clamp keeps alpha from going below 0 when the last frame runs past
// kSeconds.
void HealEffect::Update() {
    t_ += engine::Time::deltaTime();
    transform().SetPosition(transform().position() +
                            glm::vec3(0.f, 1.5f * engine::Time::deltaTime(), 0.f));
    if (auto* t = gameObject().GetComponent<engine::WorldText>())
        t->color.a = std::max(0.f, 1.f - t_ / kSeconds);
    if (t_ >= kSeconds) world().Destroy(gameObject());
}

}  // namespace gameplay
