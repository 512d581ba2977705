// Typed reads of one key of a JSON object for the progression files. A missing key gives
// the fallback quietly (older files lack newer keys); a value of the wrong type gives the
// fallback with a warning naming `where` and the key.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/json.h"

namespace gameplay::json_fields {

// Any JSON number, truncated toward zero and kept inside the int range.
int ReadInt(const engine::Json& obj, std::string_view key, int fallback, std::string_view where);
float ReadFloat(const engine::Json& obj, std::string_view key, float fallback,
                std::string_view where);
bool ReadBool(const engine::Json& obj, std::string_view key, bool fallback, std::string_view where);
std::string ReadString(const engine::Json& obj, std::string_view key, std::string_view fallback,
                       std::string_view where);

}  // namespace gameplay::json_fields
