/*
 * Runs one battle from its seeded set-up to its applied result. Start launches Opening, which
 * passes through Init and StartBattle to OnBattleStart; until then LateUpdate tests nothing. A
 * fall found by TestOut leads to a respawn, the retry screen or a kill, and the last of these
 * reaches OnGameOver, which fills result_. ShowSummary or FreePlayEnd then applies it, with
 * resultApplied_ stopping a second time. Random draws come from rng_ and skillRng_ in a fixed
 * order, so adding or moving a draw changes what a given seed produces.
 */
#include "battle/game_play.h"

#include <algorithm>
#include <cmath>

#include "ai/ai_control.h"
#include "battle/battle_skills.h"
#include "battle/battle_stage_link.h"
#include "battle/game_ui.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "fighter/player.h"
#include "fighter/player_control.h"
#include "fighter/player_event.h"
#include "fighter/player_factory.h"
#include "fighter/player_god_mode.h"
#include "fighter/player_state.h"
#include "presentation/utils.h"
#include "progression/game_flow.h"
#include "progression/rank_manager.h"
#include "progression/stat_manager.h"
#include "services/analytics/analytics_event_manager.h"

namespace gameplay {
namespace {

constexpr float kRespawnDelay = 2.f;
constexpr float kRetryScreenDelay = 1.5f;
constexpr float kSkillTutorialDelay = 3.f;
constexpr float kIntroDelay = 1.f;
constexpr float kGodModeStart = 30.f;
constexpr float kFinalBlowScale = 0.015f;
constexpr float kFinalBlowRealSeconds = 0.6f;
constexpr int kHitMemoryFrames = 180;  // a fall this soon after a knock is that knock's doing

// Returns a reference, so callers advance the run's counter in place.
int& BattlesStarted() {
    return engine::PerRun<GamePlay::RunData>::Get().battlesStarted;
}

std::vector<glm::vec4> DefaultBotColors() {
    return {{0.95f, 0.25f, 0.2f, 1.f},
            {0.2f, 0.8f, 0.3f, 1.f},
            {0.95f, 0.75f, 0.1f, 1.f},
            {0.7f, 0.3f, 0.9f, 1.f},
            {1.f, 0.5f, 0.15f, 1.f}};
}

CharacterPtr DefaultStickman() {
    auto c = std::make_shared<Character>();
    c->name = "Stickman";
    return c;
}

}  // namespace

// Set-up and queries -------------------------------------------------------------------

void GamePlay::SetSetup(const BattleSetup& setup) {
    givenSetup_ = setup.Checked();
    setup_ = *givenSetup_;
    rng_.Reseed(givenSetup_->seed);
    // The bots' skill picks: a stream of their own from the battle's seed, so they shift
    // no other draw of the battle.
    skillRng_.Reseed(static_cast<uint64_t>(givenSetup_->seed) << 32 | 0x5EED5u);
}

BattleSetup GamePlay::SetupFromConfiguration() {
    // The configuration receives the count from before this battle, and the counter then moves on.
    return BattleSetup::FromConfiguration(BattlesStarted()++);
}

// Zero in the seed or the battle number means not given, and only those are filled in. The counter
// advances even when both were given.
BattleSetup GamePlay::Seeded(const BattleSetup& setup) {
    BattleSetup s = setup.Checked();
    if (s.seed == 0) s.seed = BattleSetup::StreamSeedFor(BattlesStarted());
    if (s.battleNumber == 0) s.battleNumber = BattlesStarted();
    ++BattlesStarted();
    return s;
}

// Meaningful only after OnGameOver, which turns _playtime from a start moment into a duration.
int GamePlay::bonusCoins_playtime() const {
    return isPlayerWin_ ? PlayTimeBonus(_playtime) : 0;
}

int GamePlay::bonusCoins_combo() const {
    if (!isPlayerWin_) return 0;
    Player* human = GetPlayer(0);
    // A longest combo of 7 pays 14 coins.
    return human ? 2 * human->state().maxComboCount() : 0;
}

std::vector<AIControl*> GamePlay::aiControls() const {
    std::vector<AIControl*> out;
    for (auto& h : _aiControls)
        if (AIControl* c = h.Get()) out.push_back(c);
    return out;
}

PlayerControl* GamePlay::playerControl() const {
    return _playerControl.Get();
}

// The id is an index into _playerList, not a player ID. The human stays at 0, but bots are erased
// when their lives run out, so once bot 1 is gone index 1 is the next bot.
Player* GamePlay::GetPlayer(int id) const {
    if (id < 0 || id >= static_cast<int>(_playerList.size())) return nullptr;
    return _playerList[static_cast<size_t>(id)].Get();
}

std::string GamePlay::displayName(int playerId) const {
    if (playerId == 0) return "YOU";
    auto it = displayNames_.find(playerId);
    return it == displayNames_.end() ? std::string() : it->second;
}

// Unlike _playerList, this list keeps bots that have lost their last life.
std::vector<Player*> GamePlay::AllFighters() const {
    std::vector<Player*> out;
    for (auto& h : allFighters_)
        if (Player* p = h.Get()) out.push_back(p);
    return out;
}

// A position exactly on a limit is still inside, and depth (z) is not tested.
bool GamePlay::CheckOutOfStage(const glm::vec3& p) const {
    return p.x > m_StageLimitX || p.x < -m_StageLimitX || p.y > m_StageLimitTop ||
           p.y < m_StageLimitBottom;
}

Player* GamePlay::GetClosedTarget(Player* myPlayer) const {
    const size_t n = _playerList.size();
    if (n <= 1) return nullptr;
    // With two left the answer is simply the other one, at any distance.
    if (n == 2) return GetPlayer(_playerList[0].Get() == myPlayer ? 1 : 0);
    Player* best = nullptr;
    // Distances are compared squared, so this bound admits only fighters nearer than about 100
    // units. On a tie the earlier one in the list wins.
    float bestDist = 9999.f;
    const glm::vec3 me = myPlayer ? myPlayer->transform().position() : glm::vec3(0.f);
    for (auto& h : _playerList) {
        Player* p = h.Get();
        if (!p || p == myPlayer) continue;
        const glm::vec3 d = p->transform().position() - me;
        const float dist = d.x * d.x + d.y * d.y + d.z * d.z;
        if (dist < bestDist) {
            bestDist = dist;
            best = p;
        }
    }
    return best;
}

Player* GamePlay::GetRandomTarget(Player* excludePlayer) {
    const int n = static_cast<int>(_playerList.size());
    if (n == 0) return nullptr;
    if (!excludePlayer) return GetPlayer(rng_.Range(0, n));
    if (n == 1) return nullptr;
    // This case makes no draw, so rng_ does not advance when only two fighters remain.
    if (n == 2) return GetPlayer(_playerList[0].Get() == excludePlayer ? 1 : 0);
    std::vector<Player*>& others = scratchOthers_;  // kept: asked several times a second
    others.clear();
    for (auto& h : _playerList)
        if (Player* p = h.Get(); p && p != excludePlayer) others.push_back(p);
    if (others.empty()) return nullptr;
    return others[static_cast<size_t>(rng_.Range(0, static_cast<int>(others.size())))];
}

// The const_cast only reaches the overload above, which compares the pointer and reads the
// position.
engine::Transform* GamePlay::GetClosedTarget(const Player& from) {
    Player* p = GetClosedTarget(const_cast<Player*>(&from));
    return p ? &p->transform() : nullptr;
}

engine::Transform* GamePlay::GetRandomTarget(const Player& from) {
    Player* p = GetRandomTarget(const_cast<Player*>(&from));
    return p ? &p->transform() : nullptr;
}

// Swaps each place with a random one from itself to the end. It makes one draw per element, so the
// length of a list also decides which numbers later draws get.
template <class T>
void GamePlay::Shuffle(std::vector<T>& v) {
    const int n = static_cast<int>(v.size());
    for (int i = 0; i < n; ++i)
        std::swap(v[static_cast<size_t>(i)], v[static_cast<size_t>(rng_.Range(i, n))]);
}

// Engine callbacks --------------------------------------------------------------------

void GamePlay::Awake() {
    // The duplicate leaves before it becomes the instance, and OnDestroy relies on that to leave
    // the live battle's events alone.
    if (GamePlay* live = Instance(); live && live != this) {
        world().Destroy(gameObject());
        return;
    }
    instance_ = this;
    // SetupBot takes an index modulo the number of colours, so this list must not be empty.
    if (_aiColors.empty()) _aiColors = DefaultBotColors();
    if (!stickman) stickman = DefaultStickman();
    if (!PF_Player) PF_Player = PlayerTemplate();
}

void GamePlay::Start() {
    // A set-up given through SetSetup before Start wins over the configuration.
    if (!givenSetup_) SetSetup(SetupFromConfiguration());
    setup_ = *givenSetup_;
    retryAmount = setup_.retryAmount;
    StartRoutine(Opening());
}

void GamePlay::OnDestroy() {
    if (Instance() != this) return;
    instance_.Reset();
    // The battle's static events belong to its scene.
    event_GameOver.Clear();
    event_BattleStart.Clear();
    PlayerEvent::ClearAllEvents();
    // The time scale is global. If the battle goes in mid slow motion, SlowMotion cannot restore
    // it, and the next scene would run at 0.015 speed.
    if (slowMotion_) engine::Time::SetTimeScale(1.f);
}

void GamePlay::LateUpdate() {
    if (!_isPlay) return;
    // Runs backwards because OnBotOut can erase the current entry, which shifts only entries
    // already handled. The human, at index 0, comes last.
    for (int i = static_cast<int>(_playerList.size()) - 1; i >= 0; --i) {
        Player* p = _playerList[static_cast<size_t>(i)].Get();
        // TestOut also answers true for a fighter already out, so without this skip one fall would
        // be handled again every frame until the respawn.
        if (!p || p->IsOut()) continue;
        if (!TestOut(*p)) continue;
        if (i == 0 && p->playerID() == 0) {
            OnHumanOut(*p);
            break;
        }
        OnBotOut(*p);
    }
    // Tested after the falls: if the last bot and the human's last life go in the same frame with
    // no retry left, the loss has already ended the battle.
    if (!isGameOver_ && _killCount == _killTarget) {
        isPlayerWin_ = true;
        OnGameOver();
    }
}

// Opening, set-up and intro -------------------------------------------------------------

engine::Routine GamePlay::Opening() {
    engine::log::Info("play leauge " + std::to_string(setup_.league));
    // Names and colours come from the battle's own stream.
    std::vector<std::string> names = utils::Utils::_names();
    Shuffle(names);
    // With too few names the remaining places get an empty string.
    for (size_t i = 0; i < _aiNames.size(); ++i) _aiNames[i] = i < names.size() ? names[i] : "";
    Shuffle(_aiColors);
    // The tutorial goes straight to Init, unless _skipTutorialStage is set.
    if (!(setup_.isTutorial && !_skipTutorialStage)) {
        // The god-mode offer and the waiting cards are the battle screen's; without one the
        // offer counts as gone at once and the cards as shown after a short pause.
        GameUI* ui = GameUI::Instance();
        if (ui && PlayerGodMode::available == 0) co_await ui->GodModeOffer();
        if (setup_.hasWaitForOpps && ui)
            co_await ui->WaitForOpponents(RankManager::youRankPoints, setup_.totalPlayers - 1,
                                          _aiColors, _aiNames, setup_.aiBP);
        else if (setup_.hasWaitForOpps)
            co_await engine::WaitForSeconds(GameUI::kWaitStandIn);
    }
    co_await Init();
}

engine::Routine GamePlay::Init() {
    // The remembered bot looks survive only a restart, where SetupBot reads them back.
    if (!RestartGamePlay && !LastAIInfos.get().empty()) LastAIInfos.get().clear();
    // The camera is prepared before the fighters, because their set-up adds them to it as targets.
    stage_link::InitCamera(world());
    stage_link::ConfigureGuide(world());
    CreateAllFighters();
    // Everyone but the human has to fall: four fighters make a target of 3.
    _killTarget = _playerCount - 1;
    _killCount = 0;
    co_await engine::WaitForSeconds(kIntroDelay);
    ready = true;
    co_await StartBattle();
}

engine::Routine GamePlay::StartBattle() {
    _isIntroStart = true;
    introStartTime_ = engine::Time::time();
    if (!setup_.hasCountdown) {
        OnBattleStart();
        co_return;
    }
    // The camera intro is not awaited. It plays alongside the countdown, and the countdown alone
    // decides when the fight starts.
    stage_link::StartCameraIntro(world());
    co_await engine::WaitForSeconds(kCountdownSeconds);
    OnBattleStart();
}

void GamePlay::OnBattleStart() {
    _isPlay = true;
    // Holds the start moment for now; OnGameOver subtracts it from the end time.
    _playtime = engine::Time::time();
    if (PlayerControl* c = _playerControl.Get()) c->gameObject().SetActive(true);
    event_BattleStart.Raise();
    // Both forced results return before the bots' drivers are switched on, so no bot acts in them.
    if (_alwayWin) {
        isPlayerWin_ = true;
        StartRoutine(AlwaysWinAfter());
        return;
    }
    if (_alwayLose) {
        isPlayerWin_ = false;
        OnGameOver();
        return;
    }
    for (auto& h : _aiControls)
        if (AIControl* ai = h.Get()) {
            ai->gameObject().SetActive(true);
            ai->Play();
        }
}

engine::Routine GamePlay::AlwaysWinAfter() {
    co_await engine::WaitForSeconds(1.f);
    OnGameOver();
}

// Fighters -------------------------------------------------------------------------------

void GamePlay::CreateAllFighters() {
    _playerList.clear();
    allFighters_.clear();
    _playerCount = setup_.totalPlayers;
    // Maps each fighter to a start place. The tutorial keeps the plain order, so fighter 0 gets
    // place 0.
    std::vector<int> positions(static_cast<size_t>(_playerCount));
    for (int i = 0; i < _playerCount; ++i) positions[static_cast<size_t>(i)] = i;
    if (!setup_.isTutorial) Shuffle(positions);
    for (int i = 0; i < _playerCount; ++i) {
        Player& p = CreateFighter(i);
        const int at = positions[static_cast<size_t>(i)];
        // Names repeat after three bots: fighter 4 gets (4 - 1) % 3 = 0, the same name as fighter
        // 1.
        if (i == 0)
            SetupHuman(p, at);
        else
            SetupBot(p, at, setup_.isTutorial ? "Tutor" : _aiNames[static_cast<size_t>(i - 1) % 3]);
        _playerList.emplace_back(&p);
        allFighters_.emplace_back(&p);
        WatchHits(p);
        // Each fighter's knock-out burst is made now, hidden, so a first fall in play
        // builds nothing.
        if (eff_dead) _deadEffects[p.playerID()] = &world().Instantiate(eff_dead);
    }
}

Player& GamePlay::CreateFighter(int id) {
    engine::GameObject& obj = world().Instantiate(PF_Player);
    Player* p = obj.GetComponent<Player>();
    // PF_Player must carry a Player component, as the result is used without a test.
    p->SetPlayerID(id);
    return *p;
}

// Points level towards the centre, not normalised: (-4, 2, 0) gives (4, 0, 0). Straight above or
// below the centre line, at x = 0, there is no side to turn to, so it faces +x.
glm::vec3 GamePlay::StartFacing(glm::vec3 at) {
    return at.x == 0.f ? glm::vec3(1.f, 0.f, 0.f) : glm::vec3(-at.x, 0.f, -at.z);
}

void GamePlay::SetFacing(Player& p) const {
    p.SetFaceDirection(StartFacing(p.transform().position()));
}

void GamePlay::SetupHuman(Player& p, int startIndex) {
    // The human is set up first and so joins the camera's group ahead of the bots, which the bonus
    // weight and the longer intro visit of target 1 depend on.
    stage_link::AddCameraTarget(world(), p.transform(), 1.f, 1.f);
    p.Init("Player", playerCharacter ? playerCharacter : stickman, 3);
    p.transform().SetPosition(stage_link::StartPosition(world(), startIndex));
    // Must follow the placing, since the direction is worked out from the position.
    SetFacing(p);
    p.SetStats(StatManager::GetPlayerStat());
    p.SetColor(_p1Color, true);
    EquipHumanSkills(p);
    p.state().hasCombo = true;
    if (PlayerGodMode::available > 0) {
        PlayerGodMode::available -= 1;
        p.GodMode(kGodModeStart);
    }
    // A bot in this seat gets a driver instead of a PlayerControl, so _playerControl stays empty
    // and its users have to test it.
    if (setup_.botInHumanSeat) {
        EquipBotSkill(p, skillRng_);
        SetupDriver(p, StatManager::GetAIResponse(setup_.league));
        return;
    }
    engine::GameObject& obj = PF_PlayerControl ? world().Instantiate(PF_PlayerControl)
                                               : world().CreateObject("PlayerControl");
    PlayerControl* control = obj.GetComponent<PlayerControl>();
    if (!control) control = &obj.AddComponent<PlayerControl>();
    control->Init(p, setup_.canShield, setup_.canSkill);
    _playerControl = control;
    obj.SetActive(false);  // activated when the fight starts
}

void GamePlay::SetupBot(Player& p, int startIndex, const std::string& name) {
    const int id = p.playerID();
    const float response = setup_.isTutorial ? 5.f : StatManager::GetAIResponse(setup_.league);
    CharacterPtr character = stickman;
    // Colours wrap round: with five of them, bot 6 gets (6 - 1) % 5 = 0, the first again.
    glm::vec4 color = _aiColors[static_cast<size_t>(id - 1) % _aiColors.size()];
    auto& lastInfos = LastAIInfos.get();
    // On a restart a bot keeps the character and colour it had before, so the same opponents
    // return.
    if (RestartGamePlay) {
        if (auto it = lastInfos.find(id); it != lastInfos.end()) {
            character = it->second.character ? it->second.character : stickman;
            color = it->second.color;
        }
    }
    p.Init("AI" + std::to_string(id), character, 3);
    p.transform().SetPosition(stage_link::StartPosition(world(), startIndex));
    SetFacing(p);
    p.SetColor(color, false);
    engine::log::Info("get ai stat at leauge  " + std::to_string(setup_.league));
    p.SetStats(StatManager::GetAIStats(setup_.league));
    EquipBotSkill(p, skillRng_);
    engine::log::Info(std::string("GamePlayManager.hasAI ") + (setup_.hasAI ? "True" : "False"));
    // Without a driver the bot is still created and can be hit, but nothing here steers it.
    if (setup_.hasAI) SetupDriver(p, response);
    stage_link::AddCameraTarget(world(), p.transform(), 1.f, 1.f);
    displayNames_[id] = name;
    // A remembered look is not overwritten on a restart; otherwise this battle's look replaces it.
    if (!RestartGamePlay || !lastInfos.contains(id)) lastInfos[id] = {character, color};
}

void GamePlay::SetupDriver(Player& p, float response) {
    engine::GameObject& obj =
        PF_AIControl ? world().Instantiate(PF_AIControl) : world().CreateObject("AIControl");
    AIControl* ai = obj.GetComponent<AIControl>();
    if (!ai) ai = &obj.AddComponent<AIControl>();
    // The driver stays put; its place is the centre of its look around the stage.
    obj.transform().SetPosition(stage_link::DriverPosition(world()));
    ai->InitPlayer(p);
    ai->m_canUseSkill = setup_.isTutorial ? false : setup_.canSkill;
    ai->m_responseTime = response;
    _aiControls.emplace_back(ai);
    obj.SetActive(false);  // activated when the fight starts
}

// Hits and falls -------------------------------------------------------------------------

void GamePlay::WatchHits(Player& p) {
    const int id = p.playerID();
    // A knock is first noted as no fighter's doing. The attack event below corrects that if a
    // fighter caused it.
    p.event_KnockStart.Subscribe(
        [this, id] {
            HitWatch& w = hits_[id];
            w.lastKnockFrame = engine::Time::frameCount();
            w.lastKnockByFighter = false;
        },
        this);
    // A fighter's hit is reported after its victim's knock, in the same call.
    p.event_AttackHitTarget.Subscribe(
        [this](glm::vec3) {
            const int64_t f = engine::Time::frameCount();
            // The event carries a position but no victim, so every fighter knocked in this frame
            // is credited to a fighter's hit.
            for (auto& [victim, w] : hits_)
                if (w.lastKnockFrame == f) w.lastKnockByFighter = true;
        },
        this);
}

// The most specific cause wins: a blow-out, then a recent skill, then a recent knock. A knock at
// frame 1000 still counts at frame 1180; from 1181 the fall is the fighter's own.
GamePlay::FallCause GamePlay::CauseOf(Player& p) const {
    if (p.IsBlowOut()) return FallCause::BlowOut;
    if (SkillOfFall(p) != 0)
        return p.lastSkillHit().byFighter ? FallCause::KnockBack : FallCause::Hazard;
    auto it = hits_.find(p.playerID());
    if (it == hits_.end() ||
        engine::Time::frameCount() - it->second.lastKnockFrame > kHitMemoryFrames)
        return FallCause::Self;
    return it->second.lastKnockByFighter ? FallCause::KnockBack : FallCause::Hazard;
}

int32_t GamePlay::SkillOfFall(Player& p) const {
    const Player::SkillHit& hit = p.lastSkillHit();
    if (hit.skillId == 0 || engine::Time::frameCount() - hit.frame > kHitMemoryFrames) return 0;
    auto it = hits_.find(p.playerID());
    // A later plain knock takes the fall away from the skill: a skill hit at frame 1000 and a
    // knock at 1050 give 0. In the same frame the skill keeps it.
    return it == hits_.end() || hit.frame >= it->second.lastKnockFrame ? hit.skillId : 0;
}

bool GamePlay::TestOut(Player& p) {
    if (p.IsOut()) return true;
    // Place and cause are read before OnOut, so both describe the fall itself.
    const glm::vec3 where = p.transform().position();
    if (!CheckOutOfStage(where)) return false;
    falls_[static_cast<size_t>(CauseOf(p))] += 1;
    if (const int32_t skill = SkillOfFall(p); skill != 0) skillFalls_[skill] += 1;
    p.OnOut();
    ShowDeathBurst(p, where);
    return true;
}

void GamePlay::ShowDeathBurst(Player& p, glm::vec3 where) {
    if (!eff_dead) return;
    engine::Handle<engine::GameObject>& slot = _deadEffects[p.playerID()];
    engine::GameObject* fx = slot.Get();
    // Normally made in CreateAllFighters; this rebuilds it if the object has gone.
    if (!fx) {
        fx = &world().Instantiate(eff_dead);
        slot = fx;
    }
    fx->transform().SetPosition(where);
    const float len = std::sqrt(where.x * where.x + where.y * where.y + where.z * where.z);
    // At the very centre there is no direction to turn towards, and dividing by the length would
    // fail.
    if (len > 0.00001f) {
        const glm::vec3 f = -where / len;
        fx->transform().SetRotation(glm::quatLookAtLH(f, glm::vec3(0.f, 1.f, 0.f)));
    }
    // The burst object is reused and may still be active from the last fall, so it is switched off
    // first to make the next line a fresh activation.
    fx->SetActive(false);
    fx->SetActive(true);
}

void GamePlay::OnHumanOut(Player& p) {
    if (p.state().lifes() > 0) {
        StartRoutine(RespawnAfter(&p, kRespawnDelay));
        return;
    }
    isPlayerWin_ = false;
    // After the battle has ended, OnGameOver returns at once, so this branch then only keeps the
    // retry screen from opening.
    if (retryAmount <= 0 || isGameOver_)
        OnGameOver();
    else
        StartRoutine(RetryScreenAfter(kRetryScreenDelay));
}

void GamePlay::OnBotOut(Player& p) {
    const int lifes = p.state().lifes();
    if (setup_.isTutorial && lifes == 2) {
        StartRoutine(SkillTutorialAfter(kSkillTutorialDelay));
        StartRoutine(RespawnAfter(&p, kRespawnDelay));
    } else if (lifes <= 0) {
        _killCount += 1;
        // Only the list entry goes; the fighter object remains. The shorter list is what target
        // picks, FinalBlow and the loss points work with.
        std::erase_if(_playerList, [&p](const engine::Handle<Player>& h) { return h.Get() == &p; });
    } else {
        StartRoutine(RespawnAfter(&p, kRespawnDelay));
    }
}

// Takes a handle, so a fighter destroyed during the wait is simply not respawned.
engine::Routine GamePlay::RespawnAfter(engine::Handle<Player> player, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    if (Player* p = player.Get()) Respawn(*p);
}

void GamePlay::Respawn(Player& p) {
    p.OnRespawn();
    // Placed at once as well: the body only moves at the next physics step, and this
    // frame's out test must not find the fighter still parked outside the stage.
    const glm::vec3 at = stage_link::RespawnPosition(world());
    p.transform().SetPosition(at);
    p.MovePosition(at);
}

engine::Routine GamePlay::RetryScreenAfter(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    retryScreenOpen_ = true;
}

engine::Routine GamePlay::SkillTutorialAfter(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    // The skill tutorial screen comes with the skill system; the pause it needs is kept
    // for it (and lifted by its close action), so nothing pauses here yet.
    skillTutorialShown_ = true;
}

void GamePlay::RetryBattle(bool withGod) {
    if (retryAmount <= 0) return;
    // A tutorial retry is neither used up nor reported, though it still needs retryAmount above 0.
    if (!setup_.isTutorial) {
        retryAmount -= 1;
        vantro::analytics::AnalyticsEventManager::BattleResult(RankManager::youLeague(), 2);
    }
    retriesUsed_ += 1;
    retryScreenOpen_ = false;
    Player* human = GetPlayer(0);
    if (!human) return;
    human->gameObject().SetActive(true);
    human->Revive(withGod);
    Respawn(*human);
}

// Final blow --------------------------------------------------------------------------

bool GamePlay::FinalBlow() {
    // Counts fighters not yet eliminated, so the effect is kept for the last duel. The return
    // value tells the caller whether it played.
    if (_playerList.size() > 2) return false;
    for (auto& h : _playerList) {
        Player* p = h.Get();
        if (!p || p->IsBlowOut() || !eff_finalBlow) continue;
        const glm::vec3 at = p->transform().position();
        world().Instantiate(eff_finalBlow).transform().SetPosition(glm::vec3(at.x, at.y, 2.f));
    }
    StartRoutine(SlowMotion());
    return true;
}

void GamePlay::FinalBlow(Player& /*victim*/) {
    FinalBlow();
}

engine::Routine GamePlay::SlowMotion() {
    slowMotion_ = true;
    PlayerControl* control = _playerControl.Get();
    if (control) control->gameObject().SetActive(false);
    engine::Renderer* r = engine::Renderer::Current();
    // Saved before it is dimmed, so the sky gets its own value back rather than a fixed one.
    const float exposure = r ? r->sky().exposure : 1.f;
    if (r) r->sky().exposure = 0.1f;
    engine::Time::SetTimeScale(kFinalBlowScale);
    // The wait has to be in real time: at a scale of 0.015, 0.6 scaled seconds would last 40 real
    // ones.
    co_await engine::WaitForSecondsRealtime(kFinalBlowRealSeconds);
    if (PlayerControl* c = _playerControl.Get()) c->gameObject().SetActive(true);
    engine::Time::SetTimeScale(1.f);
    if (engine::Renderer* now = engine::Renderer::Current()) now->sky().exposure = exposure;
    slowMotion_ = false;
}

// Game over ---------------------------------------------------------------------------

void GamePlay::StopAllAI() {
    for (auto& h : _aiControls)
        if (AIControl* ai = h.Get()) {
            // Stopping the routines comes in addition to disabling, so that a decision already
            // under way ends too.
            ai->StopAllRoutines();
            ai->SetEnabled(false);
        }
}

void GamePlay::debug_win() {
    if (isGameOver_) return;
    isPlayerWin_ = true;
    OnGameOver();
}

void GamePlay::debug_lose() {
    if (isGameOver_) return;
    isPlayerWin_ = false;
    // Follows the same path as the human's last fall, including the retry screen.
    if (retryAmount <= 0)
        OnGameOver();
    else
        StartRoutine(RetryScreenAfter(kRetryScreenDelay));
}

int GamePlay::CalculateBP() {
    Player* human = GetPlayer(0);
    if (isPlayerWin_) {
        // A win without a kill is a forced one with no real fight time, so a time between 30 and
        // 60 seconds is drawn and kept in _playtime.
        if (_killCount == 0) _playtime = rng_.Range(30.f, 60.f);
        return WinBattlePoints(_playtime, human ? human->state().totalDamageDealt : 0.f,
                               human ? human->state().lifes() : 0);
    }
    // The human is still in the list: four fighters with one bot eliminated pass 3.
    return LossBattlePoints(static_cast<int>(_playerList.size()));
}

void GamePlay::OnGameOver() {
    // Several paths can end the battle. A second pass would subtract _playtime again and pay out
    // twice.
    if (isGameOver_) return;
    isGameOver_ = true;
    retryScreenOpen_ = false;
    _playtime = engine::Time::time() - _playtime;
    StopAllAI();
    Player* human = GetPlayer(0);
    result_ = BattleResult{};
    result_.playMode = setup_.playMode;
    result_.isTutorial = setup_.isTutorial;
    result_.league = setup_.league;
    result_.win = isPlayerWin_;
    result_.knockOuts = _killCount;
    result_.maxCombo = human ? human->state().maxComboCount() : 0;

    // The tutorial ends here: no points, no coins and no event_GameOver.
    if (setup_.isTutorial) {
        result_.playTime = _playtime;
        if (PlayerControl* c = _playerControl.Get()) c->gameObject().SetActive(false);
        if (GameFlow* flow = GameFlow::For("tutorial end")) {
            resultApplied_ = true;
            flow->OnGamePlayEnded(result_);
        }
        StartRoutine(TutorialNextBattle());
        return;
    }
    if (setup_.playMode == GamePlayManager::PlayMode::Ranked) {
        // Must come before playTime is stored, because CalculateBP may replace _playtime.
        const int points = CalculateBP();
        GamePlayManager::battlePointsAmount = points;
        result_.rankPoints = points;
    }
    result_.playTime = _playtime;
    engine::log::Info("mx combo  " + std::to_string(result_.maxCombo));
    const int coins = BattleCoins(isPlayerWin_, result_.maxCombo,
                                  GamePlayManager::battlePointsAmount, setup_.league);
    // Opening makes the god-mode offer only at exactly 0, so a loss lifts a negative count back to
    // where the offer can appear.
    if (!isPlayerWin_ && PlayerGodMode::available < 0) PlayerGodMode::available = 0;
    if (isPlayerWin_ && eff_levelComplete) world().Instantiate(eff_levelComplete);
    GamePlayManager::battleCoinsAmount = coins;
    result_.coins = coins;
    vantro::analytics::AnalyticsEventManager::BattleResult(RankManager::youLeague(),
                                                           isPlayerWin_ ? 1 : 0);
    // Raised last, so listeners find result_ and the coin totals complete.
    event_GameOver.Raise();
}

engine::Routine GamePlay::TutorialNextBattle() {
    co_await engine::WaitForSeconds(2.f);
    if (GameFlow* flow = GameFlow::For("NextBattle")) flow->NextBattle();
}

void GamePlay::MultiplyCoins(int multiplier) {
    // Works only between the end of the battle and the applying of its result. Calls build on each
    // other: 40 coins doubled twice become 160.
    if (!isGameOver_ || resultApplied_ || multiplier < 1) return;
    result_.coins *= multiplier;
    GamePlayManager::battleCoinsAmount = result_.coins;
}

void GamePlay::ShowSummary() {
    if (!isGameOver_ || resultApplied_ || setup_.isTutorial) return;
    // Marked before the hand-over, so a call back into this object from the flow cannot apply the
    // result again.
    resultApplied_ = true;
    if (GameFlow* flow = GameFlow::Current())
        flow->OnGamePlayEnded(result_);
    else
        ApplyBattleResult(result_);
    summaryOpen_ = true;
}

void GamePlay::FreePlayEnd(bool /*checkInterstitialAd*/) {
    if (!isGameOver_ || resultApplied_) return;
    resultApplied_ = true;
    // Applied directly even when a flow exists; the flow is only asked to go to the lobby.
    ApplyBattleResult(result_);
    if (GameFlow* flow = GameFlow::For("FreePlayEnd")) flow->GoToLobby();
}

}  // namespace gameplay
