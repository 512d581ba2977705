/*
 * Fills the run's settings for a battle and answers what the bots should be like at its league.
 * The Set operations choose the mode, the player count and the displayed bot points; GetAIResponse
 * and GetAIStats derive the league from play_mode when called, so they follow the mode set last.
 */
#include "progression/game_play_manager.h"

#include <cstdio>

#include "engine/core/log.h"
#include "progression/rank_manager.h"

namespace gameplay {

int GamePlayManager::play_league() {
    return play_mode == PlayMode::FreePlay ? _currentFreePlayLeague : RankManager::youLeague();
}

int GamePlayManager::playerCharacterBP() {
    return RankManager::youRankPoints;
}

void GamePlayManager::SetFixedChoices() {
    // One character, no shield, skills allowed: the same for every kind of battle.
    playerCharacterID = 0;
    aiCharacterID = 0;
    canShield = false;
    canSkill = true;
}

void GamePlayManager::SetRankedMode() {
    play_mode = PlayMode::Ranked;
    // The first battle is the tutorial against one opponent (2 fighters); with a playCount of 1 or
    // more it is a battle of 4.
    const bool firstPlay = StatManager::playCount == 0;
    isTutorial = firstPlay;
    totalPlayers = firstPlay ? 2 : 4;
    SetFixedChoices();
    aiBP = StatManager::GetAIBP();
}

void GamePlayManager::SetFreePlayMode(int atLeague) {
    play_mode = PlayMode::FreePlay;
    _currentFreePlayLeague = atLeague;
    totalPlayers = 4;
    SetFixedChoices();
    aiBP = StatManager::GetAIBP(atLeague);
}

void GamePlayManager::SetGamePlay(PlayMode mode, int playerCount, bool ai, bool tutorial) {
    play_mode = mode;
    totalPlayers = playerCount;
    isTutorial = tutorial;
    hasAI = ai;
    SetFixedChoices();
    // No league is passed in, so free play uses the current _currentFreePlayLeague, which is 1
    // until something sets it.
    aiBP = mode == PlayMode::FreePlay ? StatManager::GetAIBP(_currentFreePlayLeague)
                                      : StatManager::GetAIBP();
}

float GamePlayManager::GetAIResponse() {
    return isTutorial ? 5.f : StatManager::GetAIResponse(play_league());
}

StatManager::Stats GamePlayManager::GetAIStats() {
    char line[64];
    std::snprintf(line, sizeof line, "get ai stat at leauge  %d", play_league());
    engine::log::Info(line);
    return StatManager::GetAIStats(play_league());
}

}  // namespace gameplay
