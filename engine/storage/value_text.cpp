#include "engine/storage/value_text.h"

#include <charconv>
#include <cmath>

namespace engine::value_text {

std::optional<int> ParseInt(std::string_view text) {
    int out = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    if (ec != std::errc() || p != end || text.empty()) return std::nullopt;
    return out;
}

std::optional<float> ParseFloat(std::string_view text) {
    // from_chars also takes "inf", "nan" and hex digits after "0x"-less input; only plain
    // decimal text is a stored float.
    for (char c : text) {
        const bool ok =
            (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
        if (!ok) return std::nullopt;
    }
    float out = 0.f;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out, std::chars_format::general);
    if (ec != std::errc() || p != end || text.empty() || !std::isfinite(out)) return std::nullopt;
    return out;
}

}  // namespace engine::value_text
