/*
 * Turns the services.json document into a ServiceSettings that starts out filled with defaults.
 * LoadServiceSettings handles the file and ParseServiceSettings the document, with one
 * SectionReader for each section that overwrites a field when its key holds an acceptable value.
 * Missing input keeps the defaults, and wrong input does so with a warning. Within a section,
 * WarnUnknown has to come after the reads, because a read is what marks its key as known.
 */
#include "services/platform/service_settings.h"

#include <limits>
#include <set>

#include "engine/core/log.h"
#include "engine/storage/files.h"

namespace sdk {
namespace {

// The largest double serves as an upper bound, so the range test in Number needs no special case;
// Text prints it as "max".
constexpr double kNoLimit = std::numeric_limits<double>::max();

void Warn(const std::string& where, const std::string& what) {
    engine::log::Warning("[services] " + std::string(kServiceSettingsFile) + ": " + where + " " +
                         what);
}

// Reads the keys of one section; a wrong value keeps the default and says so.
class SectionReader {
  public:
    // An empty name stands for the document itself. A missing section is silent and a section of
    // the wrong type is logged; both leave section_ null, so later reads keep their defaults.
    // section_ points into `document`, which must therefore outlive the reader.
    SectionReader(const engine::Json& document, std::string name) : name_(std::move(name)) {
        if (name_.empty()) {
            section_ = &document;
            return;
        }
        auto it = document.find(name_);
        if (it == document.end()) return;
        if (!it->is_object()) {
            Warn("\"" + name_ + "\"", "must be an object; using its defaults");
            return;
        }
        section_ = &*it;
    }

    template <class T>
    void Number(const char* key, T& out, double lo, double hi) {
        // `out` already holds the default, so returning early is what keeps it.
        const engine::Json* v = Find(key);
        if (!v) return;
        // The type is tested before the value is read as a double. Both bounds are allowed, and a
        // value outside them is rejected, not clamped: a fill_rate of 1.5 leaves the default of 1.
        if (!v->is_number() || v->get<double>() < lo || v->get<double>() > hi) {
            Warn(Where(key), "must be a number in [" + Text(lo) + ", " + Text(hi) + "]; using " +
                                 Text(static_cast<double>(out)));
            return;
        }
        // The range test has passed by now, so bounds that fit T also keep this cast in range. For
        // an integer T the fraction is dropped: a seed of 2.7 becomes 2.
        out = static_cast<T>(v->get<double>());
    }
    // Durations end at 3600, one hour. A caller passes a negative `lo` where a negative time has a
    // meaning of its own.
    void Seconds(const char* key, float& out, double lo = 0.0) { Number(key, out, lo, 3600.0); }
    void Bool(const char* key, bool& out) {
        const engine::Json* v = Find(key);
        if (!v) return;
        if (!v->is_boolean()) {
            Warn(Where(key),
                 std::string("must be true or false; using ") + (out ? "true" : "false"));
            return;
        }
        out = v->get<bool>();
    }
    void String(const char* key, std::string& out) {
        const engine::Json* v = Find(key);
        if (!v) return;
        if (!v->is_string()) {
            Warn(Where(key), "must be a string; using the default");
            return;
        }
        out = v->get<std::string>();
    }
    void Outcome(const char* key, FetchOutcome& out) {
        const engine::Json* v = Find(key);
        if (!v) return;
        // A value that is not a string ends in the same warning as an unknown word.
        const std::string text = v->is_string() ? v->get<std::string>() : std::string();
        if (text == "normal")
            out = FetchOutcome::Normal;
        else if (text == "fail")
            out = FetchOutcome::Fail;
        else if (text == "incomplete")
            out = FetchOutcome::Incomplete;
        else
            Warn(Where(key), "must be \"normal\", \"fail\" or \"incomplete\"; using the default");
    }
    // Names keys that no reader asked for (usually a typo) and nested sections to skip.
    void WarnUnknown(std::initializer_list<const char*> sections = {}) const {
        // Without a section there are no keys to check.
        if (!section_) return;
        for (auto it = section_->begin(); it != section_->end(); ++it) {
            if (known_.count(it.key())) continue;
            bool isSection = false;
            // The names in `sections` are objects with readers of their own, so the top level does
            // not report "ads" as an unknown setting.
            for (const char* s : sections) isSection = isSection || it.key() == s;
            if (!isSection) Warn(Where(it.key().c_str()), "is not a known setting; ignored");
        }
    }

