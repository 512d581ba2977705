#include "engine/core/json.h"

#include "engine/core/log.h"

namespace engine {

std::optional<Json> ParseJson(std::string_view text, std::string_view what) {
    // The parser itself keeps its own stack; only the finished document recurses. Values
    // below the limit are dropped as they start, so a deep file costs no memory either.
    bool tooDeep = false;
    auto limitDepth = [&tooDeep](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start ||
             event == Json::parse_event_t::array_start) &&
            depth >= kMaxJsonDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    };
    Json j = Json::parse(text, limitDepth, /*allow_exceptions=*/false);
    if (tooDeep) {
        log::Warning("[json] " + std::string(what) + " nests deeper than " +
                     std::to_string(kMaxJsonDepth) + " levels; treated as unreadable");
        return std::nullopt;
    }
    if (j.is_discarded()) {
        log::Warning("[json] " + std::string(what) + " is not valid JSON");
        return std::nullopt;
    }
    return j;
}

}  // namespace engine
