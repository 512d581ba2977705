/*
 * Builds the lobby scene and runs it as a small practice stage with menus around it.
 * BuildLobbyScene creates the stage, fighter, camera, canvas and screens and hands them to
 * GameLobby as handles before enabling it. A tab that opens a screen records it as the watched
 * one, and while that is set the tabs do nothing. A routine polls the screen and, once it has
 * closed, GoBack reloads stats and skills and restores controls, panels and camera. The zoom
 * object is only a switch: its active state tells LobbyCamera which view to take.
 */
#include "screens/game_lobby.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/skill_button.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/per_run.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "fighter/cooldown.h"
#include "fighter/player.h"
#include "fighter/player_control.h"
#include "fighter/player_factory.h"
#include "fighter/presentation/player_character.h"
#include "fighter/presentation/player_dummy.h"
#include "fighter/presentation/player_effect.h"
#include "presentation/palette.h"
#include "presentation/stage_look.h"
#include "progression/character.h"
#include "progression/game_flow.h"
#include "progression/game_play_manager.h"
#include "progression/player_info.h"
#include "progression/rank_manager.h"
#include "progression/skill_manager.h"
#include "progression/stat_manager.h"
#include "screens/coin_panel.h"
#include "screens/league_display.h"
#include "screens/lobby_kit.h"
#include "screens/lobby_screens.h"
#include "screens/login_bonus.h"
#include "screens/setting_screen_view.h"
#include "screens/ui_controls.h"
#include "skills/player_skill.h"
#include "stage/stage_ground.h"

namespace gameplay {
namespace {

constexpr float kGroundWidth = 11.f;     // metres
constexpr float kOutBelow = -6.f;        // metres: a fighter lower than this comes back
constexpr float kOutSide = 13.f;         // metres either side
constexpr float kHalfView = 6.8f;        // metres either side the lobby view keeps
constexpr float kHalfViewTall = 5.4f;    // metres either side on a tall screen
constexpr float kZoomHalfView = 2.6f;    // metres either side in the stats view
constexpr float kCameraHeight = 2.3f;    // metres
constexpr float kCameraFollow = 5.f;     // 1/s: how quickly the view settles
constexpr float kTryButtonSize = 170.f;  // canvas units

// Lobby visits since the launch: the first one greets the player with the login bonus.
struct LobbyVisits {
    int count = 0;
};

bool IsTutorial() {
    return !(SkillManager::tutorialPassed() && StatManager::tutorialPassed());
}

// The lobby view: the whole little stage, or (with the zoom view on) the fighter beside the
// stats screen, on the side the screen leaves free.
class LobbyCamera final : public engine::Component {
  public:
    engine::Handle<Player> fighter;
    engine::Handle<engine::GameObject> zoom;  // active: the stats view

    void LateUpdate() override {
        auto* cam = gameObject().GetComponent<engine::Camera>();
        if (!cam) return;
        // The field of view is used as the vertical angle, and multiplying by the aspect gives the
        // half-width at distance 1. The floor of 0.1 on the aspect keeps the divisions below away
        // from zero on a window with almost no width.
        const float tanHalf = std::tan(glm::radians(cam->fieldOfView * 0.5f));
        const float aspect = std::max(cam->aspect(), 0.1f);
        // A tall screen keeps a little less than the whole stage so the fighter stays big.
        const float half = aspect >= 1.f ? kHalfView : kHalfViewTall;
        // The camera backs off until half metres fit either side, but stays at least 10 away. With
        // a 40 degree view tanHalf is about 0.364: a 16:9 screen needs 6.8 / (0.364 * 1.78) = 10.5
        // metres, a 9:16 screen 5.4 / (0.364 * 0.5625) = 26.4.
        glm::vec3 want{0.f, kCameraHeight, -std::max(10.f, half / (tanHalf * aspect))};
        engine::GameObject* z = zoom.Get();
        Player* p = fighter.Get();
        if (z && z->activeSelf() && p) {
            const glm::vec3 at = p->transform().position() + glm::vec3(0.f, 1.f, 0.f);
            // min(aspect, 1) applies kZoomHalfView to the narrower direction. At 16:9 and 40
            // degrees the distance is 2.6 / 0.364 = 7.1, so halfH is 2.6 and halfW 4.6; aiming 2.3
            // metres to the fighter's right leaves the fighter a quarter of the way in from the
            // left.
            const float dist = std::max(4.5f, kZoomHalfView / (tanHalf * std::min(aspect, 1.f)));
            const float halfH = dist * tanHalf, halfW = halfH * aspect;
            // Landscape: the stats screen takes the right; the fighter stands at a quarter.
            // Portrait: it takes the bottom; the fighter stands in the top quarter.
            want = aspect >= 1.f ? glm::vec3(at.x + halfW * 0.5f, at.y, -dist)
                                 : glm::vec3(at.x, at.y - halfH * 0.5f, -dist);
        }
        // The share of the remaining distance covered in this frame, shaped so that settling takes
        // equally long at any frame rate: about 8% per frame at 60 frames a second. Unscaled time
        // lets the view move even while the coin offer has stopped the clock.
        const float k = 1.f - std::exp(-kCameraFollow * engine::Time::unscaledDeltaTime());
        const glm::vec3 now = transform().position();
        // The first frame jumps straight to the goal; easing would show a slide in from wherever
        // the camera was created.
        transform().SetPosition(first_ ? want : now + (want - now) * k);
        first_ = false;
    }

