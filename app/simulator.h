// `dashfall --simulate N --league L --seed S [--report FILE]`: plays N whole battles
// headless with a bot in the human's seat; prints one line per battle and a per-league
// summary, and writes the same as CSV when asked.
#pragma once

#include "app/options.h"

namespace app {

// Returns the process exit code: 0, or 3 when a battle got stuck or lost its numbers.
int RunSimulation(const Options& options);

}  // namespace app
