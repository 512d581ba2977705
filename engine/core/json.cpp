#include "engine/core/json.h"

#include "engine/core/log.h"

namespace engine {

std::optional<Json> ParseJson(std::string_view text, std::string_view what) {
    Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        log::Warning("[json] " + std::string(what) + " is not valid JSON");
        return std::nullopt;
    }
    return j;
}

}  // namespace engine
