// Command-line options of the game executable (tools and tests only; players pass none).
// Every flag is one row of the table in options.cpp: its name, its value, one line of
// help and how it is read. A new flag is a field here and a row there; --help lists it.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;     // print the help and exit
    bool version = false;  // print the version and exit
    bool headless = false;
    int frames = -1;  // -1: run until the window closes
    uint64_t seed = 12345;
    std::string dataDir;
    std::string assetDir;    // empty: found beside the executable
    std::string screenshot;  // taken after `frames` frames
    bool demo = false;       // the engine demo scene instead of the game
    bool sandbox = false;    // the fighter sandbox instead of the game
    int simulate = -1;       // >= 0: play that many bot-only battles headless and report
    int league = 1;          // the simulated battles' league
    std::string report;      // CSV file of the simulated battles
    bool stats = false;      // frame cost statistics
    std::string error;       // set when the arguments could not be read
};

// One flag. `value` names its argument (null for a switch); `apply` reads the argument
// into the options and returns an error text, empty when it was fine.
struct OptionRow {
    const char* name;
    const char* value;
    const char* help;
    std::string (*apply)(Options& options, const std::string& value);
};

std::span<const OptionRow> OptionTable();
Options ParseOptions(const std::vector<std::string>& args);
std::string HelpText();     // every flag, one line each
std::string VersionText();  // "dashfall <version>"
// The engine's 32-bit generator state for a 64-bit seed (seeds below 2^32 are kept).
uint32_t EngineSeed(uint64_t seed);

}  // namespace app
