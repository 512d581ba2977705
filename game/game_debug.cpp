/*
 * Provides three debugging aids that survive scene changes: a window of cheat buttons, a
 * frame-rate counter and an on-screen log. Three quick taps on an invisible hot spot open the
 * window, whose buttons call GameDebug methods that pass the request on to the game's managers.
 * While it is open, a routine keeps the win and lose buttons in step with the battle. The counter
 * and the log start inactive and are switched by the window; each does its work only while active.
 */
#include "game/game_debug.h"

#include "battle/game_play.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "fighter/player.h"
#include "game/game_manager.h"
#include "progression/coin_manager.h"
#include "progression/rank_manager.h"
#include "progression/skill_manager.h"
#include "screens/lobby_kit.h"
#include "screens/ui_controls.h"

namespace vantro::debug {
namespace {

namespace ui = gameplay::lobbyui;
namespace palette = gameplay::palette;

}  // namespace

// Debug window ---------------------------------------------------------------------------

GameDebug& GameDebug::Create(engine::World& world) {
    engine::Canvas& canvas = ui::MakeCanvas(world, "GameDebug", ui::kDebugOrder);
    engine::GameObject& root = canvas.gameObject();
    auto& dbg = root.AddComponent<GameDebug>();
    // The button callbacks hold this handle rather than a reference, so a click after the
    // component is gone does nothing.
    engine::Handle<GameDebug> self(&dbg);
    auto& spot =
        ui::Rect(root.transform(), "debug_hot_spot", {0.5f, 1.f}, {180.f, 110.f}, {0.f, -55.f});
    // Fully transparent but still a raycast target, which makes it an unseen area that takes taps.
    ui::Slab(spot.gameObject(), glm::vec4(0.f)).raycastTarget = true;
    spot.gameObject().AddComponent<engine::UiButton>().onClick.Subscribe([self] {
        if (GameDebug* d = self.Get()) d->OnTap();
    });
    dbg._hotSpot = &spot.gameObject();
    auto& label = ui::Rect(root.transform(), "debug_text", {0.f, 0.f}, {300.f, 40.f}, {20.f, 20.f},
                           {0.f, 0.f});
    dbg._debugText = &ui::Label(label.transform(), "fast-rank", palette::kSmallSize, true,
                                palette::kGold, engine::TextAnchor::LowerLeft);

    auto& window = ui::Fill(root.transform(), "debug_window");
    ui::Scrim(window.transform());
    auto& card = ui::Panel(window.transform(), "card", {760.f, 1000.f}, palette::kDarkPanel);
    auto& title = ui::Rect(card.transform(), "title", {0.5f, 1.f}, {700.f, 80.f}, {0.f, -56.f});
    ui::Label(title.transform(), "DEBUG", palette::kTitleSize, true, palette::kPaper);
    // One row per button. The lambdas capture nothing, so they convert to plain function pointers
    // and take the GameDebug to act on as an argument.
    struct Entry {
        const char* name;
        const char* label;
        void (*fn)(GameDebug&);
        const palette::ButtonLook* look;
    };
    const Entry entries[] = {
        {"dbg_coins", "+10,000 COINS", [](GameDebug& d) { d.GetCoins(10000); },
         &palette::kRewardButton},
        {"dbg_skills", "UNLOCK ALL SKILLS", [](GameDebug& d) { d.UnlockAllSkills(); },
         &palette::kPrimaryButton},
        {"dbg_fast_rank", "FAST RANK", [](GameDebug& d) { d.FastRackToggle(); },
         &palette::kPrimaryButton},
        {"dbg_fps", "FPS COUNTER", [](GameDebug& d) { d.ToggleFps(); }, &palette::kPrimaryButton},
        {"dbg_log", "ON-SCREEN LOG", [](GameDebug& d) { d.ToggleLog(); }, &palette::kPrimaryButton},
        {"dbg_delete", "DELETE PLAYER DATA", [](GameDebug& d) { d.DeletePlayerData(); },
         &palette::kCloseButton},
    };
    // Buttons run down from the card's top edge: -160, -270 and so on to -710 for the sixth. At 96
    // high and 110 apart they leave gaps of 14.
    float y = -160.f;
    for (const Entry& e : entries) {
        ui::Button b = ui::MakeButton(card.transform(), e.name, e.label, *e.look, {0.5f, 1.f},
                                      {620.f, 96.f}, {0.f, y}, 36.f);
        // Copied out because the callback outlives this function, while e refers to an entry of a
        // local array.
        auto fn = e.fn;
        b.button->onClick.Subscribe([self, fn] {
            if (GameDebug* d = self.Get()) fn(*d);
        });
        y -= 110.f;
    }
    // Win and lose share one parent so that WatchBattle can show or hide both with a single call.
    auto& battle =
        ui::Rect(card.transform(), "debug_gameplay", {0.5f, 0.f}, {640.f, 110.f}, {0.f, 250.f});
    ui::Button win = ui::MakeButton(battle.transform(), "dbg_win", "WIN", palette::kConfirmButton,
                                    {0.5f, 0.5f}, {300.f, 96.f}, {-160.f, 0.f}, 40.f);
    win.button->onClick.Subscribe([self] {
        if (GameDebug* d = self.Get()) d->BattleWin();
    });
    ui::Button lose = ui::MakeButton(battle.transform(), "dbg_lose", "LOSE", palette::kCloseButton,
                                     {0.5f, 0.5f}, {300.f, 96.f}, {160.f, 0.f}, 40.f);
    lose.button->onClick.Subscribe([self] {
        if (GameDebug* d = self.Get()) d->BattleLose();
    });
    dbg._debugGamePlayWindow = &battle.gameObject();
    ui::Button close = ui::MakeButton(card.transform(), "dbg_close", "CLOSE", palette::kCloseButton,
                                      {0.5f, 0.f}, {400.f, 100.f}, {0.f, 100.f}, 40.f);
    close.button->onClick.Subscribe([self] {
        if (GameDebug* d = self.Get()) d->CloseDebugWindow();
    });
    dbg._debugWindow = &window.gameObject();
    world.DontDestroyOnLoad(root);  // before the first frame: scene 1 hands over at once
    return dbg;
}

void GameDebug::Awake() {
    // The instance already registered wins. The newcomer is marked before it is destroyed, so that
    // its Start and OnDestroy, should they still run, leave the window and the shared instance
    // alone.
    if (GameDebug* live = instance(); live && live != this) {
        duplicate_ = true;
        world().Destroy(gameObject());
        return;
    }
    instance_ = this;
}

void GameDebug::Start() {
    if (duplicate_) return;
    // The window is built active and hidden here, so it stays closed until the taps open it.
    if (engine::GameObject* w = _debugWindow.Get()) w->SetActive(false);
    if (engine::UiText* t = _debugText.Get())
        t->gameObject().SetActive(gameplay::RankManager::fastRank());
}

void GameDebug::OnDestroy() {
    // Only the registered instance clears the pointer; a duplicate going away must not unregister
    // the live one.
    if (!duplicate_ && instance() == this) instance_.Reset();
}

void GameDebug::OnTap() {
    const float now = engine::Time::unscaledTime();
    // The gap is measured from the previous tap, not from the first. A late tap counts as the
    // first of a new series, so the window opens on the third tap in a row with no gap above
    // kTapGap.
    if (now - lastTapTime > kTapGap) count = 0;
    lastTapTime = now;
    count += 1;
    if (count > 2) {
        // Cleared on opening, so the next opening again needs three taps.
        count = 0;
        OpenDebugWindow();
    }
}

bool GameDebug::windowOpen() const {
    const engine::GameObject* w = _debugWindow.Get();
    return w && w->activeSelf();
}

void GameDebug::OpenDebugWindow() {
    if (engine::GameObject* w = _debugWindow.Get()) w->SetActive(true);
    // Opening a window that is already open replaces the watcher instead of adding a second one.
    if (watch_) StopRoutine(watch_);
    watch_ = StartRoutine(WatchBattle());
}

void GameDebug::CloseDebugWindow() {
    if (engine::GameObject* w = _debugWindow.Get()) w->SetActive(false);
    if (watch_) StopRoutine(watch_);
    // Zero stands for no running watcher, which the checks before StopRoutine rely on.
    watch_ = 0;
}

engine::Routine GameDebug::WatchBattle() {
    // Loops until StopRoutine ends it, giving way once per frame. The state is polled because a
    // battle can begin or end while the window is open; with no GamePlay the buttons are hidden.
    for (;;) {
        gameplay::GamePlay* g = gameplay::GamePlay::Instance();
        if (engine::GameObject* b = _debugGamePlayWindow.Get())
            b->SetActive(g && g->isPlay() && !g->isGameOver());
        co_await engine::NextFrame();
    }
}

void GameDebug::GetCoins(int amount) {
    gameplay::CoinManager::GetCoins(amount, true);
}

void GameDebug::UnlockAllSkills() {
    gameplay::SkillManager::UnlockAllSkills();
    gameplay::SkillManager::Save();  // the debug unlock itself saves nothing
}

void GameDebug::DeletePlayerData() {
    // One order above the debug window, so that the question is drawn over it.
    auto& popup = gameplay::PopupConfirm::Create(world(), gameplay::lobbyui::kDebugOrder + 1);
    popup.Show();
    popup.SetText("delete all player data?");
    engine::Handle<GameDebug> self(this);
    engine::Handle<gameplay::PopupConfirm> made(&popup);
    // Shared by both answers. It holds a handle, so it does nothing if the popup has already gone.
    auto dispose = [made] {
        if (gameplay::PopupConfirm* p = made.Get()) p->world().Destroy(p->gameObject());
    };
    popup.OnYes().Subscribe([self, dispose] {
        // Runs before the checks below, so the popup closes even when there is no GameManager and
        // nothing gets deleted.
        dispose();
        GameDebug* d = self.Get();
        gameplay::GameManager* gm = gameplay::GameManager::Instance();
        if (!d || !gm) return;
        gm->DeletePlayerData();
        d->CloseDebugWindow();
        engine::log::Info("[debug] player data deleted; a fresh lobby opens");
        gm->GoToLobby();  // no screen keeps showing the deleted progress
    });
    popup.OnNo().Subscribe(dispose);
}

void GameDebug::BattleWin() {
    // With no GamePlay instance the button has no effect.
    if (gameplay::GamePlay* g = gameplay::GamePlay::Instance()) g->debug_win();
}

void GameDebug::BattleLose() {
    if (gameplay::GamePlay* g = gameplay::GamePlay::Instance()) g->debug_lose();
}

void GameDebug::FastRackToggle() {
    gameplay::RankManager::SetFastRank(!gameplay::RankManager::fastRank());
}

void GameDebug::ToggleFps() {
    // The counter is created inactive, so the search has to take in inactive objects too. The
    // switch sits here because an inactive counter cannot turn itself back on.
    if (FPSDisplay* f = world().FindObjectOfType<FPSDisplay>(true))
        f->gameObject().SetActive(!f->gameObject().activeSelf());
}

void GameDebug::ToggleLog() {
    if (OnScreenLog* l = world().FindObjectOfType<OnScreenLog>(true))
        l->gameObject().SetActive(!l->gameObject().activeSelf());
}

// Frame counter --------------------------------------------------------------------------

FPSDisplay& FPSDisplay::Create(engine::World& world) {
    engine::GameObject& root = engine::CreateUiObject(world, "FPSDisplay", nullptr);
    // Deactivated before the component is added, so that measuring waits until the counter is
    // first switched on.
    root.SetActive(false);
    auto& canvas = root.AddComponent<engine::Canvas>();
    // Above the log, which sits at kDebugOrder + 1, and the window at kDebugOrder.
    canvas.sortingOrder = ui::kDebugOrder + 2;
    canvas.scaleMode = engine::Canvas::ScaleMode::ConstantPixelSize;  // screen pixels
    canvas.acceptsPointer = false;
    auto& fps = root.AddComponent<FPSDisplay>();
    auto& r =
        ui::Rect(root.transform(), "fps", {0.f, 1.f}, {100.f, 20.f}, {10.f, -10.f}, {0.f, 1.f});
    auto& t = ui::Label(r.transform(), "fps:", static_cast<float>(fps.fontSize), true,
                        {0.f, 1.f, 0.f, 1.f}, engine::TextAnchor::UpperLeft);
    t.horizontalOverflow = engine::UiText::HorizontalOverflow::Overflow;
    fps._label = &t;
    world.DontDestroyOnLoad(root);
    return fps;
}

int FPSDisplay::FpsFor(float unscaledFrameTime) {
    // Written as a negated comparison so that NaN is caught along with zero and negative times.
    if (!(unscaledFrameTime > 0.f)) return 0;
    // Truncates and adds one: a frame of 0.016 s gives 62.5, then 62, and 63 is returned.
    return static_cast<int>(1.f / unscaledFrameTime) + 1;
}

void FPSDisplay::OnEnable() {
    StartRoutine(Measure());
}

void FPSDisplay::OnDisable() {
    // Pairs with OnEnable: without it, hiding and showing the counter could leave two Measure
    // loops running.
    StopAllRoutines();
}

engine::Routine FPSDisplay::Measure() {
    for (;;) {
        // Takes the length of a single frame, not an average over the second. The frame is
        // measured in real time but the wait is scaled, so at half speed the number changes every
        // two real seconds.
        fps = FpsFor(engine::Time::unscaledDeltaTime());
        if (engine::UiText* t = _label.Get()) t->text = "fps:" + std::to_string(fps);
        co_await engine::WaitForSeconds(1.f);
    }
}

// On-screen log --------------------------------------------------------------------------

OnScreenLog& OnScreenLog::Create(engine::World& world) {
    engine::Canvas& canvas = ui::MakeCanvas(world, "OnScreenLog", ui::kDebugOrder + 1);
    engine::GameObject& root = canvas.gameObject();
    // Inactive before the component is added, as with the counter, so that listening begins when
    // the log is switched on.
    root.SetActive(false);
    canvas.acceptsPointer = false;
    auto& log = root.AddComponent<OnScreenLog>();
    auto& box = ui::Rect(root.transform(), "log_box", {0.f, 0.f}, {1040.f, 460.f}, {20.f, 120.f},
                         {0.f, 0.f});
    ui::Slab(box.gameObject(), palette::Rgb(0x0E1118, 0.5f), 16.f);
    auto& text = ui::Fill(box.transform(), "text", 12.f);
    log._textBox = &ui::Label(text.transform(), "", static_cast<float>(log.m_fontSize) + 6.f, false,
                              palette::kPaper, engine::TextAnchor::LowerLeft);
    log._textBox->richText = false;  // log lines are shown as written
    world.DontDestroyOnLoad(root);
    engine::log::Info("Started up logging.");
    return log;
}

void OnScreenLog::OnEnable() {
    // The listener is held by the logging system, so it reaches this object through a handle
    // instead of a bare pointer.
    engine::Handle<OnScreenLog> self(this);
    listener_ = engine::log::AddListener([self](engine::log::Level, std::string_view line) {
        if (OnScreenLog* l = self.Get()) l->Add(line);
    });
}

void OnScreenLog::OnDisable() {
    // A negative id means nothing is registered. Lines logged while the box is hidden are not
    // collected, but those already queued are kept and show again when it returns.
    if (listener_ >= 0) engine::log::RemoveListener(listener_);
    listener_ = -1;
}

void OnScreenLog::Add(std::string_view message) {
    // The newest line goes to the back and the oldest leave from the front once there are more
    // than m_Lines.
    myLogQueue.push_back("> " + std::string(message));
    while (static_cast<int>(myLogQueue.size()) > m_Lines) myLogQueue.pop_front();
    // Only marks the text as stale; Update rebuilds it, so many lines in one frame cost a single
    // rebuild.
    dirty_ = true;
}

void OnScreenLog::Update() {
    engine::UiText* t = _textBox.Get();
    // The flag is cleared only after the text is found, so without it the pending change is kept.
    if (!t || !dirty_) return;
    dirty_ = false;
    // Begins with an empty line, then puts a break between entries: two messages a and b give "\n>
    // a\n> b".
    std::string s = "\n";
    for (size_t i = 0; i < myLogQueue.size(); ++i) {
        if (i) s += "\n";
        s += myLogQueue[i];
    }
    t->text = std::move(s);
}

}  // namespace vantro::debug
