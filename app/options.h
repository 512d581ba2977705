// Command-line options of the game executable (tools and tests only; players pass none).
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    int frames = -1;  // -1: run until the window closes
    unsigned seed = 12345;
    std::string dataDir;
    std::string screenshot;  // taken after `frames` frames
    bool demo = false;       // the engine demo scene instead of the game
    int simulate = -1;       // >= 0: play that many bot-only battles headless and report
    int league = 1;          // the simulated battles' league
    std::string report;      // CSV file of the simulated battles
    bool sandbox = false;    // the fighter sandbox instead of the game
    std::string error;       // set when the arguments could not be read
};

Options ParseOptions(const std::vector<std::string>& args);

}  // namespace app
