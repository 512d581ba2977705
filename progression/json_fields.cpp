/*
 * Reads one typed field at a time from a JSON object without failing on bad data. A missing key
 * gives the fallback silently, while a value of the wrong type gives it with a warning. Bool and
 * string share ReadTyped; ReadInt and ReadFloat have their own paths because numbers also need
 * range checks.
 */
#include "progression/json_fields.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/log.h"

namespace gameplay::json_fields {
namespace {

const engine::Json* Find(const engine::Json& obj, std::string_view key) {
    // Anything but an object counts as lacking the key, so the reader returns its fallback without
    // a warning.
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

void WarnType(std::string_view where, std::string_view key, std::string_view expected) {
    engine::log::Warning(std::string(where) + ": \"" + std::string(key) + "\" is not " +
                         std::string(expected) + "; using the default");
}

// The value at `key` when `is` says it has the type; else (with a warning when present)
// the fallback.
template <class T>
T ReadTyped(const engine::Json& obj, std::string_view key, T fallback, std::string_view where,
            bool (engine::Json::*is)() const noexcept, std::string_view expected) {
    const engine::Json* v = Find(obj, key);
    if (!v) return fallback;
    if ((v->*is)()) return v->get<T>();
    WarnType(where, key, expected);
    return fallback;
}

}  // namespace

int ReadInt(const engine::Json& obj, std::string_view key, int fallback, std::string_view where) {
    const engine::Json* v = Find(obj, key);
    if (!v) return fallback;
    if (v->is_number_integer()) {
        // Unsigned and 64-bit values from a hand-edited file must not wrap.
        if (v->is_number_unsigned()) {
            // Read as uint64_t because a value above the int64_t maximum would turn negative there
            // and clamp to the wrong end; 3000000000 gives 2147483647.
            const auto u = v->get<uint64_t>();
            return u > static_cast<uint64_t>(std::numeric_limits<int>::max())
                       ? std::numeric_limits<int>::max()
                       : static_cast<int>(u);
        }
        const auto i = v->get<int64_t>();
        if (i > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
        if (i < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
        return static_cast<int>(i);
    }
    if (v->is_number_float()) {
        const double d = v->get<double>();
        // NaN fails both range tests below and would reach the cast, which is undefined for it.
        if (std::isnan(d)) {
            WarnType(where, key, "a number");
            return fallback;
        }
        // Clamped before the cast, since converting an out-of-range double to int is undefined;
        // infinities end here too.
        if (d >= static_cast<double>(std::numeric_limits<int>::max()))
            return std::numeric_limits<int>::max();
        if (d <= static_cast<double>(std::numeric_limits<int>::min()))
            return std::numeric_limits<int>::min();
        // Drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
        return static_cast<int>(d);
    }
    WarnType(where, key, "a number");
    return fallback;
}

float ReadFloat(const engine::Json& obj, std::string_view key, float fallback,
                std::string_view where) {
    const engine::Json* v = Find(obj, key);
    if (!v) return fallback;
    if (v->is_number()) {
        const double d = v->get<double>();
        // Tested as a double before narrowing. Unlike in ReadInt, an oversized value is not
        // clamped: 1e39 exceeds the float maximum of about 3.4e38, so it gives the fallback and a
        // warning.
        if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max())
            return static_cast<float>(d);
    }
    WarnType(where, key, "a finite number");
    return fallback;
}

bool ReadBool(const engine::Json& obj, std::string_view key, bool fallback,
              std::string_view where) {
    return ReadTyped<bool>(obj, key, fallback, where, &engine::Json::is_boolean, "true or false");
}

std::string ReadString(const engine::Json& obj, std::string_view key, std::string_view fallback,
                       std::string_view where) {
    return ReadTyped<std::string>(obj, key, std::string(fallback), where, &engine::Json::is_string,
                                  "a string");
}

}  // namespace gameplay::json_fields
