// skill_data.json (and the shipped catalogue of the same layout): parse, then the text it
// would be saved as must read back to the same data.
#include <cstddef>
#include <cstdint>

#include "progression/skill_data_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Quiet();
    return 0;
}

// Goes from text to data, back to text and to data again, then compares the two data sets field by
// field. The texts themselves are not compared, so the layout may change on saving.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gameplay;
    auto parsed = skill_data_file::Parse(fuzzsupport::Text(data, size), "skill_data.json");
    if (!parsed) return 0;
    const std::string saved = skill_data_file::ToText(*parsed);
    auto again = skill_data_file::Parse(saved, "skill_data.json (saved)");
    // Must come first: the checks below dereference the second result, and Check aborts when it is
    // empty.
    fuzzsupport::Check(again.has_value(), "saved skill data reads back");
    fuzzsupport::Check(again->gacha_lv == parsed->gacha_lv, "gacha_lv survives a save");
    fuzzsupport::Check(again->gacha_count == parsed->gacha_count, "gacha_count survives a save");
    // Equal sizes let one index walk both lists.
    fuzzsupport::Check(again->skills.size() == parsed->skills.size(), "skill count survives");
    for (size_t i = 0; i < parsed->skills.size(); ++i) {
        fuzzsupport::Check(again->skills[i]->id == parsed->skills[i]->id, "skill id survives");
        fuzzsupport::Check(again->skills[i]->count == parsed->skills[i]->count,
                           "card count survives");
        // Looks at the first parse, so a negative count in the input must already be gone there.
        fuzzsupport::Check(parsed->skills[i]->count >= 0, "card counts are never negative");
    }
    return 0;
}
