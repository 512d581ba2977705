// The advert ids of one SDK account: application keys and ad unit ids for each platform,
// read from a packaged JSON resource whose keys are the field names. This build selects
// the Android fields.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/json.h"

namespace vantro::adz {

struct AdzID {
    std::string app_key;
    std::string ios_app_key;
    std::string ios_banner;
    std::string ios_interstitial;
    std::string ios_reward;
    std::string android_app_key;
    std::string android_banner;
    std::string android_interstitial;
    std::string android_reward;

    // android_app_key when longer than 2 characters, else app_key.
    const std::string& appID() const;
    const std::string& banner() const { return android_banner; }
    const std::string& interstitial() const { return android_interstitial; }
    const std::string& rewarded() const { return android_reward; }

    // Fields from a JSON object; a missing field stays empty, one that is not text too
    // (with a warning).
    static AdzID FromJson(const engine::Json& document, std::string_view what);
    // Ids from the packaged resource at `path`; empty ids (and a warning) when missing.
    static AdzID Load(std::string_view path);
};

// "…" and the last four characters: enough to tell keys apart in a log, not to use them.
std::string MaskKey(std::string_view key);

}  // namespace vantro::adz
