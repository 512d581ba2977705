/*
 * Runs the game's state through scene changes. A flow method first sets currentState and the
 * static battle settings, then loads a scene; OnSceneLoaded later reads that state, so the state
 * has to be set before the load. A battle reports its end through OnGamePlayEnded, which raises
 * the round count, and CheckInterstitialAd uses that count to choose between an advert and going
 * straight on. Awake links the services and loads progress before Start picks the first scene.
 * Flows that may wait for an advert continue in a callback holding a handle to this object.
 */
#include "game/game_manager.h"

#include <cstdio>
#include <cstdlib>

#include "battle/game_play.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/storage/preference_store.h"
#include "game/service_links.h"
#include "progression/coin_manager.h"
#include "progression/game_play_manager.h"
#include "progression/player_info.h"
#include "progression/rank_manager.h"
#include "progression/skill_manager.h"
#include "progression/stat_manager.h"
#include "presentation/utils.h"
#include "services/adz/adz.h"
#include "services/analytics/analytics_event_manager.h"
#include "services/notifications/game_notification.h"
#include "services/remote_config/remote_config_value.h"

namespace gameplay {

namespace {

constexpr const char* kFirstPlayDateKey = "first_play_date";
constexpr const char* kRankedUpNotification = "has_player_ranked_up";

engine::SceneManager& Scenes() {
    return engine::Engine::Current().scenes();
}

const char* BoolText(bool b) {
    return b ? "True" : "False";
}

}  // namespace

// Pausing has no flag of its own, so whatever sets the time scale to exactly 0 counts as a pause.
// Slow motion, say 0.2, does not.
bool GameManager::isGamePaused() {
    return engine::Time::timeScale() == 0.f;
}

bool GameManager::isTutorial() {
    return !(SkillManager::tutorialPassed() && StatManager::tutorialPassed());
}

int GameManager::_roundCount() const {
    return GamePlayManager::rankedPlayCount;
}

// Creation ------------------------------------------------------------------------

void GameManager::Awake() {
    // The check comes before any shared state is touched, so a second controller cannot rebind
    // services or reload progress over the live one. OnEnable and Start test duplicate_ and do
    // nothing should they still run for the yielding object.
    if (GameManager* live = Instance(); live && live != this) {
        // A scene that carries a controller for convenience yields to the live one.
        duplicate_ = true;
        world().Destroy(gameObject());
        return;
    }
    instance_ = this;
    world().DontDestroyOnLoad(gameObject());
    // The subscriptions are made under this object as owner, which lets OnDestroy remove them by
    // owner.
    LinkServices(this);
    GameFlow::Bind(*this, *this);
    engine::Time::SetVSync(false);
    engine::Time::SetTargetFrameRate(targetFrameRate);
    InitData();
    // The flag is static and can outlive a controller, so a restart request made before Boot()
    // could otherwise leak into the next run.
    GamePlay::RestartGamePlay = false;
    // The state is taken from the scene this object woke in. Scenes without a case keep the
    // member's initial value, Brawl.
    switch (Scenes().activeSceneIndex()) {
        case static_cast<int>(SceneBuildIndex::GameInit):
            currentState = GameState::Init;
            break;
        case static_cast<int>(SceneBuildIndex::GamePlay):
            currentState = GameState::Brawl;
            break;
        case static_cast<int>(SceneBuildIndex::Lobby):
            currentState = GameState::Lobby;
            break;
        default:
            break;
    }
    // Progress is loaded here and not in Start, because Start branches on StatManager::playCount.
    CoinManager::Load();
    StatManager::Load();
    SkillManager::Load();
}

void GameManager::InitData() {
    RankManager::LoadData();
}

void GameManager::OnEnable() {
    if (duplicate_) return;
    // The id is kept for OnDisable, which sets it back to 0, meaning not subscribed. Each enable
    // therefore pairs with one removal and reloads are not handled twice.
    sceneListener_ = Scenes().sceneLoaded.Subscribe(
        [this](const engine::SceneInfo& s) { OnSceneLoaded(s); }, this);
}

void GameManager::OnDisable() {
    if (sceneListener_) Scenes().sceneLoaded.Unsubscribe(sceneListener_);
    sceneListener_ = 0;
}

void GameManager::OnDestroy() {
    // A duplicate also ends up here. Instance() is then the other controller, so the live one
    // keeps its links and its place.
    if (Instance() == this) {
        instance_.Reset();
        UnlinkServices(this);
        GameFlow::Unbind(*this);
    }
}

void GameManager::Start() {
    if (duplicate_) return;
    vantro::adz::Adz::noInterstitialAd = _noInterstitialAd;
    if (StatManager::playCount == 0) {
        GoToRankedMode();  // first launch: straight into the tutorial battle
    } else if (currentState != GameState::Lobby) {
        currentState = GameState::Lobby;
        LoadScene(SceneBuildIndex::Lobby);
    }
    // Counted after the test above: a count of 0 takes the battle branch and leaves here as 1.
    // Counting first would hide the first launch.
    StatManager::playCount += 1;
    // Listeners hear the chosen state now, and again from OnSceneLoaded once the scene is up.
    RaiseStateChanged();
}

void GameManager::RaiseStateChanged() {
    if (onStateChanged.HasListeners()) onStateChanged.Raise(currentState);
}

void GameManager::OnSceneLoaded(const engine::SceneInfo& scene) {
    engine::log::Info("[gm] onScene Loaded: " + scene.name);
    // The time scale outlives a scene. Restarting from the settings screen pauses and then loads
    // without resuming, so the new battle would otherwise start frozen. A scale other than 0 is
    // left alone.
    if (engine::Time::timeScale() == 0.f) engine::Time::SetTimeScale(1.f);
    // Reopens the once-per-battle latch in OnGamePlayEnded. Entering the lobby leaves it set, so a
    // late result from the finished battle is still dropped.
    if (currentState == GameState::Brawl || currentState == GameState::VS100 ||
        currentState == GameState::Shop)
        _isGamePlayEnded = false;
    RaiseStateChanged();
}

// Scene flow ----------------------------------------------------------------------

void GameManager::LoadScene(int buildIndex) {
    // Noted before the load, while the old scene is still the active one. LoadPrevScene does not
    // update it: after lobby (3) to battle (2) it holds 3, and going back leaves it at 3.
    _prevSceneIndex = Scenes().activeSceneIndex();
    Scenes().LoadScene(buildIndex);
}

void GameManager::LoadPrevScene() {
    Scenes().LoadScene(_prevSceneIndex);
}

void GameManager::GoToRankedMode() {
    currentState = GameState::Brawl;
    // These switches are static, and GoToTestGamePlay may have left the countdown or the waiting
    // screen off, so each normal mode sets them again.
    GamePlayManager::hasAI = true;
    GamePlayManager::hasCountdown = true;
    GamePlayManager::hasWaitForOpps = true;
    GamePlayManager::SetRankedMode();
    LoadScene(SceneBuildIndex::GamePlay);
    LogAnalyticsEquipSkills();
}

void GameManager::GoToFreePlaylMode(int league) {
    currentState = GameState::Brawl;
    GamePlayManager::hasAI = true;
    GamePlayManager::hasCountdown = true;
    GamePlayManager::hasWaitForOpps = true;
    GamePlayManager::SetFreePlayMode(league);
    LogAnalyticsEquipSkills();
    if (vantro::adz::Adz::ready()) {
        // The advert may close after this controller has gone; the handle then yields null and
        // nothing is loaded.
        engine::Handle<GameManager> self(this);
        auto load = [self] {
            if (GameManager* gm = self.Get()) gm->LoadScene(SceneBuildIndex::GamePlay);
        };
        // True hands the scene load to the callback. False falls through to the direct load below,
        // so a refused advert does not strand the player. Unlike CheckInterstitialAd, this path
        // looks at neither the round count nor the tutorial.
        if (vantro::adz::Adz::Instance()->ShowInterstitialAd(load)) return;
    }
    LoadScene(SceneBuildIndex::GamePlay);
}

void GameManager::GoToTestGamePlay(int playMode, int players, bool ai, bool countdown,
                                   bool waitForOpps) {
    engine::log::Info("players " + std::to_string(players) + " countdown " + BoolText(countdown) +
                      " waitopps " + BoolText(waitForOpps));
    currentState = GameState::Brawl;
    GamePlayManager::hasCountdown = countdown;
    GamePlayManager::hasWaitForOpps = waitForOpps;
    // playMode is cast without a range check, so callers must pass 0 (Ranked) or 1 (FreePlay).
    GamePlayManager::SetGamePlay(static_cast<GamePlayManager::PlayMode>(playMode), players, ai,
                                 false);
    LoadScene(SceneBuildIndex::GamePlay);
}

void GameManager::RestartGamePlay() {
    // Set before the load for the new battle to find. The state and the battle settings are not
    // touched here, so the same kind of battle runs again.
    GamePlay::RestartGamePlay = true;
    LoadScene(SceneBuildIndex::GamePlay);
}

void GameManager::NextBattle() {
    engine::Handle<GameManager> self(this);
    if (!CheckInterstitialAd([self] {
            if (GameManager* gm = self.Get()) gm->GoToRankedMode();
        }))
        GoToRankedMode();
}

void GameManager::NextToLobby() {
    if (!isTutorial()) {
        engine::Handle<GameManager> self(this);
        // When an advert is shown, currentState stays as it is until the advert closes and
        // GoToLobby changes it.
        if (CheckInterstitialAd([self] {
                if (GameManager* gm = self.Get()) gm->GoToLobby();
            }))
            return;
    }
    currentState = GameState::Lobby;
    LoadScene(SceneBuildIndex::Lobby);
}

void GameManager::GoToLobby() {
    currentState = GameState::Lobby;
    LoadScene(SceneBuildIndex::Lobby);
}

void GameManager::GoToShop() {
    currentState = GameState::Shop;
    LoadScene(SceneBuildIndex::Shop);
}

void GameManager::OnExitShop() {
    GoToRankedMode();
}

void GameManager::OnGamePlayEnded(bool isWin) {
    BattleResult result;
    result.playMode = GamePlayManager::play_mode;
    // Marks a result that carries just the play mode and win or loss, with no further battle
    // figures filled in.
    result.outcomeOnly = true;
    result.win = isWin;
    OnGamePlayEnded(result);
}

void GameManager::OnGamePlayEnded(const BattleResult& result) {
    if (_isGamePlayEnded) return;
    engine::log::Info("[gameplay] game play ended");
    // Latched before the result is applied, so a second report, even one raised while applying, is
    // neither counted nor rewarded again.
    _isGamePlayEnded = true;
    // The mode is not checked, so free-play battles also move the advert rhythm forward.
    GamePlayManager::rankedPlayCount += 1;
    ApplyBattleResult(result);
}

bool GameManager::CheckInterstitialAd(std::function<void()> onShowAdEnded) {
    if (!SkillManager::tutorialPassed() || !StatManager::tutorialPassed()) return false;
    using vantro::analytics::RemoteConfigValue;
    const int timing = RemoteConfigValue::ready ? RemoteConfigValue::interstitial_ad_timing
                                                : RemoteConfigValue::default_interstitial_ad_timing;
    // With timing 3, rounds 1 and 2 leave remainders 1 and 2 and round 3 leaves 0, so an advert is
    // tried after rounds 3, 6 and 9. Round 0 is excluded because 0 % 3 is also 0. The zero test
    // stands before the remainder, which is undefined for a divisor of 0.
    const int round = GamePlayManager::rankedPlayCount;
    engine::log::Info("round " + std::to_string(round) + " timing " + std::to_string(timing) + " ");
    // A timing of 0 never qualifies; a negative one counts by its magnitude.
    if (round >= 1 && vantro::adz::Adz::ready() && timing != 0 && round % timing == 0) {
        if (vantro::adz::Adz::Instance()->ShowInterstitialAd(std::move(onShowAdEnded))) return true;
    }
    return false;
}

void GameManager::PauseGame() {
    engine::Time::SetTimeScale(0.f);
}
void GameManager::ResumeGame() {
    engine::Time::SetTimeScale(1.f);
}

void GameManager::DeletePlayerData() {
    engine::log::Info("[gm] DeletePlayerData");
    // Storage is emptied before the loads below, or they would read the old progress back.
    // first_play_date stays in memory, but the next pause finds no stored date and starts again
    // from that moment.
    engine::PlayerPrefs::DeleteAll();
    SkillManager::ResetData();
    // A fresh game in memory as well: the managers read the emptied storage back, so
    // nothing cached (coins, ranks, levels, cards, tutorial flags) outlives the delete.
    InitData();
    CoinManager::Load();
    StatManager::Load();
    SkillManager::Load();
}

void GameManager::Boot() {
    // The controller survives scene loads, so it has to go first; otherwise the one made by the
    // GameInit scene would see it and yield.
    if (GameManager* gm = Instance()) gm->world().Destroy(gm->gameObject());
    Scenes().LoadScene("Boot");
}

void GameManager::LogAnalyticsEquipSkills() {
    using vantro::analytics::AnalyticsEventManager;
    AnalyticsEventManager::EquipSkill(PlayerInfo::GetSlotSkillID(1));
    AnalyticsEventManager::EquipSkill(PlayerInfo::GetSlotSkillID(2));
}

// Background ----------------------------------------------------------------------

void GameManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    engine::log::Info("on app pause");
    const engine::DateTime now = engine::DateTime::Now();
    const std::string stored = engine::PlayerPrefs::GetString(kFirstPlayDateKey, "");
    // On the first pause the date is stored as now, the span is 0 and no reminder is set. Each of
    // the three branches fills first_play_date, which the subtraction below dereferences.
    if (stored.empty()) {
        first_play_date = now;
        engine::PlayerPrefs::SetString(kFirstPlayDateKey, now.ToString());
    } else if (auto parsed = engine::DateTime::Parse(stored)) {
        first_play_date = *parsed;
    } else {
        // Keep the bad text (it is the player's only record of the date) and count from now.
        engine::log::Warning("[gm] unreadable first_play_date '" + stored + "'; using now");
        first_play_date = now;
    }
    const engine::TimeSpan span = now - *first_play_date;
    // More than a full day must have passed: 1.5 days qualifies, exactly 1.0 does not, nor does a
    // negative span after the clock was set back.
    if (span.TotalDays() > 1.0) {
        const std::string text =
            utils::Utils::GetRandomName() + " has ranked up to the " +
            std::string(RankManager::GetLeagueName(RankManager::youLeague() + 1)) +
            " League! Let\u2019s aim higher too!";
        if (auto* notes = utils::GameNotification::instance()) {
            // Cancelling under the same id first means repeated pauses replace the pending
            // reminder instead of piling up.
            notes->CancelScheduledNotification(kRankedUpNotification);
            const int hours = engine::random::Named(engine::random::kMenuStream).Range(5, 10);
            notes->AddScheduledNotification(kRankedUpNotification, text, now.AddHours(hours));
        }
    }
    char days[64];
    std::snprintf(days, sizeof days, "%g", span.TotalDays());
    engine::log::Info(std::string("timeSpan from fisrt play (day)") + days);
}

}  // namespace gameplay
