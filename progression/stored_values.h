// Preference reads for the progression managers that keep a stored int inside the range
// the rules allow. A value outside it (a hand-edited or damaged store) is clamped with a
// warning naming the key, so one odd value never breaks a rule further on.
#pragma once
#include <string_view>

namespace gameplay::stored_values {

// `value` clamped to [lo, hi]; when that changes it, warns "<subject> <value> is outside
// lo..hi; using <clamped>". Shared by the preference reads and the data file readers.
int ClampWithWarning(int value, int lo, int hi, std::string_view subject);

// The int under `key` (`fallback` when absent), clamped to [minValue, maxValue].
int GetClampedInt(std::string_view key, int fallback, int minValue, int maxValue);

}  // namespace gameplay::stored_values
