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
    bool sandbox = false;    // a sandbox scene for one fighter mechanic
    int simulate = 0;        // battles to simulate headless (0: play)
    int league = 1;          // league of the simulated battles
    std::string report;      // where the simulation's report goes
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
