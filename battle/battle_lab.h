// The balance lab: whole battles played headless with a bot in the human's seat, each in
// its own engine (seeded with the battle's seed, so any battle replays alone), and the
// per-league figures over many of them.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace gameplay {

struct LabBattle {
    uint32_t seed = 0;
    int league = 1;
    bool stuck = false;        // passed the time limit without an end
    bool nanPosition = false;  // some fighter's position stopped being a number
    bool humanSeatWon = false;
    int winnerId = -1;           // the human seat (0) on a win, else the bot left with most lives
    float length = 0.f;          // game seconds
    int knockOuts = 0;           // bots eliminated
    std::array<int, 4> falls{};  // by cause: knock-back, hazard, blow-out, self
    std::map<int32_t, int> skillFalls;  // falls whose last hit was a skill, by skill id
};

struct LabOptions {
    float limitSeconds = 600.f;     // a battle still running then is stuck
    std::filesystem::path dataDir;  // the engines' data folder (one is made when empty)
};

// Plays one battle at `league` in an engine seeded with `seed`. Needs no live engine.
LabBattle PlayLabBattle(int league, uint32_t seed, const LabOptions& options = {});

struct LabSummary {
    int league = 1;
    int battles = 0;
    int stuck = 0;
    double meanLength = 0;    // over the battles that ended
    double lengthSpread = 0;  // standard deviation of the length
    double humanSeatWinRate = 0;
    int hazardKnockOuts = 0;
    std::array<int, 4> falls{};
    std::map<int32_t, int> skillFalls;
};

std::vector<LabSummary> Summarize(const std::vector<LabBattle>& battles);
std::string FormatBattle(int index, const LabBattle& b);
std::string FormatSummary(const LabSummary& s);
std::string CsvHeader();
std::string CsvBattle(int index, const LabBattle& b);
// "1001:2 1003:1" (by id; "none" when empty); the CSV joins with ';' instead.
std::string FormatSkillFalls(const std::map<int32_t, int>& falls, char separator = ' ');

}  // namespace gameplay
