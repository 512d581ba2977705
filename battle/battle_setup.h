// One battle's set-up as a value: read once from the battle configuration when the battle
// scene starts (or handed in whole by the balance lab and tests), checked, and then owned
// by the battle. Nothing in the battle reads the configuration after this.
#pragma once
#include <cstdint>

#include "progression/game_play_manager.h"

namespace gameplay {

struct BattleSetup {
    static constexpr int maxFighters = 4;  // start points and colours the scene offers
    static constexpr int minLeague = 1;
    static constexpr int maxLeague = 10;

    GamePlayManager::PlayMode playMode = GamePlayManager::PlayMode::Ranked;
    bool isTutorial = false;
    int league = 1;        // every league-dependent rule of the battle uses this
    int totalPlayers = 4;  // the human included
    bool hasAI = true;     // false: opponents stand still
    bool hasCountdown = true;
    bool hasWaitForOpps = true;
    bool canShield = false;
    bool canSkill = true;
    int aiBP = 0;                 // opponents' displayed battle points
    int playerRankPoints = 100;   // the player's rank points at the start
    int retryAmount = 1;          // retries offered after the human's last life
    bool botInHumanSeat = false;  // balance lab: a bot drives fighter 0
    int battleNumber = 0;         // battles started before this one in this run
    uint32_t seed = 0;            // the battle's random stream; 0: drawn from the run

    // The configuration as the game controller left it, checked (see Checked).
    // Needs a live engine (the stream seed comes from the run's seed).
    static BattleSetup FromConfiguration(int battleNumber);
    // The seed of battle `battleNumber`'s stream in this run: the run's seed and the number.
    static uint32_t StreamSeedFor(int battleNumber);
    // A valid ranked battle of four fighters at league 1: what a scene loaded without any
    // configuration plays.
    static BattleSetup Default();
    // Out-of-range values mended with a warning: a league outside 1..10 plays at the
    // nearest valid league; a fighter count outside 1..4 plays the default four.
    BattleSetup Checked() const;
};

}  // namespace gameplay
