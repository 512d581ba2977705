// The install-attribution service as the game sees it: a client had for an application
// key (32 upper-case letters and digits) that connects, listens to the mediation
// service's impression revenue and keeps a conversion value. The simulator is
// sdk::Attribution (attribution_sdk.h).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

class MediationService;

enum class StoreType { GooglePlay, AppStore };

class AttributionService {
  public:
    class Client {
      public:
        virtual void Connect() = 0;
        // Listens to every revenue report of `mediation`.
        virtual void SubscribeImpressionRevenue(MediationService& mediation) = 0;
        virtual void UpdateConversionValue(int value) = 0;

      protected:
        ~Client() = default;
    };

    // The live run's service (made on first use; needs a live engine).
    static AttributionService& Get();

    // The client for `appKey`; null (with a warning that does not show the key) when the
    // key is not a valid one. Lives as long as the service.
    virtual Client* GetInstance(std::string_view appKey) = 0;
    virtual void SetStoreType(StoreType type) = 0;
    virtual void SetOptOutParameters(std::vector<std::string> names) = 0;

  protected:
    ~AttributionService() = default;
};

}  // namespace sdk
