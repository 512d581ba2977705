// Simulated header-bidding SDK: asks a bidder for a price before a mediation load. A
// request is made for a slot and size, started with its two continuations, and disposed
// of by its owner; a disposed request never calls back. Answers come after
// prebid.response_delay_seconds (unscaled), on the main thread.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"
#include "services/platform/prebid_service.h"

namespace sdk {

class Platform;

// The simulator behind PrebidService; the inspection part is for tests.
class Prebid final : public PrebidService {
  public:
    explicit Prebid(Platform& platform);

    // Start-up -------------------------------------------------------------------
    // Initialises after prebid.init_delay_seconds (never when negative). An empty
    // application id is refused with a warning.
    void Initialize(const std::string& appId) override;
    bool IsInitialized() const override { return initialized_; }
    void SetAdNetwork(std::string_view name) override { adNetwork_ = name; }
    void SetTestMode(bool on) override { testMode_ = on; }
    void SetLogging(bool on) override { logging_ = on; }

    // Requests -------------------------------------------------------------------
    PrebidRequestId MakeBannerRequest(const std::string& slotId, int width, int height) override;
    PrebidRequestId MakeVideoRequest(const std::string& slotId, int width, int height) override;
    void Start(PrebidRequestId id, std::function<void(const PrebidResponse&)> onSuccess,
               std::function<void(const PrebidError&)> onFailure) override;
    void Dispose(PrebidRequestId id) override;

    // Inspection -----------------------------------------------------------------
    const std::string& appId() const { return appId_; }
    const std::string& adNetwork() const { return adNetwork_; }
    bool testMode() const { return testMode_; }
    bool logging() const { return logging_; }
    size_t liveRequests() const { return requests_.size(); }

  private:
    struct Request {
        PrebidRequestId id;
        PrebidResponse spec;
        bool started = false;
    };
    PrebidRequestId Make(const std::string& slotId, int width, int height, bool video);
    Request* Find(PrebidRequestId id);
    engine::Routine InitRoutine();
    engine::Routine Answer(PrebidRequestId id, std::function<void(const PrebidResponse&)> onSuccess,
                           std::function<void(const PrebidError&)> onFailure);

    Platform& platform_;
    std::string appId_;
    std::string adNetwork_;
    bool testMode_ = false;
    bool logging_ = false;
    bool initializing_ = false;
    bool initialized_ = false;
    std::vector<Request> requests_;
    PrebidRequestId nextId_ = 0;
};

}  // namespace sdk
