// The live battle, from opening to game over: reads its set-up once, creates the human
// fighter and the bots, runs the intro and the fight, tests every fighter against the
// stage limits after all other updates, takes lives, respawns, counts knock-outs, slows
// time for the final blow, and ends with one result value that it hands to the game
// controller. Fighters, bots, hazards and screens reach it through GamePlay::Instance().
//
// Sections: statics, scene data, queries, flow operations, results, engine callbacks.
#pragma once
#include <array>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ai/ai_battle.h"
#include "battle/battle_setup.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/per_run.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "fighter/battle_rules.h"
#include "progression/battle_result.h"
#include "progression/character.h"
#include "skills/skill_targets.h"

namespace gameplay {

class AIControl;
class Player;
class PlayerControl;

class GamePlay final : public BattleRules, public AIBattle, public skill::ISkillTargets {
  public:
    struct AIInfo {
        CharacterPtr character;
        glm::vec4 color{1.f};
    };
    // Why a fighter left the stage (the balance lab counts them).
    enum class FallCause { KnockBack = 0, Hazard = 1, BlowOut = 2, Self = 3 };
    static constexpr int kFallCauses = 4;

    // Statics (one run's state, in the live engine) ---------------------------------
    static GamePlay* Instance() { return instance_.Get(); }
    struct RunData {
        bool restartGamePlay = false;
        std::map<int, AIInfo> lastAIInfos;
        engine::Event<> event_GameOver;
        engine::Event<> event_BattleStart;
        int battlesStarted = 0;  // numbers each battle's random stream
    };
    // Set by the controller's restart; cleared only when the controller is created.
    static constexpr engine::RunField<RunData, &RunData::restartGamePlay> RestartGamePlay{};
    // The bots' looks of the last battle that was not a restart, by player id.
    static constexpr engine::RunField<RunData, &RunData::lastAIInfos> LastAIInfos{};
    static constexpr engine::RunEvent<RunData, &RunData::event_GameOver> event_GameOver{};
    static constexpr engine::RunEvent<RunData, &RunData::event_BattleStart> event_BattleStart{};

    // Scene data ----------------------------------------------------------------------
    float m_StageLimitX = 20.f;
    float m_StageLimitTop = 22.f;
    float m_StageLimitBottom = -15.f;
    engine::ObjectTemplate PF_Player;         // one fighter
    engine::ObjectTemplate PF_AIControl;      // one bot driver (an object with AIControl)
    engine::ObjectTemplate PF_PlayerControl;  // the human control (an object with PlayerControl)
    glm::vec4 _p1Color{0.15f, 0.55f, 1.f, 1.f};
    std::vector<glm::vec4> _aiColors;
    engine::ObjectTemplate eff_dead;  // may be empty: no burst
    engine::ObjectTemplate eff_finalBlow;
    engine::ObjectTemplate eff_levelComplete;
    int retryAmount = 1;
    CharacterPtr stickman;
    CharacterPtr playerCharacter;  // the human's; none: stickman
    bool _alwayWin = false;
    bool _alwayLose = false;
    bool _skipTutorialStage = false;
    // Hands the battle its set-up and seeds its stream (before Start; without one the
    // battle reads the configuration at Start).
    void SetSetup(const BattleSetup& setup);
    // The next battle of this run as the configuration describes it, with its stream seed.
    static BattleSetup SetupFromConfiguration();
    // `setup` checked, with a stream seed from the engine's seed when it has none.
    static BattleSetup Seeded(const BattleSetup& setup);

    // Queries -------------------------------------------------------------------------
    const BattleSetup& setup() const { return setup_; }
    bool isTutorial() const { return setup_.isTutorial; }
    int playerCount() const { return static_cast<int>(_playerList.size()); }
    int totalPlayerCount() const { return _playerCount; }
    bool isPlay() const { return _isPlay; }
    bool isIntroStart() const { return _isIntroStart; }
    bool isReady() const { return ready; }
    bool isGameOver() const { return isGameOver_; }
    bool isPlayerWin() const { return isPlayerWin_; }
    int killCount() const { return _killCount; }
    int killTarget() const { return _killTarget; }
    float playTime() const { return _playtime; }
    // Game time at which the intro (and its countdown) began; negative before.
    float introStartTime() const { return introStartTime_; }
    static constexpr float kCountdownSeconds = 3.5f;
    int bonusCoins_playtime() const;
    int bonusCoins_combo() const;
    const std::array<std::string, 3>& aiNames() const { return _aiNames; }
    std::vector<AIControl*> aiControls() const;
    PlayerControl* playerControl() const;
    // Fighter at list position `id` (not player id), or null.
    Player* GetPlayer(int id) const;
    // Every fighter created, by player id, also the eliminated ones. Transient pointers.
    std::vector<Player*> AllFighters() const;
    bool CheckOutOfStage(const glm::vec3& position) const override;
    Player* GetClosedTarget(Player* myPlayer) const;
    Player* GetRandomTarget(Player* excludePlayer) override;
    // skill::ISkillTargets: the same choices, for a fighter's skill.
    engine::Transform* GetClosedTarget(const Player& from) override;
    engine::Transform* GetRandomTarget(const Player& from) override;
    // The direction a fighter starting at `position` faces: +x at x = 0, else toward the
    // stage centre.
    static glm::vec3 StartFacing(glm::vec3 position);
    // Falls of the whole battle by cause, and where the human-seat fighter fell.
    const std::array<int, kFallCauses>& falls() const { return falls_; }
    // Falls whose last hit came from a skill, by skill id (also counted by cause above).
    const std::map<int32_t, int>& skillFalls() const { return skillFalls_; }
    bool slowMotionRunning() const { return slowMotion_; }
    // Name a fighter's status bar shows ("YOU" for the human).
    std::string displayName(int playerId) const;
    // Stand-ins of the screens that come later: what they would show right now.
    bool retryScreenOpen() const { return retryScreenOpen_; }
    bool skillTutorialShown() const { return skillTutorialShown_; }
    bool summaryOpen() const { return summaryOpen_; }
    engine::random::Stream& random() { return rng_; }

