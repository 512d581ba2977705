/*
 * Keeps the list of playable characters with their price and unlock state. The shipped JSON
 * supplies the list and its order; a separate save file supplies only the unlock progress and
 * playable flag, which Load lays over the shipped entries by position. A character's ID is its
 * index in the list. Entry 0 is the starting character: resetting, unlocking and loading all begin
 * at index 1 and leave it as shipped. Changes stay in memory until Save is called.
 */
#include "progression/character_database.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/storage/files.h"
#include "engine/storage/resources.h"
#include "progression/json_fields.h"
#include "progression/skill_manager.h"
#include "progression/stored_values.h"

namespace gameplay {
namespace {

constexpr std::string_view kLog = "[character data] ";
constexpr std::string_view kDefaultCharacterName = "Stickman";

// A missing rating becomes 4, and one outside 1..10 is pulled to the nearer end, so 12 reads as
// 10. The location and key go into the warning to make the bad entry easy to find.
int ReadRating(const engine::Json& json, std::string_view key, std::string_view where) {
    const int value = json_fields::ReadInt(json, key, Character::defaultStatPoint, where);
    return stored_values::ClampWithWarning(
        value, 1, Character::MaxStatPoint,
        std::string(where) + ": rating \"" + std::string(key) + "\"");
}

// Takes all three numbers or none: a single bad component gives the zero vector and a warning,
// while a missing key gives zero silently.
glm::vec3 ReadVec3(const engine::Json& json, std::string_view key, std::string_view where) {
    auto it = json.find(key);
    if (it == json.end()) return glm::vec3(0.f);
    const auto component = [](const engine::Json& v) {
        // JSON numbers are doubles, and converting one beyond float's range is undefined, so the
        // size is checked before get<float>.
        return v.is_number() && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max();
    };
    if (it->is_array() && it->size() == 3 && component((*it)[0]) && component((*it)[1]) &&
        component((*it)[2]))
        return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    engine::log::Warning(std::string(where) + ": \"" + std::string(key) +
                         "\" is not three numbers");
    return glm::vec3(0.f);
}

engine::ImagePtr ReadImage(const engine::Json& json, std::string_view key, std::string_view where) {
    const std::string path = json_fields::ReadString(json, key, "", where);
    // An empty path means that no image was given, so no load is tried.
    return path.empty() ? nullptr : engine::resources::LoadImage(path);
}

CharacterDataBase::CharacterData ReadEntry(const engine::Json& json, int index,
                                           std::string_view where) {
    using namespace json_fields;
    auto c = std::make_shared<Character>();
    c->name = ReadString(json, "name", "", where);
    c->iconSprite = ReadImage(json, "iconSprite", where);
    c->iconSprite2 = ReadImage(json, "iconSprite2", where);
    c->playerCharacter = ReadString(json, "playerCharacter", "", where);
    c->attackEffect = ReadString(json, "attackEffect", "", where);
    c->ledgeGrabOffset = ReadVec3(json, "ledgeGrabOffset", where);
    c->hp = ReadRating(json, "hp", where);
    c->power = ReadRating(json, "power", where);
    c->speed = ReadRating(json, "speed", where);
    c->shield = ReadRating(json, "shield", where);
    c->chargeSpeed = ReadRating(json, "chargeSpeed", where);
    c->weight = ReadRating(json, "weight", where);
    // Skill IDs start at 1 here; 0, also the value for a missing key, leaves the skill null.
    if (const int skillId = ReadInt(json, "skill", 0, where); skillId > 0)
        c->skill = SkillManager::GetSkillByID(skillId);
    // One above the index, so the first entry gets 1 and Save can write 0 for an entry with no
    // character.
    c->instanceID = index + 1;

    CharacterDataBase::CharacterData d;
    // From here on the character is shared as const, so all its fields must be filled before this.
    d.character = std::move(c);
    d.price = ReadInt(json, "price", 0, where);
    d.unlockProgress = ReadFloat(json, "unlockProgress", 0.f, where);
    d.playable = ReadBool(json, "playable", false, where);
    return d;
}

// Stands in when the shipped list gives nothing. It is unlocked and playable, so there is still a
// character to play, and its instanceID of 1 is what ReadEntry would give the first entry.
CharacterDataBase::CharacterData DefaultCharacter() {
    auto c = std::make_shared<Character>();
    c->name = kDefaultCharacterName;
    c->instanceID = 1;
    CharacterDataBase::CharacterData d;
    d.character = std::move(c);
    d.unlockProgress = CharacterDataBase::unlockedProgress;
    d.playable = true;
    return d;
}

}  // namespace

CharacterDataBase CharacterDataBase::LoadShipped() {
    return FromShipped(engine::resources::LoadJson(shippedDatabase), shippedDatabase);
}

// Accepts an empty optional, a root of the wrong type or a missing "characters" array; all of them
// end in the one-character fallback.
CharacterDataBase CharacterDataBase::FromShipped(const std::optional<engine::Json>& json,
                                                 std::string_view where) {
    std::vector<CharacterData> list;
    if (json && json->is_object()) {
        if (auto chars = json->find("characters"); chars != json->end() && chars->is_array()) {
            for (const auto& entry : *chars) {
                if (!entry.is_object()) continue;
                // The index is the number of entries kept so far, not the place in the file. If
                // the second of three entries is not an object, the third becomes index 1 with
                // instanceID 2, and IDs have no gaps.
                list.push_back(ReadEntry(entry, static_cast<int>(list.size()), where));
            }
        }
    }
    if (list.empty()) {
        engine::log::Warning(std::string(kLog) + "no usable shipped database at " +
                             std::string(where) + "; using the stick figure alone");
        // Keeps the list from ever being empty, so ID 0 can always be looked up after loading.
        list.push_back(DefaultCharacter());
    }
    return CharacterDataBase(std::move(list));
}

CharacterDataBase::CharacterDataBase(std::vector<CharacterData> list)
    : _characterDataList(std::move(list)) {}

std::filesystem::path CharacterDataBase::dataPath() {
    return engine::files::DataPath(dataFileName);
}

// The pointer leads into this object's own list, so it must not outlive the database. An ID
// outside the list gives null.
const CharacterDataBase::CharacterData* CharacterDataBase::GetCharacterData(int characterID) const {
    if (characterID < 0 || characterID >= totalCharacter()) return nullptr;
    return &_characterDataList[static_cast<size_t>(characterID)];
}

// No value means that there is no such character; an empty string means that the character exists
// but its entry names no model.
std::optional<std::string> CharacterDataBase::GetPlayerCharacter(int characterID) const {
    const CharacterData* d = GetCharacterData(characterID);
    if (!d || !d->character) return std::nullopt;
    return d->character->playerCharacter;
}

const CharacterDataBase::CharacterData* CharacterDataBase::GetLastLockedCharacterData() const {
    // Goes from the front and stops at the first entry below full progress. Unlike the other
    // searches it also looks at entry 0.
    for (const auto& d : _characterDataList)
        if (d.unlockProgress < unlockedProgress) return &d;
    return nullptr;
}

bool CharacterDataBase::HaveLockedCharacter() const {
    for (size_t i = 1; i < _characterDataList.size(); ++i)
        if (_characterDataList[i].unlockProgress < unlockedProgress) return true;
    return false;
}

// Collects the locked indexes first and draws among those, so each locked character has the same
// chance and one draw is enough. With 2, 5 and 6 locked, a draw of 1 unlocks 5. Returns -1 when
// nothing is locked.
int CharacterDataBase::RandomUnlock() {
    std::vector<int> locked;
    for (size_t i = 1; i < _characterDataList.size(); ++i)
        if (_characterDataList[i].unlockProgress < unlockedProgress)
            locked.push_back(static_cast<int>(i));
    if (locked.empty()) return -1;
    const int index =
        locked[static_cast<size_t>(engine::random::Range(0, static_cast<int>(locked.size())))];
    engine::log::Info("unlockAt " + std::to_string(index));
    // Only the progress changes; the playable flag keeps its value.
    _characterDataList[static_cast<size_t>(index)].unlockProgress = unlockedProgress;
    return index;
}

void CharacterDataBase::UnlockAllCharacters() {
    for (size_t i = 1; i < _characterDataList.size(); ++i) {
        _characterDataList[i].unlockProgress = unlockedProgress;
        _characterDataList[i].playable = true;
    }
}

void CharacterDataBase::ResetAllCharacters() {
    for (size_t i = 1; i < _characterDataList.size(); ++i) {
        _characterDataList[i].unlockProgress = 0.f;
        _characterDataList[i].playable = false;
    }
}

bool CharacterDataBase::Save() const {
    engine::Json list = engine::Json::array();
    // Entry 0 is written too, although loading skips it, because saved entries are matched by
    // position and leaving it out would shift all the others by one. For the same reason,
    // reordering the shipped list hands saved progress to different characters.
    for (const auto& d : _characterDataList) {
        engine::Json entry = engine::Json::object();
        entry["character"] = {{"instanceID", d.character ? d.character->instanceID : 0}};
        // The price and the instanceID are written but not read back; ApplySaved takes only the
        // next two fields.
        entry["price"] = d.price;
        entry["unlockProgress"] = d.unlockProgress;
        entry["playable"] = d.playable;
        list.push_back(std::move(entry));
    }
    engine::Json root = engine::Json::object();
    root["list"] = std::move(list);
    const auto path = dataPath();
    if (!engine::files::WriteTextAtomic(path, root.dump(4))) {
        engine::log::Warning(std::string(kLog) + "could not save " + path.string() +
                             "; the previous file is kept");
        return false;
    }
    engine::log::Info(std::string(kLog) + "saved " + path.string());
    return true;
}

void CharacterDataBase::Load() {
    // Locks everything first, so each early return below leaves a defined state and not a mix with
    // earlier progress.
    ResetAllCharacters();
    const auto path = dataPath();
    std::error_code ec;
    // A missing file is the normal first run and only gets an info line. The error code form
    // doesn't throw, and a failed check counts as no file.
    if (!std::filesystem::exists(path, ec)) {
        engine::log::Info(std::string(kLog) + "no data at " + path.string());
        return;
    }
    auto text = engine::files::ReadText(path);
    if (!text || !ApplySaved(*text, path.string())) {
        // The bad file is moved out of the way so that the next Save doesn't write over it.
        const auto aside = engine::files::MoveAside(path);
        engine::log::Warning(std::string(kLog) + path.string() + " is unreadable or corrupt; " +
                             engine::files::AsideNote(aside) + "; characters stay locked");
        return;
    }
    engine::log::Info(std::string(kLog) + "init data at " + path.string());
}

bool CharacterDataBase::ApplySaved(std::string_view text, std::string_view where) {
    // Repeats the reset made in Load, so that a direct call also starts from locked characters and
    // returns false with them still locked.
    ResetAllCharacters();
    const auto json = engine::ParseJson(text, where);
    // Points into the parsed JSON above, which must stay alive until the loop ends.
    const engine::Json* list = nullptr;
    if (json && json->is_object()) {
        auto it = json->find("list");
        if (it != json->end() && it->is_array()) list = &*it;
    }
    if (!list) return false;
    // The two lists may differ in length. With 5 saved and 8 shipped entries, the last three stay
    // locked; with 10 saved, the last two are ignored.
    const size_t n = std::min(list->size(), _characterDataList.size());
    for (size_t i = 1; i < n; ++i) {
        const engine::Json& entry = (*list)[i];
        auto& d = _characterDataList[i];
        // The fallback is the value just reset, so a missing field means locked.
        d.unlockProgress = json_fields::ReadFloat(entry, "unlockProgress", d.unlockProgress, where);
        d.playable = json_fields::ReadBool(entry, "playable", d.playable, where);
    }
    return true;
}

// Removes only the file; the unlock state in memory stays. A file that doesn't exist is no error,
// and with the error code a failure is ignored and not thrown.
void CharacterDataBase::DeleteData() {
    std::error_code ec;
    std::filesystem::remove(dataPath(), ec);
}

}  // namespace gameplay
