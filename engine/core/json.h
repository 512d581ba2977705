// JSON with ordered keys (files keep the order they were written in).
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace engine {

using Json = nlohmann::ordered_json;

// Parses `text`; on a syntax error logs a warning naming `what` and returns none.
std::optional<Json> ParseJson(std::string_view text, std::string_view what);

}  // namespace engine