    // Flow operations -----------------------------------------------------------------
    bool FinalBlow();
    void RetryBattle(bool withGod);
    int retriesUsed() const { return retriesUsed_; }
    void StopAllAI();
    void debug_win();
    void debug_lose();

    // Results -------------------------------------------------------------------------
    void OnGameOver();
    int CalculateBP();
    // The result of the finished battle (coins and points as game over computed them).
    const BattleResult& result() const { return result_; }
    // The reward popup's multiplier on the coins, before they are paid.
    void MultiplyCoins(int multiplier);
    // Ranked: the coins are taken; reports the battle to the controller (which applies the
    // result) and opens the ranking screen.
    void ShowSummary();
    // Free play: applies the result and returns to the lobby.
    void FreePlayEnd(bool checkInterstitialAd);
    // Reached ShowSummary or FreePlayEnd (the result has been applied).
    bool resultApplied() const { return resultApplied_; }

    // Engine callbacks ----------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // BattleRules and AIBattle --------------------------------------------------------
    bool HasPlayBegun() const override { return _isPlay; }
    bool IsBattleOver() const override { return isGameOver_; }
    void FinalBlow(Player& victim) override;
    bool aiPlayBegun() const override { return _isPlay; }
    bool aiBattleOver() const override { return isGameOver_; }
    float aiRange(float lo, float hi) override { return rng_.Range(lo, hi); }

  private:
    engine::Routine Opening();
    engine::Routine Init();
    engine::Routine StartBattle();
    engine::Routine RespawnAfter(engine::Handle<Player> player, float seconds);
    engine::Routine RetryScreenAfter(float seconds);
    engine::Routine SkillTutorialAfter(float seconds);
    engine::Routine SlowMotion();
    engine::Routine TutorialNextBattle();
    engine::Routine AlwaysWinAfter();
    void CreateAllFighters();
    Player& CreateFighter(int id);
    void SetupHuman(Player& p, int startIndex);
    void SetupBot(Player& p, int startIndex, const std::string& name);
    void SetupDriver(Player& p, float response);
    void OnBattleStart();
    bool TestOut(Player& p);
    void OnHumanOut(Player& p);
    void OnBotOut(Player& p);
    void ShowDeathBurst(Player& p, glm::vec3 where);
    FallCause CauseOf(Player& p) const;
    int32_t SkillOfFall(Player& p) const;  // 0: not a skill's doing
    void WatchHits(Player& p);
    void Respawn(Player& p);
    void SetFacing(Player& p) const;
    template <class T>
    void Shuffle(std::vector<T>& v);

    static inline engine::Handle<GamePlay> instance_;

    std::optional<BattleSetup> givenSetup_;
    BattleSetup setup_;
    engine::random::Stream rng_{12345u};
    engine::random::Stream skillRng_{12345u};
    BattleResult result_;

    int _playerCount = 0;
    int _killTarget = 0;
    int _killCount = 0;
    bool _isIntroStart = false;
    bool _isPlay = false;
    bool ready = false;
    bool isGameOver_ = false;
    bool isPlayerWin_ = false;
    float _playtime = 0.f;
    engine::Handle<PlayerControl> _playerControl;
    std::vector<engine::Handle<AIControl>> _aiControls;
    std::vector<engine::Handle<Player>> _playerList;
    std::vector<Player*> scratchOthers_;  // GetRandomTarget's
    std::vector<engine::Handle<Player>> allFighters_;
    std::array<std::string, 3> _aiNames;
    std::map<int, engine::Handle<engine::GameObject>> _deadEffects;

    int retriesUsed_ = 0;
    float introStartTime_ = -1.f;
    std::map<int, std::string> displayNames_;
    bool retryScreenOpen_ = false;
    bool skillTutorialShown_ = false;
    bool summaryOpen_ = false;
    bool slowMotion_ = false;
    bool resultApplied_ = false;
    std::array<int, kFallCauses> falls_{};
    std::map<int32_t, int> skillFalls_;
    struct HitWatch {
        int64_t lastKnockFrame = -1000000;
        bool lastKnockByFighter = false;
    };
    std::map<int, HitWatch> hits_;
};

}  // namespace gameplay