  private:
    bool first_ = true;
};

CharacterPtr LobbyCharacter() {
    auto c = std::make_shared<Character>();
    c->name = "Stickman";
    return c;
}

void BuildStage(engine::World& w) {
    const stagelook::LeagueLook& look = stagelook::Look(std::max(1, RankManager::youLeague()));
    const stagelook::LightingSet& set = look.lighting[0];
    engine::GameObject& sun = w.CreateObject("Directional Light");
    sun.transform().SetEulerAngles(set.sunEuler);
    auto& light = sun.AddComponent<engine::DirectionalLight>();
    light.color = set.sunColor;
    light.intensity = set.sunIntensity;
    light.ambient = set.ambient;
    if (engine::Renderer* r = engine::Renderer::Current()) r->sky() = set.sky;
    StageGround& ground = StageGround::Create(w, nullptr, {kGroundWidth, 1.2f, 3.f});
    ground.transform().SetPosition({0.f, -0.6f, 0.f});
    std::vector<engine::MaterialPtr> mats =
        stagelook::MakeSurfaceMaterials(std::max(1, RankManager::youLeague()));
    if (!mats.empty()) ground.SetMaterial(mats.front());
}

engine::GameObject& BuildTabs(engine::Transform& canvas, GameLobby& lobby) {
    auto& tabs =
        lobbyui::Rect(canvas, "tabs", {0.5f, 0.f}, {1060.f, 210.f}, {0.f, 110.f}, {0.5f, 0.f});
    engine::Handle<GameLobby> self(&lobby);
    // A press goes through a handle, so it is dropped if the lobby is gone. Taking the method as a
    // member pointer lets one binder serve all four tabs.
    auto bind = [self](lobbyui::Button b, void (GameLobby::*fn)()) {
        b.button->onClick.Subscribe([self, fn] {
            if (GameLobby* l = self.Get()) (l->*fn)();
        });
    };
    bind(lobbyui::MakeButton(tabs.transform(), "btn_stats", "STATS", palette::kConfirmButton,
                             {0.5f, 0.5f}, {200.f, 150.f}, {-420.f, -10.f}, 40.f),
         &GameLobby::OnPressStats);
    bind(lobbyui::MakeButton(tabs.transform(), "btn_skill", "SKILLS", palette::kConfirmButton,
                             {0.5f, 0.5f}, {200.f, 150.f}, {-205.f, -10.f}, 40.f),
         &GameLobby::OnPressSkill);
    bind(lobbyui::MakeButton(tabs.transform(), "btn_play", "PLAY", palette::kPrimaryButton,
                             {0.5f, 0.5f}, {340.f, 200.f}, {80.f, 0.f}, 72.f),
         &GameLobby::OnPressPlay);
    bind(lobbyui::MakeButton(tabs.transform(), "btn_freeplay", "FREE\nPLAY", palette::kRewardButton,
                             {0.5f, 0.5f}, {250.f, 150.f}, {390.f, -10.f}, 40.f),
         &GameLobby::OnPressFreePlay);
    return tabs.gameObject();
}

engine::GameObject& BuildTopPanel(engine::Transform& canvas) {
    auto& top = lobbyui::Fill(canvas, "top_panel");
    top.SetAnchors({0.f, 1.f}, {1.f, 1.f});
    top.SetPivot({0.5f, 1.f});
    top.SetSizeDelta({0.f, 150.f});
    top.SetAnchoredPosition({0.f, 0.f});
    // League and place, left.
    UI_LeagueDisplay::Create(top.transform(), {0.f, 0.5f}, {284.f, -4.f});
    // Coins, right (the settings button sits in the corner beside them).
    UI_CoinPanel& coins = UI_CoinPanel::Create(top.transform(), {1.f, 0.5f}, {-150.f, 4.f});
    // The burst is created in the world, not under the top panel, so hiding the panel does not
    // disable it. GetChild(0) relies on the coin picture being the first child
    // UI_CoinPanel::Create adds.
    UI_CoinGetEffect::Create(canvas.gameObject().world(),
                             *coins.transform().GetChild(0));  // flies to the coin picture
    return top.gameObject();
}

void BuildTryButtons(engine::Transform& canvas, Player& fighter) {
    for (int slot = 1; slot <= 2; ++slot) {
        // Slot 2 sits 470 units up, and slot 1 one button and a 24-unit gap above it.
        UI_SkillButton& b =
            UI_SkillButton::Create(canvas, slot, {1.f, 0.f},
                                   {-130.f, 470.f + (2 - slot) * (UI_SkillButton::kSize + 24.f)});
        b.player = &fighter;
    }
}

}  // namespace

// Scene ---------------------------------------------------------------------------------

GameLobby& BuildLobbyScene(engine::World& w) {
    // The order follows the references: the fighter comes before the camera and the try buttons
    // that point to it, and the lobby component before the tabs that call it.
    BuildStage(w);
    engine::GameObject& spotObj = w.CreateObject("CharacterDispBox");
    auto& spot = spotObj.AddComponent<CharacterDispBox>();
    spot.position = GameLobby::kSpawn;
    spotObj.transform().SetPosition(spot.position);
    Player& fighter = CreatePlayer(w, {.name = "Player", .position = GameLobby::kSpawn});
    fighter.m_ModelBuilder = PlayerCharacter::Builder();
    fighter.gameObject().AddComponent<PlayerEffect>();
    fighter.gameObject().AddComponent<skill::PlayerSkill>();
    PlayerDummy::Create(w, GameLobby::kDummyAt);

    engine::GameObject& zoom = w.CreateObject("vcam_playerZoom");
    zoom.SetActive(false);
    engine::GameObject& cam = w.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.fieldOfView = 40.f;
    camera.farClipPlane = 300.f;
    auto& follow = cam.AddComponent<LobbyCamera>();
    follow.fighter = &fighter;
    follow.zoom = &zoom;

    engine::GameObject& root = w.CreateObject("GameLobby");
    root.SetActive(false);  // wired first; Awake runs once it is whole
    auto& lobby = root.AddComponent<GameLobby>();
    lobby._player = &fighter;
    lobby._playerSpot = &spot;
    lobby.vcam_playerZoom = &zoom;
    engine::Canvas& canvas = lobbyui::MakeCanvas(w, "lobby_canvas", lobbyui::kLobbyOrder);
    lobby._topPanel = &BuildTopPanel(canvas.transform());
    lobby._tabs = &BuildTabs(canvas.transform(), lobby);
    BuildTryButtons(canvas.transform(), fighter);
    LobbyScreens screens = BuildLobbyScreens(w);
    lobby._statsUpgradeScreen = screens.stats;
    lobby._skillSetupScreen = screens.skills;
    lobby._dailyRewardPopup = screens.dailyReward;
    lobby._freeplaySelection = screens.freePlay;
    root.SetActive(true);
    return lobby;
}

// Controller ------------------------------------------------------------------------------

void GameLobby::Awake() {
    // The first live lobby wins. A second one destroys itself before it registers or touches its
    // screens, and its OnDestroy then leaves the first one's registration in place.
    if (GameLobby* live = Instance(); live && live != this) {
        world().Destroy(gameObject());
        return;
    }
    instance_ = this;
    if (engine::GameObject* s = _statsUpgradeScreen.Get()) s->SetActive(false);
    if (engine::GameObject* s = _skillSetupScreen.Get()) s->SetActive(false);
}

void GameLobby::OnDestroy() {
    if (Instance() == this) instance_.Reset();
}

void GameLobby::Start() {
    const engine::SceneManager& scenes = engine::Engine::Current().scenes();
    engine::log::Info("lobby start " + std::string(IsTutorial() ? "Lobby (tutorial)" : "Lobby") +
                      " scene " + scenes.activeSceneName());
    if (Player* p = _player.Get()) {
        SetPlayer(*p, 0);
        if (CharacterDispBox* spot = _playerSpot.Get()) spot->ShowCharacter(p->gameObject());
    }
    // The login bonus belongs to the launch; later visits the same day get the coin gift
    // while the daily reward is still there (no advert was ready, or the player went
    // straight to a battle).
    coinGift_ = engine::PerRun<LobbyVisits>::Get().count++ > 0;
    if (coinGift_) {
        if (engine::GameObject* d = _dailyRewardPopup.Get()) d->SetActive(false);
        _dailyRewardPopup.Reset();
    }
    if (IsTutorial()) {
        ShowTutorialGuide(world());
        if (engine::GameObject* d = _dailyRewardPopup.Get()) d->SetActive(false);
    } else {
        // The free-play screen may open on the next line; the delayed routine then finds watched_
        // set and offers nothing, and GoBack starts the delay again once that screen closes.
        StartRoutine(DailyRewardLater());
        if (GamePlayManager::play_mode == GamePlayManager::PlayMode::FreePlay) OnPressFreePlay();
    }
    _settingScreen = world().FindObjectOfType<SettingScreenView>(true);
}

void GameLobby::SetPlayer(Player& player, int pID) {
    player.SetPlayerID(pID);
    player.Init("Player", LobbyCharacter(), 3);
    player.SetColor(palette::FighterColor(0, false), false);
    if (pID == 0) {
        // The controls live on an object of their own, so opening a screen can switch the input
        // off without disabling the fighter.
        engine::GameObject& obj = world().CreateObject("PlayerControl");
        auto& control = obj.AddComponent<PlayerControl>();
        control.Init(player, /*canUseShield=*/false, /*canUseSkill=*/true);
        _playerControl = &control;
    }
    UpdatedPlayerStats();
    UpdatedPlayerSkill();
}

void GameLobby::UpdatedPlayerStats() {
    if (Player* p = _player.Get()) p->SetStats(StatManager::GetPlayerStat());
}

void GameLobby::UpdatedPlayerSkill() {
    Player* p = _player.Get();
    auto* skills = p ? p->gameObject().GetComponent<skill::PlayerSkill>() : nullptr;
    if (skills) {
        for (int slot = 1; slot <= 2; ++slot) {
            SkillInfoPtr info = SkillManager::GetSkillInfo(PlayerInfo::GetSlotSkillID(slot));
            if (info && info->skill()) skills->SetSlot(slot, info->skill(), info->lv());
        }
    }
    for (UI_SkillButton* b : world().FindObjectsOfType<UI_SkillButton>(true)) b->UpdateSkill();
}

// The ground reaches 5.5 metres either side, so a fighter is fetched back only 7.5 metres past an
// edge or 6 metres below zero. Height has no upper limit, so a high jump is left alone.
void GameLobby::Update() {
    // A fighter dashed off the little stage comes back to its spot.
    Player* p = _player.Get();
    if (!p) return;
    const glm::vec3 at = p->transform().position();
    if (at.y >= kOutBelow && std::abs(at.x) <= kOutSide) return;
    if (CharacterDispBox* spot = _playerSpot.Get())
        spot->ShowCharacter(p->gameObject());
    else
        p->MovePosition(kSpawn);
}

// Buttons ---------------------------------------------------------------------------------

void GameLobby::OnPressPlay() {
    if (watched_) return;  // a screen is open: its own buttons lead on
    if (GameFlow* flow = GameFlow::For("play ranked")) flow->GoToRankedMode();
}

void GameLobby::OnPressFreePlay() {
    engine::GameObject* s = _freeplaySelection.Get();
    if (!s || watched_) return;
    if (PlayerControl* c = _playerControl.Get()) c->gameObject().SetActive(false);
    s->SetActive(true);
    Watch(*s);
}

// The panels are hidden because the stats screen shares the view with the fighter. GoBack shows
// them again and ends the zoom, whichever screen has closed.
void GameLobby::OnPressStats() {
    engine::GameObject* s = _statsUpgradeScreen.Get();
    if (!s || watched_) return;
    s->SetActive(true);
    Watch(*s);
    if (engine::GameObject* z = vcam_playerZoom.Get()) z->SetActive(true);
    ShowPanels(false);
}

void GameLobby::OnPressSkill() {
    engine::GameObject* s = _skillSetupScreen.Get();
    if (!s || watched_) return;
    s->SetActive(true);
    Watch(*s);
    // Only the settings view is hidden here; the tabs stay in place, and the watched_ check is
    // what keeps them from opening a second screen.
    if (SettingScreenView* v = _settingScreen.Get()) v->SetShown(false);
}

void GameLobby::CheckDailyCoinRewards() {
    engine::GameObject* d = _dailyRewardPopup.Get();
    // Only later visits create a popup, and only when the last one is gone or about to go, so an
    // unclaimed one is reused.
    if (coinGift_ && (!d || d->destroyPending())) {
        d = &UI_DailyRewardsPopup::Create(world()).gameObject();  // it goes once claimed
        _dailyRewardPopup = d;
    }
    if (d) {
        // Switched off first because enabling an object that is already active would not run its
        // OnEnable.
        d->SetActive(false);
        d->SetActive(true);  // it decides on enabling whether it has anything to offer
    }
}

engine::Routine GameLobby::DailyRewardLater() {
    co_await engine::WaitForSeconds(kDailyRewardDelay);
    // Checked after the wait, since the player may have opened a screen in the meantime.
    if (!watched_) CheckDailyCoinRewards();
}

// Watching a screen ----------------------------------------------------------------------

void GameLobby::Watch(engine::GameObject& screen) {
    watched_ = &screen;
    // One watcher at a time: an older one left running could reset watched_ and call GoBack while
    // the new screen is still open.
    if (watch_) StopRoutine(watch_);
    watch_ = StartRoutine(WaitForScreenClosed(&screen));
}

engine::Routine GameLobby::WaitForScreenClosed(engine::Handle<engine::GameObject> screen) {
    if (PlayerControl* c = _playerControl.Get()) c->gameObject().SetActive(false);
    for (;;) {
        co_await engine::WaitForSeconds(kWatchEvery);
        engine::GameObject* s = screen.Get();
        // A screen can close by being destroyed, hidden or marked for destruction, and each of
        // these ends the wait. Asking about the hierarchy also catches a hidden parent.
        if (!s || !s->activeInHierarchy() || s->destroyPending()) break;
    }
    // Cleared before GoBack because, while watched_ is set, the tabs ignore presses and the daily
    // reward is withheld.
    watch_ = 0;
    watched_.Reset();
    GoBack();
}

void GameLobby::ShowPanels(bool show) {
    // Hiding the top panel also disables the coin counter inside it; when it is shown again, the
    // counter's OnEnable draws the current balance, so coins spent in between are accounted for.
    if (engine::GameObject* t = _topPanel.Get()) t->SetActive(show);
    if (engine::GameObject* t = _tabs.Get()) t->SetActive(show);
    if (SettingScreenView* v = _settingScreen.Get()) v->SetShown(show);
}

void GameLobby::GoBack() {
    // The closed screen may have changed upgrades or equipped skills, so the fighter is brought up
    // to date before the controls come back.
    UpdatedPlayerStats();
    UpdatedPlayerSkill();
    if (PlayerControl* c = _playerControl.Get()) c->gameObject().SetActive(true);
    ShowPanels(true);
    if (engine::GameObject* z = vcam_playerZoom.Get()) z->SetActive(false);
    if (!IsTutorial()) StartRoutine(DailyRewardLater());
}

}  // namespace gameplay
