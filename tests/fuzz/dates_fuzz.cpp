// Stored dates ("first_play_date", "lastGetCoinReward", notification fire times): a text
// that parses must print back to a text that parses to the same date.
#include <cstddef>
#include <cstdint>

#include "engine/core/date_time.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parsed = engine::DateTime::Parse(fuzzsupport::Text(data, size));
    if (!parsed) return 0;
    const std::string text = parsed->ToString();
    auto again = engine::DateTime::Parse(text);
    fuzzsupport::Check(again.has_value() && *again == *parsed, "a parsed date round-trips");
    fuzzsupport::Check(parsed->Date() <= *parsed, "midnight is not after the time");
    return 0;
}
