// The character database: the input as the shipped database and as the saved
// "AllCharacterData.json" applied on top of it.
#include <cstddef>
#include <cstdint>

#include "engine/core/json.h"
#include "progression/character_database.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using gameplay::CharacterDataBase;
    const auto text = fuzzsupport::Text(data, size);
    CharacterDataBase shipped =
        CharacterDataBase::FromShipped(engine::ParseJson(text, "fuzz"), "character_database");
    fuzzsupport::Check(shipped.totalCharacter() >= 1, "character 0 always exists");
    const auto before = *shipped.GetCharacterData(0);
    shipped.ApplySaved(text, "AllCharacterData.json");
    const auto* zero = shipped.GetCharacterData(0);
    fuzzsupport::Check(
        zero->unlockProgress == before.unlockProgress && zero->playable == before.playable,
        "entry 0 is never loaded");
    // Two entries, so the saved list reaches a real entry 1.
    CharacterDataBase two({before, before});
    two.ApplySaved(text, "AllCharacterData.json");
    two.GetLastLockedCharacterData();
    two.HaveLockedCharacter();
    return 0;
}
