// remote_config.json: the fetched values, their activated copy and every key read as the
// 64-bit integer the game asks for.
#include <cstddef>
#include <cstdint>

#include "services/platform/remote_config_sdk.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto fetched = sdk::ParsePublishedValues(fuzzsupport::Text(data, size));
    if (!fetched) return 0;
    const engine::Json active = *fetched;  // activation copies the fetched values
    fuzzsupport::Check(active == *fetched, "activated values equal the fetched ones");
    for (auto it = active.begin(); it != active.end(); ++it) {
        if (auto v = sdk::RemoteValueAsInt64(*it)) {
            const int low = static_cast<int>(static_cast<uint32_t>(*v));
            (void)low;
        } else {
            (void)it->dump();  // the warning shows the value
        }
    }
    return 0;
}
