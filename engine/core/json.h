// JSON with ordered keys (files keep the order they were written in).
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace engine {

using Json = nlohmann::ordered_json;

// Deepest nesting of arrays and objects a parsed document may have. Copying, comparing and
// writing a document recurse once per level, so a deeper one could exhaust the stack; no
// file of the game comes near it.
inline constexpr int kMaxJsonDepth = 64;

// Parses `text`; on a syntax error, or nesting deeper than kMaxJsonDepth, logs a warning
// naming `what` and returns none.
std::optional<Json> ParseJson(std::string_view text, std::string_view what);

}  // namespace engine
