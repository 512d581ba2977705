// Simulated install-attribution SDK. A client is had for an application key (32 upper-case
// letters and digits); it connects, listens to the mediation SDK's impression revenue and
// keeps a conversion value. Connections and revenue reports are counted for tests.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "services/platform/attribution_service.h"

namespace sdk {

class Platform;

// The simulated client; the counters are for tests.
class AttributionClient final : public AttributionService::Client {
  public:
    void Connect() override { ++connects_; }
    // A second call keeps one listener.
    void SubscribeImpressionRevenue(MediationService& mediation) override;
    void UpdateConversionValue(int value) override { conversionValue_ = value; }

    int connects() const { return connects_; }
    int conversionValue() const { return conversionValue_; }
    int revenueReports() const { return revenueReports_; }

  private:
    int connects_ = 0;
    int conversionValue_ = -1;
    int revenueReports_ = 0;
    engine::ListenerId revenueListener_ = 0;
};

// The simulator behind AttributionService; the inspection part is for tests.
class Attribution final : public AttributionService {
  public:
    explicit Attribution(Platform&) {}

    static bool IsValidAppKey(std::string_view key);
    AttributionClient* GetInstance(std::string_view appKey) override;
    void SetStoreType(StoreType type) override { storeType_ = type; }
    void SetOptOutParameters(std::vector<std::string> names) override {
        optOut_ = std::move(names);
    }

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
