/*
 * Picks a fighter's colour from one of two equally long sets.
 */
#include "presentation/palette.h"

namespace gameplay::palette {

glm::vec4 FighterColor(int index, bool colorBlindSafe) {
    // Negatives are caught first because % keeps the sign (-1 % 4 is -1); index 5 gives 1.
    const int i = index < 0 ? 0 : index % kFighterColorCount;
    return colorBlindSafe ? kFighterColorsSafe[i] : kFighterColors[i];
}

}  // namespace gameplay::palette
