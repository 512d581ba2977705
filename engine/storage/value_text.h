// Strict reading of stored numbers: the whole text must be the number, with nothing
// around it. "5abc", " 5", "1e3" (for an int), "" and out-of-range values are refused
// rather than read as part of a number or as zero.
#pragma once
#include <optional>
#include <string_view>

namespace engine::value_text {

// Decimal digits with an optional leading '-', inside the int range.
std::optional<int> ParseInt(std::string_view text);
// A finite decimal number (digits, point, exponent; optional leading '-') inside the
// float range.
std::optional<float> ParseFloat(std::string_view text);

}  // namespace engine::value_text
