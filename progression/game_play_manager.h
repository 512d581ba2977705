// Configuration of the next (or current) battle, and counters that outlive one battle.
// Static facade over the run's state (engine::PerRun); nothing here is persisted, every
// field starts from its default with each engine (each launch).
#pragma once

#include "engine/core/per_run.h"
#include "progression/stat_manager.h"

namespace gameplay {

class GamePlayManager {
  public:
    enum class PlayMode { Ranked = 0, FreePlay = 1 };

    // One run's state, in the live engine.
    struct RunData {
        bool isTutorial = false;
        int totalPlayers = 0;
        int playerCharacterID = 0;
        int aiCharacterID = 0;
        int aiBP = 0;
        bool canShield = false;
        bool canSkill = true;
        PlayMode play_mode = PlayMode::Ranked;
        int rankedPlayCount = 0;
        int _currentFreePlayLeague = 1;
        int battleCoinsAmount = 0;
        int battlePointsAmount = 0;
        bool hasAI = true;
        bool hasCountdown = true;
        bool hasWaitForOpps = true;
    };
    template <auto Member>
    using Field = engine::RunField<RunData, Member>;

    // Written by the set operations and the game controller; read by the battle and screens.
    static constexpr Field<&RunData::isTutorial> isTutorial{};
    static constexpr Field<&RunData::totalPlayers> totalPlayers{};  // fighters, human included
    static constexpr Field<&RunData::playerCharacterID> playerCharacterID{};  // always 0
    static constexpr Field<&RunData::aiCharacterID> aiCharacterID{};
    static constexpr Field<&RunData::aiBP> aiBP{};  // opponents' displayed battle points
    static constexpr Field<&RunData::canShield> canShield{};
    static constexpr Field<&RunData::canSkill> canSkill{};
    static constexpr Field<&RunData::play_mode> play_mode{};
    // Battles ended this run (tutorial included).
    static constexpr Field<&RunData::rankedPlayCount> rankedPlayCount{};
    static constexpr Field<&RunData::_currentFreePlayLeague> _currentFreePlayLeague{};
    static constexpr Field<&RunData::battleCoinsAmount> battleCoinsAmount{};
    static constexpr Field<&RunData::battlePointsAmount> battlePointsAmount{};
    static constexpr Field<&RunData::hasAI> hasAI{};  // false: opponents stand still
    // false: no camera intro and countdown
    static constexpr Field<&RunData::hasCountdown> hasCountdown{};
    // false: no waiting-for-opponents screen
    static constexpr Field<&RunData::hasWaitForOpps> hasWaitForOpps{};

    // League every league-dependent battle rule uses: the chosen one in free play, else
    // the player's own.
    static int play_league();
    static int playerCharacterBP();

    static void SetRankedMode();
    static void SetFreePlayMode(int atLeague);
    static void SetGamePlay(PlayMode mode, int playerCount, bool ai, bool tutorial);

    // Bot response time in seconds: 5 in the tutorial, else by league.
    static float GetAIResponse();
    // A fresh stats record for one bot at the battle's league.
    static StatManager::Stats GetAIStats();

  private:
    static void SetFixedChoices();
};

}  // namespace gameplay
