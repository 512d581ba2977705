/*
 * Runs complete battles without a screen and turns them into balance figures. PlayLabBattle
 * creates an engine, builds the battle scene without its HUD, advances frames until the battle
 * ends or a limit stops it, and copies the counts out before the engine is destroyed. Summarize
 * then groups such records by league, and the Format and Csv functions turn records and summaries
 * into text. The order of the four fall causes is shared by the records, the cause names and the
 * CSV columns, so a change must reach all of them.
 */
#include "battle/battle_lab.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "battle/battle_scene.h"
#include "battle/battle_setup.h"
#include "battle/game_play.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "fighter/player.h"
#include "fighter/player_god_mode.h"
#include "fighter/player_state.h"
#include "progression/rank_manager.h"
#include "progression/skill_manager.h"

namespace gameplay {
namespace {

constexpr int kLabScene = 2;
// Indexed like LabBattle::falls.
constexpr const char* kCauseNames[4] = {"knock-back", "hazard", "blow-out", "self"};

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::filesystem::path DefaultDataDir() {
    return std::filesystem::temp_directory_path() / "dashfall-lab";
}

}  // namespace

// Returns plain values only, so nothing in the result refers to the engine, which dies with this
// call. If no GamePlay exists after the first step, the record comes back with its defaults and a
// winnerId of -1.
LabBattle PlayLabBattle(int league, uint32_t seed, const LabOptions& options) {
    LabBattle out;
    out.seed = seed;
    out.league = league;

    engine::EngineConfig config;
    config.headless = true;
    config.seed = seed;
    config.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    config.inMemoryPreferences = true;  // the lab's progression is thrown away
    engine::Engine eng(config);

    BattleSetup setup;
    setup.league = league;
    setup.totalPlayers = 4;
    setup.hasCountdown = false;
    setup.hasWaitForOpps = false;
    setup.botInHumanSeat = true;
    setup.retryAmount = 0;  // the lab counts the seat's first elimination as the loss
    // Records the league after clamping, so a request for league 12 is filed and summarised under
    // 10.
    out.league = setup.Checked().league;
    // Bots pick their skills by the player's league: the lab's player is in the battle's.
    RankManager::SetYouLeague(out.league);
    SkillManager::Load();  // the bots' skills come from the catalogue
    PlayerGodMode::available = -1;
    // The set-up is captured by value, and passing it to the scene keeps the battle from reading
    // the shared configuration. The single Step after LoadScene lets the scene come up before the
    // battle is looked up.
    eng.scenes().Register(kLabScene, "GamePlay",
                          [setup](engine::World& w) { BuildBattleScene(w, setup, false); });
    eng.scenes().LoadScene(kLabScene);
    eng.Step();
    GamePlay* g = GamePlay::Instance();
    if (!g) return out;

    const int framesPerCheck = 60;
    const float frame = config.headlessFrameTime;
    // A second limit in frames, for a battle that never reaches play and whose fight time
    // therefore stays 0. With a frame of 0.02 s and the default 600 s it is 30000 + 600 = 30600
    // frames.
    const int limitFrames = static_cast<int>(options.limitSeconds / frame) + 600;
    int frames = 0;
    while (!g->isGameOver() && !out.nanPosition) {
        // The end, the positions and the limits are looked at only once per 60 frames, so a run
        // can pass its limit by up to a batch.
        eng.RunFrames(framesPerCheck);
        frames += framesPerCheck;
        for (Player* p : g->AllFighters())
            if (!Finite(p->transform().position())) out.nanPosition = true;
        // While the fight runs, playTime() is its starting moment; once the battle is over it is
        // the length, as used below.
        const float fightTime = g->isPlay() ? engine::Time::time() - g->playTime() : 0.f;
        if (fightTime > options.limitSeconds || frames > limitFrames) {
            out.stuck = true;
            break;
        }
    }
    out.falls = g->falls();
    out.skillFalls = g->skillFalls();
    out.knockOuts = g->killCount();
    if (g->isGameOver()) {
        out.humanSeatWon = g->isPlayerWin();
        out.length = g->playTime();
        ApplyBattleResult(g->result());
    } else {
        out.length = engine::Time::time() - g->playTime();
    }
    if (out.humanSeatWon) {
        out.winnerId = 0;
    } else {
        int best = -1;
        for (Player* p : g->AllFighters()) {
            if (p->playerID() == 0) continue;
            // The strict comparison gives a tie to the bot listed first: lives of 2, 3 and 3
            // choose the second. A stuck battle gets a winnerId this way too, though FormatBattle
            // prints "none" for it, so readers of the CSV should look at its stuck column first.
            if (best < 0 || p->state().lifes() > best) {
                best = p->state().lifes();
                out.winnerId = p->playerID();
            }
        }
    }
    return out;
}

// The map yields the summaries in ascending league order. It stores pointers into the given
// vector, which is not changed while they are in use.
std::vector<LabSummary> Summarize(const std::vector<LabBattle>& battles) {
    std::map<int, std::vector<const LabBattle*>> byLeague;
    for (const LabBattle& b : battles) byLeague[b.league].push_back(&b);
    std::vector<LabSummary> out;
    for (auto& [league, list] : byLeague) {
        LabSummary s;
        s.league = league;
        s.battles = static_cast<int>(list.size());
        double sum = 0, sum2 = 0;
        int ended = 0, wins = 0;
        for (const LabBattle* b : list) {
            for (size_t c = 0; c < s.falls.size(); ++c) s.falls[c] += b->falls[c];
            for (const auto& [skill, n] : b->skillFalls) s.skillFalls[skill] += n;
            // Falls of a stuck battle are already counted above, but its length and winner stay
            // out of the means, which divide by the battles that ended.
            if (b->stuck) {
                ++s.stuck;
                continue;
            }
            ++ended;
            sum += b->length;
            sum2 += static_cast<double>(b->length) * b->length;
            wins += b->humanSeatWon ? 1 : 0;
        }
        s.hazardKnockOuts = s.falls[1];
        if (ended > 0) {
            s.meanLength = sum / ended;
            // Mean of the squares less the square of the mean: lengths 60 and 80 give 5000 - 4900
            // = 100, so a spread of 10. Rounding can push the difference just below zero when
            // lengths are equal, and the max keeps the root from becoming NaN.
            s.lengthSpread = std::sqrt(std::max(0.0, sum2 / ended - s.meanLength * s.meanLength));
            s.humanSeatWinRate = static_cast<double>(wins) / ended;
        }
        out.push_back(s);
    }
    return out;
}

std::string FormatBattle(int index, const LabBattle& b) {
    char buf[256];
    const std::string winner = b.stuck           ? "none"
                               : b.winnerId == 0 ? "seat0"
                                                 : "AI" + std::to_string(b.winnerId);
    std::snprintf(buf, sizeof buf,
                  "battle %d seed %u league %d: %s winner %s, %.1f s, %d knock-outs, falls "
                  "%s %d %s %d %s %d %s %d%s",
                  index, b.seed, b.league, b.stuck ? "STUCK" : "ended", winner.c_str(), b.length,
                  b.knockOuts, kCauseNames[0], b.falls[0], kCauseNames[1], b.falls[1],
                  kCauseNames[2], b.falls[2], kCauseNames[3], b.falls[3],
                  b.nanPosition ? " NaN position" : "");
    // The skill list is appended outside the fixed buffer because it grows with the number of
    // skills and could be cut off there.
    return std::string(buf) + ", skill falls " + FormatSkillFalls(b.skillFalls);
}

std::string FormatSkillFalls(const std::map<int32_t, int>& falls, char separator) {
    if (falls.empty()) return "none";
    std::string out;
    for (const auto& [skill, n] : falls) {
        if (!out.empty()) out += separator;
        out += std::to_string(skill) + ":" + std::to_string(n);
    }
    return out;
}

std::string FormatSummary(const LabSummary& s) {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "league %d: %d battles, length mean %.1f s spread %.1f s, seat0 win rate "
                  "%.1f%%, hazard knock-outs %d, stuck %d",
                  s.league, s.battles, s.meanLength, s.lengthSpread, 100.0 * s.humanSeatWinRate,
                  s.hazardKnockOuts, s.stuck);
    return std::string(buf) + ", skill falls " + FormatSkillFalls(s.skillFalls);
}

std::string CsvHeader() {
    return "battle,seed,league,stuck,winner,seat0_won,length_s,knock_outs,falls_knockback,"
           "falls_hazard,falls_blowout,falls_self,nan_position,skill_falls";
}

// The fields must stay in CsvHeader's order: thirteen from the format string, then the skill
// falls, joined with ';' so that they remain one column.
std::string CsvBattle(int index, const LabBattle& b) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "%d,%u,%d,%d,%d,%d,%.3f,%d,%d,%d,%d,%d,%d", index, b.seed,
                  b.league, b.stuck ? 1 : 0, b.winnerId, b.humanSeatWon ? 1 : 0, b.length,
                  b.knockOuts, b.falls[0], b.falls[1], b.falls[2], b.falls[3],
                  b.nanPosition ? 1 : 0);
    return std::string(buf) + "," + FormatSkillFalls(b.skillFalls, ';');
}

}  // namespace gameplay
