// The list of characters with their price and unlock progress. The list is shipped data
// ("Data/character_database"); the unlock state can be kept in "AllCharacterData.json" in
// the app data folder as {"list": [one entry per character]}. The character id is the
// index in the list; entry 0 is the default stick figure and is never reset, loaded or
// unlocked by these operations.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "progression/character.h"

namespace gameplay {

class CharacterDataBase {
  public:
    struct CharacterData {
        CharacterPtr character;
        int price = 0;
        float unlockProgress = 0.f;  // 0..100; 100 or more means unlocked
        bool playable = false;
    };
    static constexpr std::string_view dataFileName = "AllCharacterData.json";
    static constexpr std::string_view shippedDatabase = "Data/character_database";
    static constexpr float unlockedProgress = 100.f;

    // The shipped database; a missing or broken resource gives a lone "Stickman" entry,
    // with a warning, so character 0 always exists.
    static CharacterDataBase LoadShipped();
    // The database from a parsed shipped document ({"characters": [...]}); the same
    // fallback as LoadShipped when it holds no usable entry.
    static CharacterDataBase FromShipped(const std::optional<engine::Json>& document,
                                         std::string_view where);
    explicit CharacterDataBase(std::vector<CharacterData> list);

    // app data folder / "AllCharacterData.json".
    static std::filesystem::path dataPath();

    int totalCharacter() const { return static_cast<int>(_characterDataList.size()); }
    // Entry at `characterID`; null when out of range (transient: do not store).
    const CharacterData* GetCharacterData(int characterID) const;
    // The entry's model template; none when out of range.
    std::optional<std::string> GetPlayerCharacter(int characterID) const;
    const std::vector<CharacterData>& GetCharacterDataList() const { return _characterDataList; }
    // The list for the database's maintenance tools (progress edits before Save).
    std::vector<CharacterData>& GetCharacterDataList() { return _characterDataList; }
    // First entry (from 0) still locked; null when all are unlocked.
    const CharacterData* GetLastLockedCharacterData() const;
    // True when an entry from index 1 is still locked.
    bool HaveLockedCharacter() const;
    // Unlocks one random locked entry from index 1 and returns its index; -1 when none.
    int RandomUnlock();
    // Entries from 1: progress 100, playable.
    void UnlockAllCharacters();
    // Entries from 1: progress 0, not playable.
    void ResetAllCharacters();
    // Writes the file atomically (indented). False (warning) when the write failed.
    bool Save() const;
    // Resets entries from 1, then copies progress and playable from the file by position.
    // A corrupt file is moved aside with a warning and the reset state is kept.
    void Load();
    // Resets entries from 1, then copies progress and playable from the saved `text`.
    // False (the reset state kept) when the text is not such a file.
    bool ApplySaved(std::string_view text, std::string_view where);
    // Deletes the file if it exists.
    static void DeleteData();

  private:
    std::vector<CharacterData> _characterDataList;
};

}  // namespace gameplay
