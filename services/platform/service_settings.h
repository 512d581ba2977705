// Behaviour of the simulated platform services (ad mediation, header bidding, analytics,
// remote configuration, attribution, notifications), read from "services.json" in the app
// data folder. A missing file gives the defaults: a working offline game whose adverts
// always fill. A corrupt file, or a value of the wrong type or out of range, is logged as
// a warning and replaced by its default. Times are seconds of real (unscaled) time.
//
//   {
//     "seed": 1,
//     "ads": { "init_delay_seconds": 0.5, "fill_rate": 1.0, ... },
//     "prebid": { ... }, "analytics": { ... }, "remote_config": { ... },
//     "attribution": { "app_key": "..." }, "notifications": { ... }
//   }
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/json.h"

namespace sdk {

struct AdSettings {
    float initDelaySeconds = 0.5f;      // "init_delay_seconds": until the SDK reports initialised
    float loadDelaySeconds = 0.5f;      // "load_delay_seconds": from a load request to its answer
    float fillRate = 1.f;               // "fill_rate": chance in [0, 1] that a load fills
    float displayFailureRate = 0.f;     // "display_failure_rate": chance in [0, 1] a show fails
    float interstitialSeconds = 5.f;    // "interstitial_seconds": countdown before close shows
    float rewardedSeconds = 15.f;       // "rewarded_seconds": countdown before close shows
    float autoCloseSeconds = -1.f;      // "auto_close_seconds": after the countdown; < 0 never
    float bannerRefreshSeconds = 30.f;  // "banner_refresh_seconds": 0 keeps the first banner
    double bannerRevenueUsd = 0.0005;   // "banner_revenue_usd": paid per banner impression
    double interstitialRevenueUsd = 0.01;  // "interstitial_revenue_usd"
    double rewardedRevenueUsd = 0.02;      // "rewarded_revenue_usd"
    std::string networkName = "HouseAds";  // "network_name": the network that fills
};

struct PrebidSettings {
    float initDelaySeconds = 0.2f;      // "init_delay_seconds"; < 0: never initialises
    float responseDelaySeconds = 0.2f;  // "response_delay_seconds": from start to answer
    bool fail = false;                  // "fail": every pre-bid request fails
    double cpmUsd = 1.5;                // "cpm_usd": the price of a winning bid
};

struct AnalyticsSettings {
    bool available = true;           // "available": the dependency check's answer
    float checkDelaySeconds = 0.2f;  // "check_delay_seconds"
};

enum class FetchOutcome {
    Normal,      // "normal": the published file is read; a missing file is a failed fetch
    Fail,        // "fail": the fetch fails (no network, service error)
    Incomplete,  // "incomplete": the fetch continuation runs while the task still runs
};

struct RemoteConfigSettings {
    float fetchDelaySeconds = 0.3f;             // "fetch_delay_seconds"
    FetchOutcome fetch = FetchOutcome::Normal;  // "fetch": "normal", "fail" or "incomplete"
};

struct AttributionSettings {
    // "app_key": the attribution service's application key (32 upper-case letters and
    // digits). Empty: attribution stays off. Never logged.
    std::string appKey;
};

struct NotificationSettings {
    bool grantPermission = true;  // "grant_permission": the user's answer to the dialog
};

struct ServiceSettings {
    uint32_t seed = 1;  // "seed": the simulated services' own random draws (fill, failures)
    AdSettings ads;
    PrebidSettings prebid;
    AnalyticsSettings analytics;
    RemoteConfigSettings remoteConfig;
    AttributionSettings attribution;
    NotificationSettings notifications;
};

inline constexpr std::string_view kServiceSettingsFile = "services.json";

// Settings from a parsed document; bad values are logged and left at their defaults.
ServiceSettings ParseServiceSettings(const engine::Json& document);
// Settings from a file; missing gives the defaults, unreadable JSON a warning and defaults.
ServiceSettings LoadServiceSettings(const std::filesystem::path& file);

}  // namespace sdk
