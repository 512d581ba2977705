// One battle's outcome as a value, the arithmetic that fills it (rank points and coins),
// and the one function that applies it to the player's progression. The game controller,
// free play's end, the balance lab and the tests all apply results through
// ApplyBattleResult; nothing else writes progression at the end of a battle.
#pragma once

#include "progression/game_play_manager.h"

namespace gameplay {

struct BattleResult {
    GamePlayManager::PlayMode playMode = GamePlayManager::PlayMode::Ranked;
    bool isTutorial = false;
    int league = 1;
    bool win = false;
    int rankPoints = 0;        // this battle's points (0 outside ranked battles)
    int coins = 0;             // coins the battle pays, league multiplier and bonus included
    int maxCombo = 0;          // the human's longest combo
    float playTime = 0;        // length of the fight in game seconds
    int knockOuts = 0;         // bots eliminated
    bool outcomeOnly = false;  // known only by its outcome: moves no points, pays nothing
};

// Rank points of a won battle: 600 / fight length (truncated; 0 for a length of 0) +
// damage dealt / 25 + 3 per life left, truncated toward zero.
int WinBattlePoints(float playTime, float totalDamageDealt, int lifesLeft);
// Rank points of a lost battle: -5 for each bot still in the battle.
int LossBattlePoints(int fightersInBattle);
// 600 / fight length truncated, 0 for a length of 0 or less.
int PlayTimeBonus(float playTime);
// Coins: 100 + 2 x longest combo, plus 2 x the last ranked points on a win or 1 x on a
// loss (at least 50 then), times the league.
int BattleCoins(bool win, int maxCombo, int battlePoints, int league);

// Applies the result to progression: a ranked battle's rank points, the coins and, for a
// ranked win, the win counter that levels the bots; all of it in one save. The tutorial
// pays nothing but still counts a win.
void ApplyBattleResult(const BattleResult& result);

}  // namespace gameplay
