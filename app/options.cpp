/*
 * Turns command-line words into an Options value and lays out the help from the same data. One
 * constant table drives both: ParseOptions looks a flag up in it and calls the row's apply
 * function, which writes one field and returns an error text, while HelpText formats the rows in
 * columns. An empty string means success all the way through. The first error ends the parse and
 * stays in Options::error, so a caller checks that field before using the others.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace app {
namespace {

// An integer in [lo, hi]; the error says which rule the text broke.
template <class T>
std::string ReadNumber(const char* flag, const std::string& text, T lo, T hi, T& out,
                       const char* what) {
    const std::string range = std::to_string(lo) + " to " + std::to_string(hi);
    T value{};
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars reads no sign for unsigned types; "-5" is still a number, just too small.
    const bool negative = !text.empty() && text[0] == '-';
    // With lo == 0 the minus sign is skipped and only the digits are parsed, for signed and
    // unsigned types alike: "-5" gives 5 and is refused below because a sign came with a nonzero
    // value, while "-0" passes as 0. With lo == 1 the sign stays in, so "-5" is read as -5 and
    // fails value < lo.
    auto [p, ec] = std::from_chars(begin + (negative && lo == 0 ? 1 : 0), end, value);
    // The whole text must be used up: "12x" stops at the x. An empty text or a lone "-" leaves p
    // equal to end, so the other tests refuse those.
    if (p != end || ec == std::errc::invalid_argument || text.empty() ||
        (negative && text.size() == 1))
        return std::string(flag) + " takes " + what + " (" + range + "), not '" + text + "'";
    // On overflow from_chars leaves value at 0, which could pass the range tests, so the error
    // code is tested as well; 99999999999 for an int ends here.
    if (ec == std::errc::result_out_of_range || (negative && lo == 0 && value != 0) || value < lo ||
        value > hi)
        return std::string(flag) + " " + text + " is out of range (" + range + ")";
    // Written only on success, so a refused text leaves the field at its earlier value.
    out = value;
    return {};
}

std::string Switch(bool& field) {
    field = true;
    return {};
}

constexpr uint64_t kMaxSeed = std::numeric_limits<uint64_t>::max();
constexpr int kMaxCount = std::numeric_limits<int>::max();

// The order of the rows is the order of the help. The lambdas capture nothing, which lets them
// convert to the plain function pointer in OptionRow.
const OptionRow kOptions[] = {
    {"--help", nullptr, "show this help and exit",
     [](Options& o, const std::string&) { return Switch(o.help); }},
    {"--version", nullptr, "print the version and exit",
     [](Options& o, const std::string&) { return Switch(o.version); }},
    {"--headless", nullptr, "run without a window, sound or vibration, in fixed 1/60 s frames",
     [](Options& o, const std::string&) { return Switch(o.headless); }},
    {"--frames", "N", "stop after N frames (default: run until the window is closed)",
     [](Options& o, const std::string& v) {
         return ReadNumber("--frames", v, 0, kMaxCount, o.frames, "a count");
     }},
    {"--seed", "S", "random seed, any 64-bit value: 0 to 18446744073709551615 (default 12345)",
     [](Options& o, const std::string& v) {
         return ReadNumber<uint64_t>("--seed", v, 0, kMaxSeed, o.seed, "a number");
     }},
    {"--data-dir", "D", "saves and log (default $XDG_DATA_HOME/dashfall, ~/.local/share/dashfall)",
     [](Options& o, const std::string& v) {
         o.dataDir = v;
         return std::string();
     }},
    {"--assets", "DIR", "the game's assets (default: beside the game, else ../share/dashfall)",
     [](Options& o, const std::string& v) {
         o.assetDir = v;
         return std::string();
     }},
    {"--screenshot", "FILE", "save frame N of --frames N as a PNG (fails if it cannot be written)",
     [](Options& o, const std::string& v) {
         o.screenshot = v;
         return std::string();
     }},
    {"--demo", nullptr, "open the engine demo scene instead of the game",
     [](Options& o, const std::string&) { return Switch(o.demo); }},
    {"--sandbox", nullptr, "open the fighter sandbox scene instead of the game",
     [](Options& o, const std::string&) { return Switch(o.sandbox); }},
    {"--simulate", "N", "play N bot-only battles headless and report them",
     [](Options& o, const std::string& v) {
         return ReadNumber("--simulate", v, 0, kMaxCount, o.simulate, "a count of battles");
     }},
    {"--league", "L", "league of the simulated battles, 1 (Wooden) to 10 (Immortal)",
     [](Options& o, const std::string& v) {
         return ReadNumber("--league", v, 1, 10, o.league, "a league");
     }},
    {"--report", "FILE", "write the simulated battles to FILE (CSV)",
     [](Options& o, const std::string& v) {
         o.report = v;
         return std::string();
     }},
    {"--stats", nullptr, "print the frame time median and 99th percentile at exit",
     [](Options& o, const std::string&) { return Switch(o.stats); }},
};

}  // namespace

std::span<const OptionRow> OptionTable() {
    // The span points at a static array, so it stays valid for the whole run.
    return kOptions;
}

Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size() && o.error.empty(); ++i) {
        const OptionRow* row = nullptr;
        // Names must match in full; there are no abbreviations and no "--name=value" form.
        for (const OptionRow& s : kOptions)
            if (args[i] == s.name) row = &s;
        if (!row) {
            o.error = "unknown option " + args[i];
        } else if (!row->value) {
            o.error = row->apply(o, {});
        } else if (i + 1 >= args.size()) {
            o.error = std::string(row->name) + " needs a value (" + row->value + ")";
        } else {
            // The next word is taken as the value whatever it looks like, so "--data-dir --help"
            // sets the folder to "--help". A repeated flag overwrites its earlier value.
            o.error = row->apply(o, args[++i]);
        }
    }
    // Checked after the loop because the flags may come in any order.
    if (o.error.empty() && !o.screenshot.empty()) {
        if (o.headless) o.error = "--screenshot needs a window; it cannot be used with --headless";
        // Also catches a missing --frames, since the default is -1. When both rules are broken,
        // this message replaces the one above.
        if (o.frames < 1) o.error = "--screenshot needs --frames N (1 or more): the frame to save";
    }
    return o;
}

std::string HelpText() {
    size_t width = 0;
    auto label = [](const OptionRow& s) {
        return std::string(s.name) + (s.value ? std::string(" ") + s.value : "");
    };
    for (const OptionRow& s : kOptions) width = std::max(width, label(s).size());
    std::string out =
        "usage: dashfall [options]\n"
        "Dashfall, a side-view stick-figure platform fighter. Players need no options;\n"
        "they are for tools and tests.\n\n";
    for (const OptionRow& s : kOptions) {
        const std::string l = label(s);
        // width is the longest label, so the subtraction cannot wrap below zero. "--screenshot
        // FILE" sets it to 17, and "--help" then gets 17 - 6 + 2 = 13 spaces.
        out += "  " + l + std::string(width - l.size() + 2, ' ') + s.help + "\n";
    }
    out +=
        "\nExit status: 0 done, 1 the run failed (no display, no assets, a screenshot not\n"
        "written), 2 bad options, 3 another game is running on the data folder.\n";
    return out;
}

std::string VersionText() {
    return std::string("dashfall ") + DASHFALL_VERSION;
}

uint32_t EngineSeed(uint64_t seed) {
    // Folds the high half into the low half so that both affect the result: 2^32 + 5 gives 5 ^ 1 =
    // 4. Different seeds can therefore share a state.
    return static_cast<uint32_t>(seed ^ (seed >> 32));
}

}  // namespace app
