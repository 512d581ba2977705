/*
 * Plays a run of battles one after another, prints each result as it comes, then a summary and, if
 * asked, a CSV file. The battles are kept in a vector because the summary, the replay hints and
 * the CSV all read them again at the end. Results go to stdout and complaints to stderr, so the
 * output can be piped.
 */
#include "app/simulator.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/battle_lab.h"
#include "engine/core/log.h"
#include "engine/storage/files.h"

namespace app {

int RunSimulation(const Options& options) {
    // The lab's engines share one throwaway data folder unless one was given.
    std::filesystem::path dataDir = options.dataDir;
    bool ownDir = false;
    if (dataDir.empty()) {
        // Seed 12345 gives a folder named dashfall-sim-12345 in the system's temporary directory.
        dataDir = std::filesystem::temp_directory_path() /
                  ("dashfall-sim-" + std::to_string(options.seed));
        ownDir = true;
    }
    // Only a warning: the value is passed on unchanged to PlayLabBattle.
    if (options.league < 1 || options.league > 10)
        std::fprintf(stderr, "dashfall: league %d is out of range; the battles play at league %d\n",
                     options.league, options.league < 1 ? 1 : 10);
    engine::log::SetQuiet(true);  // battle chatter; the report is the output
    gameplay::LabOptions lab;
    lab.dataDir = dataDir;
    std::vector<gameplay::LabBattle> battles;
    // Needs a count of 0 or more; the default of -1 would become a huge size here.
    battles.reserve(static_cast<size_t>(options.simulate));
    bool bad = false;
    for (int i = 0; i < options.simulate; ++i) {
        // Each battle gets its own seed, so it can be replayed alone: from 12345, battle 2 plays
        // with 12347. Only the low 32 bits are kept.
        const uint32_t seed = options.seed + static_cast<uint32_t>(i);
        battles.push_back(gameplay::PlayLabBattle(options.league, seed, lab));
        const gameplay::LabBattle& b = battles.back();
        bad = bad || b.stuck || b.nanPosition;
        std::printf("%s\n", gameplay::FormatBattle(i, b).c_str());
        // Shows each line at once even when stdout is a pipe or a file, as a long run may take a
        // while.
        std::fflush(stdout);
    }
    const std::vector<gameplay::LabSummary> summary = gameplay::Summarize(battles);
    for (const auto& s : summary) std::printf("%s\n", gameplay::FormatSummary(s).c_str());
    for (int i = 0; i < static_cast<int>(battles.size()); ++i)
        if (battles[static_cast<size_t>(i)].stuck)
            std::printf("stuck: battle %d, replay with --simulate 1 --league %d --seed %u\n", i,
                        battles[static_cast<size_t>(i)].league,
                        battles[static_cast<size_t>(i)].seed);

    int code = bad ? 3 : 0;
    if (!options.report.empty()) {
        std::string csv = gameplay::CsvHeader() + "\n";
        for (int i = 0; i < static_cast<int>(battles.size()); ++i)
            csv += gameplay::CsvBattle(i, battles[static_cast<size_t>(i)]) + "\n";
        // The blank line separates a second table, with its own header, in the same file.
        csv +=
            "\nleague,battles,mean_length_s,length_spread_s,seat0_win_rate,hazard_knock_outs,"
            "stuck,skill_falls\n";
        for (const auto& s : summary) {
            char line[160];
            std::snprintf(line, sizeof line, "%d,%d,%.3f,%.3f,%.4f,%d,%d,", s.league, s.battles,
                          s.meanLength, s.lengthSpread, s.humanSeatWinRate, s.hazardKnockOuts,
                          s.stuck);
            // The skill falls are joined with ';' so that they stay in one comma-separated column.
            // They are added outside the fixed buffer because their length varies.
            csv += line + gameplay::FormatSkillFalls(s.skillFalls, ';') + "\n";
        }
        if (!engine::files::WriteTextAtomic(options.report, csv)) {
            std::fprintf(stderr, "dashfall: cannot write %s\n", options.report.c_str());
            // Replaces a 3 from a bad battle, so a failed write is what the caller sees.
            code = 2;
        }
    }
    // A folder the user named is left alone. The error_code form keeps a failed clean-up from
    // throwing.
    if (ownDir) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    return code;
}

}  // namespace app
