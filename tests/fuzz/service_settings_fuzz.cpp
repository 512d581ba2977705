// services.json: every value that comes out is inside its documented range.
#include <cstddef>
#include <cstdint>

#include "engine/core/json.h"
#include "services/platform/service_settings.h"
#include "tests/fuzz/fuzz_support.h"

// libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Quiet();
    return 0;
}

// Text that is not JSON ends the run quietly. Parsed JSON goes through ParseServiceSettings, and
// the checks look at its result, not at the raw document.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using fuzzsupport::Check;
    auto document = engine::ParseJson(fuzzsupport::Text(data, size), "services.json");
    if (!document) return 0;
    const sdk::ServiceSettings s = sdk::ParseServiceSettings(*document);
    // Written as what must hold, so a NaN fails too: NaN >= 0 is false.
    Check(s.ads.fillRate >= 0.f && s.ads.fillRate <= 1.f, "fill_rate in [0, 1]");
    Check(s.ads.displayFailureRate >= 0.f && s.ads.displayFailureRate <= 1.f,
          "display_failure_rate in [0, 1]");
    Check(s.ads.initDelaySeconds >= 0.f && s.ads.initDelaySeconds <= 3600.f, "init delay");
    // The floor is -1 here, so a value such as -0.5 passes, and there is no upper bound.
    Check(s.ads.autoCloseSeconds >= -1.f, "auto close");
    Check(s.prebid.initDelaySeconds >= -1.f, "prebid init delay");
    Check(s.ads.bannerRevenueUsd >= 0.0 && s.prebid.cpmUsd >= 0.0, "revenues not negative");
    return 0;
}
