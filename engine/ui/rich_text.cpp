/*
 * Splits tagged text into runs that each carry one colour, size and weight, or a sprite index.
 * Parse scans from left to right and hands plain stretches to Append and tags to Apply, which
 * changes the style stacks or opens a sprite run. Append extends the last run while the style
 * matches and otherwise takes a new one from NewRun. Run storage is reused between calls, so the
 * span that Parse returns holds only until the next Parse on the same parser; ParseRichText copies
 * the runs for callers that need to keep them.
 */
#include "engine/ui/rich_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace engine {
namespace {

struct NamedColour {
    std::string_view name;
    glm::vec4 rgba;
};

// Scales a byte value of 0 to 255 into the 0 to 1 range of a colour channel.
constexpr float k255 = 1.f / 255.f;

// Text-mesh names first (they win over the legacy HTML-like set where both exist).
constexpr std::array<NamedColour, 22> kColours{{
    {"black", {0.f, 0.f, 0.f, 1.f}},
    {"blue", {0.f, 0.f, 1.f, 1.f}},
    {"green", {0.f, 1.f, 0.f, 1.f}},
    {"orange", {1.f, 128 * k255, 0.f, 1.f}},
    {"purple", {160 * k255, 32 * k255, 240 * k255, 1.f}},
    {"red", {1.f, 0.f, 0.f, 1.f}},
    {"white", {1.f, 1.f, 1.f, 1.f}},
    {"yellow", {1.f, 0.92156863f, 0.015686275f, 1.f}},
    {"aqua", {0.f, 1.f, 1.f, 1.f}},
    {"cyan", {0.f, 1.f, 1.f, 1.f}},
    {"brown", {165 * k255, 42 * k255, 42 * k255, 1.f}},
    {"darkblue", {0.f, 0.f, 160 * k255, 1.f}},
    {"fuchsia", {1.f, 0.f, 1.f, 1.f}},
    {"magenta", {1.f, 0.f, 1.f, 1.f}},
    {"grey", {128 * k255, 128 * k255, 128 * k255, 1.f}},
    {"gray", {128 * k255, 128 * k255, 128 * k255, 1.f}},
    {"lightblue", {173 * k255, 216 * k255, 230 * k255, 1.f}},
    {"lime", {0.f, 1.f, 0.f, 1.f}},
    {"maroon", {128 * k255, 0.f, 0.f, 1.f}},
    {"navy", {0.f, 0.f, 128 * k255, 1.f}},
    {"olive", {128 * k255, 128 * k255, 0.f, 1.f}},
    {"silver", {192 * k255, 192 * k255, 192 * k255, 1.f}},
}};

// Case-insensitive equality with a lower-case name.
bool IsName(std::string_view s, std::string_view lowerName) {
    // Only the first argument is lowered, so a capital letter in lowerName could never match. The
    // cast to unsigned char is needed because std::tolower is undefined for negative values.
    if (s.size() != lowerName.size()) return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != lowerName[i]) return false;
    return true;
}

