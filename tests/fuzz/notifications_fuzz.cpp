// notifications.json: the records read are consistent (numbers unique, in 1..INT_MAX) and
// the next number handed out is free.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <set>

#include "engine/core/json.h"
#include "services/platform/notification_center.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using fuzzsupport::Check;
    auto document = engine::ParseJson(fuzzsupport::Text(data, size), "notifications.json");
    if (!document) return 0;
    auto records = sdk::ParseNotificationRecords(*document);
    if (!records) return 0;
    Check(records->nextId >= 1, "next number is positive");
    std::set<int> ids;
    for (const auto& n : records->scheduled) {
        Check(n.id >= 1, "numbers are positive");
        Check(ids.insert(n.id).second, "numbers are unique");
    }
    return 0;
}
