/*
 * Hands out one attribution client, tied to the first valid application key it is asked for, and
 * lets that client count the mediation service's revenue reports.
 */
#include "services/platform/attribution_sdk.h"

#include "engine/core/log.h"
#include "services/platform/mediation_sdk.h"

namespace sdk {

void AttributionClient::SubscribeImpressionRevenue(MediationService& mediation) {
    // A non-zero id means already subscribed, so a later call is ignored even for a different
    // mediation service.
    if (revenueListener_) return;
    revenueListener_ =
        mediation.impressionRevenue.Subscribe([this](const AdInfo&) { ++revenueReports_; });
}

bool Attribution::IsValidAppKey(std::string_view key) {
    if (key.size() != 32) return false;
    for (char c : key)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

AttributionClient* Attribution::GetInstance(std::string_view appKey) {
    if (!IsValidAppKey(appKey)) {
        engine::log::Warning("[attribution sdk] the application key is " +
                             std::string(appKey.empty() ? "empty"
                                                        : "not 32 upper-case letters "
                                                          "and digits") +
                             "; no client");
        return nullptr;
    }
    // Asking again with the same key returns the same client; another valid key gets null.
    if (hasClient_ && key_ != appKey) {
        engine::log::Warning("[attribution sdk] a client for another key exists; no client");
        return nullptr;
    }
    key_ = appKey;
    hasClient_ = true;
    return &client_;
}

}  // namespace sdk