bool EndsWithName(std::string_view s, std::string_view lowerSuffix) {
    // The length test comes first because the subtraction is unsigned and would wrap for a short
    // string.
    return s.size() >= lowerSuffix.size() &&
           IsName(s.substr(s.size() - lowerSuffix.size()), lowerSuffix);
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::string_view Unquote(std::string_view v) {
    // Blanks outside the quotes go, blanks inside stay. A single or mismatched quote is kept as
    // part of the value.
    v = Trim(v);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<glm::vec4> ParseHexColour(std::string_view v) {
    if (v.empty() || v.front() != '#') return std::nullopt;
    v.remove_prefix(1);
    const size_t n = v.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    std::array<int, 8> d{};
    for (size_t i = 0; i < n; ++i)
        if ((d[i] = HexDigit(v[i])) < 0) return std::nullopt;
    // Starts opaque white, so the forms with 3 or 6 digits leave alpha at 1.
    glm::vec4 c(1.f);
    if (n <= 4) {
        // One digit stands for itself doubled, and d * 17 equals d * 16 + d. For #f80 the channels
        // are 255, 136 and 0 before scaling.
        for (size_t i = 0; i < n; ++i)
            c[static_cast<int>(i)] = static_cast<float>(d[i] * 17) * k255;
    } else {
        for (size_t i = 0; i < n / 2; ++i)
            c[static_cast<int>(i)] = static_cast<float>(d[2 * i] * 16 + d[2 * i + 1]) * k255;
    }
    return c;
}

std::optional<float> ParseNumber(std::string_view v) {
    if (v.empty()) return std::nullopt;
    float out = 0.f;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // The whole text must be consumed, so 12 is accepted and 12pt is not.
    if (ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
    return out;
}

// Reads 20 or 20px as Absolute, +4 and -4 as Offset, 150% as Percent and 1.5em as Em. A sign
// combined with a percent or em suffix is refused. The length tests keep a bare suffix from being
// cut down to an empty number.
std::optional<TextSize> ParseSize(std::string_view v) {
    v = Unquote(v);
    TextSize s;
    s.unit = TextSize::Unit::Absolute;
    if (!v.empty() && (v.front() == '+' || v.front() == '-')) {
        s.unit = TextSize::Unit::Offset;
        if (v.front() == '+') v.remove_prefix(1);  // from_chars takes a '-' but not a '+'
    }
    if (v.size() > 1 && v.back() == '%') {
        if (s.unit == TextSize::Unit::Offset) return std::nullopt;
        s.unit = TextSize::Unit::Percent;
        v.remove_suffix(1);
    } else if (v.size() > 2 && EndsWithName(v, "em")) {
        if (s.unit == TextSize::Unit::Offset) return std::nullopt;
        s.unit = TextSize::Unit::Em;
        v.remove_suffix(2);
    } else if (v.size() > 2 && EndsWithName(v, "px")) {
        v.remove_suffix(2);
    }
    const auto n = ParseNumber(v);
    if (!n || (s.unit != TextSize::Unit::Offset && *n < 0.f)) return std::nullopt;
    s.value = *n;
    return s;
}

std::optional<int> ParseIndex(std::string_view v) {
    v = Unquote(v);
    if (v.empty()) return std::nullopt;
    int out = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // Negative values are refused because -1 marks a run as text; a number too large for int is
    // reported through ec.
    if (ec != std::errc() || end != v.data() + v.size() || out < 0) return std::nullopt;
    return out;
}

}  // namespace

// With base 20, Percent 150 and Em 1.5 both give 30 and Offset -4 gives 16. Offset -30 would give
// -10 and is raised to 0.
float TextSize::Resolve(float base) const {
    float s = base;
    switch (unit) {
        case Unit::Inherit:
            s = base;
            break;
        case Unit::Absolute:
            s = value;
            break;
        case Unit::Percent:
            s = base * value / 100.f;
            break;
        case Unit::Em:
            s = base * value;
            break;
        case Unit::Offset:
            s = base + value;
            break;
    }
    return std::max(0.f, s);
}

std::optional<glm::vec4> NamedTextColour(std::string_view name) {
    for (const auto& c : kColours)
        if (c.name == name) return c.rgba;
    return std::nullopt;
}

std::span<const TextRun> RichTextParser::Parse(std::string_view text,
                                               std::vector<std::string>* problems) {
    problems_ = problems;
    // Only the count is reset; the old runs stay in place so that their strings can be reused.
    used_ = 0;
    colours_.clear();
    sizes_.clear();
    bold_ = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            const size_t next = text.find('<', i);
            const size_t end = next == std::string_view::npos ? text.size() : next;
            Append(text.substr(i, end - i));
            i = end;
            continue;
        }
        // A tag ends at the first '>', unless another '<' comes first.
        const size_t close = text.find_first_of("<>", i + 1);
        // The opening bracket is plain text here. Advancing by one character lets the next bracket
        // be tried as the start of a tag.
        if (close == std::string_view::npos || text[close] == '<') {
            Append(text.substr(i, 1));
            ++i;
            continue;
        }
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        // A refused tag stays visible in the output as well as being reported, brackets included.
        if (!Apply(tag)) {
            if (problems_) problems_->emplace_back(text.substr(i, close - i + 1));
            Append(text.substr(i, close - i + 1));
        }
        i = close + 1;
    }
    problems_ = nullptr;
    return {runs_.data(), used_};
}

