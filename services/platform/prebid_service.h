// The header-bidding service as the game sees it: asks a bidder for a price before a
// mediation load. A request is made for a slot and size, started with its two
// continuations and disposed of by its owner; a disposed request never calls back.
// Answers come on the main thread. The simulator is sdk::Prebid (prebid_sdk.h).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace sdk {

struct PrebidResponse {
    std::string slotId;
    int width = 0;
    int height = 0;
    bool video = false;
    double cpmUsd = 0;
};

struct PrebidError {
    int code = 0;
    std::string message;
};

// Keys under which the mediation SDK's adapter for this bidder reads the answer.
inline constexpr std::string_view kPrebidResponseKey = "prebid_response";
inline constexpr std::string_view kPrebidErrorKey = "prebid_error";

using PrebidRequestId = uint64_t;  // 0 means none

class PrebidService {
  public:
    // The live run's service (made on first use; needs a live engine).
    static PrebidService& Get();
    // Null when the run has not used the services yet.
    static PrebidService* Find();

    // An empty application id is refused with a warning.
    virtual void Initialize(const std::string& appId) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetAdNetwork(std::string_view name) = 0;
    virtual void SetTestMode(bool on) = 0;
    virtual void SetLogging(bool on) = 0;

    virtual PrebidRequestId MakeBannerRequest(const std::string& slotId, int width, int height) = 0;
    virtual PrebidRequestId MakeVideoRequest(const std::string& slotId, int width, int height) = 0;
    // Starts a request; exactly one continuation runs unless it is disposed of first.
    virtual void Start(PrebidRequestId id, std::function<void(const PrebidResponse&)> onSuccess,
                       std::function<void(const PrebidError&)> onFailure) = 0;
    virtual void Dispose(PrebidRequestId id) = 0;

  protected:
    ~PrebidService() = default;
};

}  // namespace sdk
