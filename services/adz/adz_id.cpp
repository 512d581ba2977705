/*
 * Reads advert ids from a packaged JSON document and shortens keys for the log. Load fetches the
 * document and FromJson copies its text fields. When the document is missing or is not an object,
 * the result is a set of empty ids and a warning, so the caller gets an AdzID either way.
 */
#include "services/adz/adz_id.h"

#include "engine/core/log.h"
#include "engine/storage/resources.h"

namespace vantro::adz {

const std::string& AdzID::appID() const {
    // A key of one or two characters counts as not filled in: "ab" falls back to app_key, "abc" is
    // used.
    return android_app_key.size() > 2 ? android_app_key : app_key;
}

AdzID AdzID::FromJson(const engine::Json& document, std::string_view what) {
    AdzID id;
    if (!document.is_object()) {
        engine::log::Warning("[adz] " + std::string(what) + " is not a JSON object; no ids");
        return id;
    }
    // Ties each JSON key to the member it fills; a new id needs a row here or it stays empty.
    const std::pair<const char*, std::string*> fields[] = {
        {"app_key", &id.app_key},
        {"ios_app_key", &id.ios_app_key},
        {"ios_banner", &id.ios_banner},
        {"ios_interstitial", &id.ios_interstitial},
        {"ios_reward", &id.ios_reward},
        {"android_app_key", &id.android_app_key},
        {"android_banner", &id.android_banner},
        {"android_interstitial", &id.android_interstitial},
        {"android_reward", &id.android_reward},
    };
    for (const auto& [key, out] : fields) {
        auto it = document.find(key);
        if (it != document.end() && it->is_string()) {
            *out = it->get<std::string>();
        } else if (it != document.end()) {
            engine::log::Warning("[adz] " + std::string(what) + ": \"" + key +
                                 "\" is not text; left empty");
        }
    }
    return id;
}

AdzID AdzID::Load(std::string_view path) {
    auto document = engine::resources::LoadJson(path);
    if (!document) {
        engine::log::Warning("[adz] no ids from '" + std::string(path) + "'; adverts cannot load");
        return {};
    }
    return FromJson(*document, path);
}

std::string MaskKey(std::string_view key) {
    // Four characters or fewer would be shown whole, so they are hidden: "abcd" gives "…", "abcde"
    // gives "…bcde".
    if (key.size() <= 4) return std::string(key.empty() ? "(none)" : "…");
    return "…" + std::string(key.substr(key.size() - 4));
}

}  // namespace vantro::adz