// Returns false only before any state has changed, so Parse can show the tag as text without
// undoing anything.
bool RichTextParser::Apply(std::string_view tag) {
    if (tag.empty() || tag.front() == ' ') return false;
    const size_t eq = tag.find('=');
    const std::string_view name = Trim(tag.substr(0, eq));
    const std::string_view value =
        eq == std::string_view::npos ? std::string_view{} : tag.substr(eq + 1);
    const bool hasValue = eq != std::string_view::npos;
    // Bold is a depth count, so text stays bold until each nested opening has been closed. Surplus
    // closing tags are accepted and ignored, as they are for colour and size.
    if (IsName(name, "b") && !hasValue) return ++bold_, true;
    if (IsName(name, "/b") && !hasValue) {
        if (bold_ > 0) --bold_;
        return true;
    }
    if (IsName(name, "/color") && !hasValue) {
        if (!colours_.empty()) colours_.pop_back();
        return true;
    }
    if (IsName(name, "/size") && !hasValue) {
        if (!sizes_.empty()) sizes_.pop_back();
        return true;
    }
    if (IsName(name, "color") && hasValue) {
        const std::string_view v = Unquote(value);
        auto c = ParseHexColour(v);
        if (!c)
            for (const auto& named : kColours)
                if (IsName(v, named.name)) {
                    c = named.rgba;
                    break;
                }
        if (!c) return false;
        colours_.push_back(*c);
        return true;
    }
    if (IsName(name, "size") && hasValue) {
        const auto s = ParseSize(value);
        if (!s) return false;
        // The innermost size replaces the outer one and is not combined with it: 50% inside 200%
        // leaves the run with 50%.
        sizes_.push_back(*s);
        return true;
    }
    if ((IsName(name, "sprite") || IsName(name, "sprite index")) && hasValue) {
        const auto index = ParseIndex(value);
        if (!index) return false;
        // The sprite takes a run of its own at once, with empty text and the current style.
        NewRun().spriteIndex = *index;
        return true;
    }
    return false;
}

TextRun& RichTextParser::NewRun() {
    if (used_ == runs_.size()) runs_.emplace_back();
    TextRun& r = runs_[used_++];
    // The slot may still hold a run from an earlier Parse, so text, style and sprite index are all
    // set again.
    r.text.clear();  // keeps its capacity for this text
    r.colour = colours_.empty() ? std::nullopt : std::optional<glm::vec4>(colours_.back());
    r.size = sizes_.empty() ? TextSize{} : sizes_.back();
    r.bold = bold_ > 0;
    r.spriteIndex = -1;
    return r;
}

void RichTextParser::Append(std::string_view s) {
    if (s.empty()) return;
    if (used_ > 0) {
        TextRun& last = runs_[used_ - 1];
        const glm::vec4* colour = colours_.empty() ? nullptr : &colours_.back();
        const bool sameColour = colour ? last.colour && *last.colour == *colour : !last.colour;
        const TextSize size = sizes_.empty() ? TextSize{} : sizes_.back();
        // Compares styles and not tags, so a bold pair with nothing between its tags does not
        // split the text around it. Text after a sprite needs a new run even in the same style.
        if (last.spriteIndex < 0 && sameColour && last.size == size && last.bold == (bold_ > 0)) {
            last.text.append(s);
            return;
        }
    }
    NewRun().text.assign(s);
}

std::vector<TextRun> ParseRichText(std::string_view text, std::vector<std::string>* problems) {
    RichTextParser parser;
    const std::span<const TextRun> runs = parser.Parse(text, problems);
    // The copy is made before the local parser, which owns the runs, is destroyed.
    return {runs.begin(), runs.end()};
}

}  // namespace engine
