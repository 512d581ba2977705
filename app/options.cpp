#include "app/options.h"

#include <charconv>

namespace app {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                o.error = std::string(name) + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--sandbox") {
            o.sandbox = true;
        } else if (a == "--frames") {
            auto v = value("--frames");
            if (!v) break;
            if (!ParseNumber(*v, o.frames) || o.frames < 0) o.error = "--frames takes a count";
        } else if (a == "--seed") {
            auto v = value("--seed");
            if (!v) break;
            if (!ParseNumber(*v, o.seed)) o.error = "--seed takes a number";
        } else if (a == "--data-dir") {
            auto v = value("--data-dir");
            if (!v) break;
            o.dataDir = *v;
        } else if (a == "--screenshot") {
            auto v = value("--screenshot");
            if (!v) break;
            o.screenshot = *v;
        } else if (a == "--simulate") {
            auto v = value("--simulate");
            if (!v) break;
            if (!ParseNumber(*v, o.simulate) || o.simulate < 0)
                o.error = "--simulate takes a count of battles";
        } else if (a == "--league") {
            auto v = value("--league");
            if (!v) break;
            if (!ParseNumber(*v, o.league)) o.error = "--league takes a number";
        } else if (a == "--report") {
            auto v = value("--report");
            if (!v) break;
            o.report = *v;
        } else {
            o.error = "unknown option " + a;
        }
        if (!o.error.empty()) break;
    }
    return o;
}

}  // namespace app