  private:
    const engine::Json* Find(const char* key) {
        // The key is recorded even if it is absent or its value turns out wrong, so a bad value
        // gets its own warning and is not also reported as unknown.
        known_.insert(key);
        if (!section_) return nullptr;
        auto it = section_->find(key);
        return it == section_->end() ? nullptr : &*it;
    }
    std::string Where(const char* key) const {
        // Gives "ads.fill_rate" for a key in a section and plain "seed" at the top level, both in
        // quotes.
        return "\"" + (name_.empty() ? std::string() : name_ + ".") + key + "\"";
    }
    static std::string Text(double v) {
        if (v == kNoLimit) return "max";
        char buf[32];
        // %g keeps six significant digits, so the upper bound of the seed appears in a warning as
        // 4.29497e+09.
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }

    std::string name_;
    // Null when the section is missing or is not an object; Find then reports each key as absent.
    const engine::Json* section_ = nullptr;
    std::set<std::string> known_;
};

}  // namespace

ServiceSettings ParseServiceSettings(const engine::Json& document) {
    ServiceSettings s;
    // The readers look keys up by name and therefore need an object.
    if (!document.is_object()) {
        Warn("the document", "must be a JSON object; using the defaults");
        return s;
    }
    SectionReader top(document, "");
    // The bounds are the full range of the 32-bit seed.
    top.Number("seed", s.seed, 0.0, 4294967295.0);
    top.WarnUnknown(
        {"ads", "prebid", "analytics", "remote_config", "attribution", "notifications"});

    SectionReader ads(document, "ads");
    ads.Seconds("init_delay_seconds", s.ads.initDelaySeconds);
    ads.Seconds("load_delay_seconds", s.ads.loadDelaySeconds);
    ads.Number("fill_rate", s.ads.fillRate, 0.0, 1.0);
    ads.Number("display_failure_rate", s.ads.displayFailureRate, 0.0, 1.0);
    ads.Seconds("interstitial_seconds", s.ads.interstitialSeconds);
    ads.Seconds("rewarded_seconds", s.ads.rewardedSeconds);
    // The lower bound of -1 lets the file state the "never" setting, which the default also uses.
    ads.Seconds("auto_close_seconds", s.ads.autoCloseSeconds, -1.0);
    ads.Seconds("banner_refresh_seconds", s.ads.bannerRefreshSeconds);
    ads.Number("banner_revenue_usd", s.ads.bannerRevenueUsd, 0.0, kNoLimit);
    ads.Number("interstitial_revenue_usd", s.ads.interstitialRevenueUsd, 0.0, kNoLimit);
    ads.Number("rewarded_revenue_usd", s.ads.rewardedRevenueUsd, 0.0, kNoLimit);
    ads.String("network_name", s.ads.networkName);
    ads.WarnUnknown();

    SectionReader prebid(document, "prebid");
    // A negative delay is accepted here too; it means that initialisation never happens.
    prebid.Seconds("init_delay_seconds", s.prebid.initDelaySeconds, -1.0);
    prebid.Seconds("response_delay_seconds", s.prebid.responseDelaySeconds);
    prebid.Bool("fail", s.prebid.fail);
    prebid.Number("cpm_usd", s.prebid.cpmUsd, 0.0, kNoLimit);
    prebid.WarnUnknown();

    SectionReader analytics(document, "analytics");
    analytics.Bool("available", s.analytics.available);
    analytics.Seconds("check_delay_seconds", s.analytics.checkDelaySeconds);
    analytics.WarnUnknown();

    SectionReader remote(document, "remote_config");
    remote.Seconds("fetch_delay_seconds", s.remoteConfig.fetchDelaySeconds);
    remote.Outcome("fetch", s.remoteConfig.fetch);
    remote.WarnUnknown();

    SectionReader attribution(document, "attribution");
    attribution.String("app_key", s.attribution.appKey);
    attribution.WarnUnknown();

    SectionReader notifications(document, "notifications");
    notifications.Bool("grant_permission", s.notifications.grantPermission);
    notifications.WarnUnknown();
    return s;
}

ServiceSettings LoadServiceSettings(const std::filesystem::path& file) {
    std::error_code ec;
    // With an error code, exists does not throw and returns false on failure, so a path that
    // cannot be examined counts as a missing file. That is logged as information, since running
    // without the file is a normal setup.
    if (!std::filesystem::exists(file, ec)) {
        engine::log::Info("[services] no " + file.filename().string() + "; using the defaults");
        return {};
    }
    auto text = engine::files::ReadText(file);
    if (!text) {
        Warn("the file", "cannot be read; using the defaults");
        return {};
    }
    auto document = engine::ParseJson(*text, file.filename().string());
    if (!document) {
        Warn("the file", "is not valid JSON; using the defaults");
        return {};
    }
    return ParseServiceSettings(*document);
}

}  // namespace sdk
