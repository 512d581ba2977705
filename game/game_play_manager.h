// Configuration of the next (or current) battle, and counters that outlive one battle.
// Static state only; nothing here is persisted, every field starts from its default at
// each launch.
#pragma once

#include "progression/stat_manager.h"

namespace gameplay {

class GamePlayManager {
  public:
    enum class PlayMode { Ranked = 0, FreePlay = 1 };

    // Written by the set operations and the game controller; read by the battle and screens.
    static inline bool isTutorial = false;
    static inline int totalPlayers = 0;       // fighters in the battle, human included
    static inline int playerCharacterID = 0;  // always 0: one character
    static inline int aiCharacterID = 0;
    static inline int aiBP = 0;  // opponents' displayed battle points
    static inline bool canShield = false;
    static inline bool canSkill = true;
    static inline PlayMode play_mode = PlayMode::Ranked;
    static inline int rankedPlayCount = 0;  // battles ended this run (tutorial included)
    static inline int _currentFreePlayLeague = 1;
    static inline int battleCoinsAmount = 0;
    static inline int battlePointsAmount = 0;
    static inline bool hasAI = true;           // false: opponents stand still
    static inline bool hasCountdown = true;    // false: no camera intro and countdown
    static inline bool hasWaitForOpps = true;  // false: no waiting-for-opponents screen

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

    // Back to the launch defaults (tests; a new run of the app).
    static void ResetForNewRun();

  private:
    static void SetFixedChoices();
};

}  // namespace gameplay
