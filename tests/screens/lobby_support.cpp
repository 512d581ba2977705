/*
 * Boots the real game on a given data folder, drives it to a settled scene and presses its buttons
 * with scripted pointer events. Launch comes first: it builds the engine, configures the adverts
 * and the stored progress, loads the boot scene and waits for the lobby or a battle. The other
 * helpers then work on that one engine, finding objects by name and stepping frames so that input
 * and timers take effect. After a shutdown they need a new launch, since they use the engine
 * without a check.
 */
#include "tests/screens/lobby_support.h"

#include "app/scenes.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/ui_system.h"
#include "game/game_manager.h"
#include "progression/daily_reward_manager.h"
#include "progression/skill_manager.h"
#include "progression/stat_manager.h"
#include "services/platform/platform.h"
#include "services/platform/service_settings.h"
#include "tests/support/xvfb.h"

namespace lobbytest {

LobbyGame::~LobbyGame() {
    engine_.reset();
}

engine::World& LobbyGame::world() {
    return engine_->world();
}

void LobbyGame::Launch(const LaunchOptions& o) {
    // The old engine must go first. The assignment further down builds the new engine before it
    // releases the old one, so without this two would be alive on the same data folder.
    engine_.reset();
    window_ = o.window;
    engine::EngineConfig config;
    config.headless = !o.window;
    config.dataDir = dataDir_;
    // A fixed seed, so that random draws repeat from run to run.
    config.seed = 7;
    if (o.window) {
        std::string error;
        // A fatal assertion only returns from this function, so callers wrap Launch in a
        // no-fatal-failure check to stop as well.
        ASSERT_TRUE(testsupport::EnsureDisplay(&error)) << error;
        config.windowWidth = o.width;
        config.windowHeight = o.height;
        // Software rendering on a busy machine is slow: every frame is 1/60 s of the game's
        // time, so the scripted walk plays the same however long a frame takes to draw.
        config.fixedFrameTime = true;
    }
    engine_ = std::make_unique<engine::Engine>(config);
    if (o.window) {
        engine_->time().vSync = false;
        engine::Renderer::Current()->KeepLastFrame(true);
    } else {
        // Without a window the size does not go through the config, so it is given to the input
        // system here.
        engine::Input::Current()->SetScreenSize({float(o.width), float(o.height)});
    }
    gameplay::RegisterGameScenes(*engine_);
    sdk::ServiceSettings settings;
    // Start-up and closing delays are zero and adverts last 0.2 seconds, so tests wait little;
    // loading time and failure rates stay with the caller.
    settings.ads.initDelaySeconds = 0.f;
    settings.ads.loadDelaySeconds = o.adLoadSeconds;
    settings.ads.autoCloseSeconds = 0.f;
    settings.ads.rewardedSeconds = 0.2f;
    settings.ads.interstitialSeconds = 0.2f;
    settings.ads.fillRate = o.fillRate;
    settings.ads.displayFailureRate = o.displayFailureRate;
    sdk::Platform::Get().SetSettings(settings);
    // Raised only from 0, so a relaunch keeps a higher count that was already saved.
    if (o.returning && engine::PlayerPrefs::GetInt("playCount", 0) == 0)
        engine::PlayerPrefs::SetInt("playCount", 1);
    if (o.passTutorials) {
        gameplay::SkillManager::SetTutorialPassed(true);
        gameplay::StatManager::SetTutorialPassed(true);
        if (engine::PlayerPrefs::GetInt("playCount", 0) == 0)
            engine::PlayerPrefs::SetInt("playCount", 1);
    }
    // The settings and the stored progress have to be in place before this, because the boot
    // decides from here on which scene to go to.
    ASSERT_TRUE(engine_->scenes().LoadScene(0));
    // Scene 2 is the battle and 3 the lobby. A pending load does not count as settled, and the
    // wait ends after 1,800 frames, or 30 seconds at 60 frames a second.
    const bool settled = engine_->RunUntil(
        [this] {
            const int s = engine_->scenes().activeSceneIndex();
            return (s == 2 || s == 3) && !engine_->scenes().loadPending() &&
                   gameplay::GameManager::Instance() != nullptr;
        },
        60 * 30);
    ASSERT_TRUE(settled) << "stuck in scene " << engine_->scenes().activeSceneName();
    // Taken as soon as the scene has settled, before the lobby gets round to offering the reward.
    if (o.dailyTaken) gameplay::DailyRewardManager::GetCoinRewards();
    engine_->RunFrames(3);
}

bool LobbyGame::inLobby() {
    return engine_->scenes().activeSceneIndex() == 3 && !engine_->scenes().loadPending();
}

bool LobbyGame::inBattle() {
    return engine_->scenes().activeSceneIndex() == 2 && !engine_->scenes().loadPending();
}

bool LobbyGame::RunUntilLobby(int maxFrames) {
    const bool ok = engine_->RunUntil([this] { return inLobby(); }, maxFrames);
    engine_->RunFrames(3);
    return ok;
}

engine::GameObject* LobbyGame::Find(const std::string& name, bool includeInactive) {
    // Objects waiting to be destroyed are still in the list, so they are skipped; otherwise a
    // popup that has just closed could be found and pressed. With equal names the first in the
    // list wins.
    for (auto& obj : world().objects())
        if (obj->name() == name && !obj->destroyPending() &&
            (includeInactive || obj->activeInHierarchy()))
            return obj.get();
    return nullptr;
}

bool LobbyGame::ClickObject(engine::GameObject& obj) {
    if (!obj.activeInHierarchy()) return false;
    auto* r = obj.GetComponent<engine::RectTransform>();
    if (!r) return false;
    // An object activated or moved since the last frame may have an old rectangle, so the layout
    // is brought up to date before its centre is taken.
    engine::UiSystem::Current()->UpdateLayout();
    const glm::vec2 at = r->screenRect().center();
    engine::Input* in = engine::Input::Current();
    // The events are set for the coming frames: at frame 100 the pointer goes down in 101 and up
    // in 102, and the three frames run below cover both. True means the press was sent; what lies
    // on top at that point may still receive it.
    const int64_t f = engine::Time::frameCount();
    in->Script({{f + 1, engine::ScriptedPointer::Action::Down, at},
                {f + 2, engine::ScriptedPointer::Action::Up, at}});
    Frames(3);
    return true;
}

bool LobbyGame::Click(const std::string& name) {
    engine::GameObject* obj = Find(name);
    return obj && ClickObject(*obj);
}

void LobbyGame::Seconds(double s) {
    if (!window_) {
        engine_->RunSeconds(static_cast<float>(s));
        return;
    }
    // In a window each step is 1/60 s of game time, so 1.2 seconds take about 72 steps however
    // slowly they are drawn.
    const double end = engine_->time().unscaledTime + s;
    while (engine_->time().unscaledTime < end) engine_->Step();
}

bool LobbyGame::WaitFor(const std::function<bool()>& done, double seconds) {
    const double end = engine_->time().unscaledTime + seconds;
    while (engine_->time().unscaledTime < end) {
        if (done()) return true;
        engine_->Step();
    }
    // Checked once more after the time is up, so a condition met by the very last step still
    // counts, and a wait of zero seconds still tests it once.
    return done();
}

void LobbyGame::Frames(int n) {
    engine_->RunFrames(n);
}

void LobbyGame::Shot(const std::filesystem::path& dir, const std::string& file) {
    // Draws a fresh frame for the capture. The renderer keeps its last frame only after a windowed
    // launch, so this needs one.
    engine_->Step();
    std::filesystem::create_directories(dir);
    engine::Renderer::Current()->CaptureFrame().SavePng(dir / file);
}

}  // namespace lobbytest
