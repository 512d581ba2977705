// Simulated install-attribution SDK. A client is had for an application key (32 upper-case
// letters and digits); it connects, listens to the mediation SDK's impression revenue and
// keeps a conversion value. Connections and revenue reports are counted for tests.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"

namespace sdk {

class Mediation;
class Platform;
struct AdInfo;

enum class StoreType { GooglePlay, AppStore };

class AttributionClient {
  public:
    void Connect() { ++connects_; }
    // Listens to every revenue report of `mediation`; a second call keeps one listener.
    void SubscribeImpressionRevenue(Mediation& mediation);
    void UpdateConversionValue(int value) { conversionValue_ = value; }

    int connects() const { return connects_; }
    int conversionValue() const { return conversionValue_; }
    int revenueReports() const { return revenueReports_; }
    double revenueUsd() const { return revenueUsd_; }

  private:
    int connects_ = 0;
    int conversionValue_ = -1;
    int revenueReports_ = 0;
    double revenueUsd_ = 0;
    engine::ListenerId revenueListener_ = 0;
};

class Attribution {
  public:
    explicit Attribution(Platform&) {}

    static bool IsValidAppKey(std::string_view key);
    // The client for `appKey`; null (with a warning that does not show the key) when the
    // key is not a valid one. Lives as long as the SDK.
    AttributionClient* GetInstance(std::string_view appKey);
    void SetStoreType(StoreType type) { storeType_ = type; }
    void SetOptOutParameters(std::vector<std::string> names) { optOut_ = std::move(names); }

    StoreType storeType() const { return storeType_; }
    const std::vector<std::string>& optOutParameters() const { return optOut_; }
    // The client made so far, if any.
    AttributionClient* client() { return hasClient_ ? &client_ : nullptr; }

  private:
    AttributionClient client_;
    std::string key_;
    bool hasClient_ = false;
    StoreType storeType_ = StoreType::AppStore;
    std::vector<std::string> optOut_;
};

}  // namespace sdk
