// IOS_Utils: the tracking-consent answers of an iOS build. This build answers with fixed
// values: no consent is required and tracking counts as authorised.
#pragma once

namespace vantro::ios {

class IOS_Utils {
  public:
    enum class ATTStatus { NOT_DETERMINED = 0, RESTRICTED = 1, DENIED = 2, AUTHORIZED = 3 };

    static constexpr bool IsConsentReq() { return false; }
    static constexpr ATTStatus GetATTStatus() { return ATTStatus::AUTHORIZED; }
    static constexpr void ATTRequest() {}  // nothing to ask in this build
};

}  // namespace vantro::ios
