// The character database: shipped entries, lookups, unlock operations and the
// "AllCharacterData.json" file (layout, partial files, damaged files).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/storage/files.h"
#include "progression/character_database.h"
#include "tests/game/progression_support.h"

namespace {

using gameplay::CharacterDataBase;
using progression_test::LogCapture;
namespace fs = std::filesystem;

// Each test works on its own copy of the shipped character list, held in db, and checks it through
// lookups, unlock calls and the file at dataPath(). The file tests either change entries, Save,
// Relaunch and Load into a second database, or write hand-made text to dataPath() and Load over
// db. Together they pin down that progress comes from the file while price comes from the shipped
// list, and that entry 0 stays unlocked through resets and loads.
class CharacterTest : public progression_test::ProgressionTest {
  protected:
    CharacterDataBase db = CharacterDataBase::LoadShipped();
};

TEST_F(CharacterTest, ShippedDatabaseStartsWithTheStickFigure) {
    // Entry 1 is the first one that can be locked, and other tests read it without a null check.
    ASSERT_GE(db.totalCharacter(), 2);
    const auto* first = db.GetCharacterData(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->character->name, "Stickman");
    ASSERT_NE(first->character->iconSprite, nullptr);
    ASSERT_NE(first->character->iconSprite2, nullptr);
    EXPECT_NE(first->character->iconSprite->pixels, first->character->iconSprite2->pixels);
    // Progress of 100 or more counts as unlocked; playable is a separate flag that need not agree
    // with it.
    EXPECT_GE(first->unlockProgress, 100.f);
    EXPECT_TRUE(first->playable);
    EXPECT_EQ(db.GetPlayerCharacter(0).value_or(""), first->character->playerCharacter);
    for (const auto& d : db.GetCharacterDataList()) {
        for (int r : {d.character->hp, d.character->power, d.character->speed, d.character->shield,
                      d.character->chargeSpeed, d.character->weight}) {
            EXPECT_GE(r, 1);
            EXPECT_LE(r, gameplay::Character::MaxStatPoint);
        }
    }
}

TEST_F(CharacterTest, OutOfRangeIdsGiveNothing) {
    // Valid ids run from 0 to totalCharacter() - 1. With 5 entries, 4 is the last good id and 5
    // the first refused.
    for (int id : {-1, db.totalCharacter(), 1000}) {
        EXPECT_EQ(db.GetCharacterData(id), nullptr) << id;
        EXPECT_FALSE(db.GetPlayerCharacter(id).has_value()) << id;
    }
}

TEST_F(CharacterTest, UnlockOperationsLeaveEntryZeroAlone) {
    db.ResetAllCharacters();
    EXPECT_TRUE(db.HaveLockedCharacter());
    // Compares addresses, so both calls must point at the same list element. With several entries
    // locked, the expected answer is the lowest locked index, not the highest.
    EXPECT_EQ(db.GetLastLockedCharacterData(), db.GetCharacterData(1));
    EXPECT_TRUE(db.GetCharacterData(0)->playable) << "entry 0 is never reset";

    std::set<int> unlocked;
    LogCapture log;
    // Runs once per lockable entry. With 4 entries, three picks must give 1, 2 and 3 in some
    // order, which leaves nothing locked afterwards.
    for (int i = 1; i < db.totalCharacter(); ++i) {
        const int index = db.RandomUnlock();
        ASSERT_GE(index, 1);
        EXPECT_TRUE(unlocked.insert(index).second) << "only locked entries are picked";
        EXPECT_GE(db.GetCharacterData(index)->unlockProgress, 100.f);
        EXPECT_FALSE(db.GetCharacterData(index)->playable) << "playable is left as it is";
        EXPECT_TRUE(log.HasInfo("unlockAt " + std::to_string(index)));
    }
    EXPECT_FALSE(db.HaveLockedCharacter());
    EXPECT_EQ(db.GetLastLockedCharacterData(), nullptr);
    // auto makes a copy here. A reference would compare the list with itself and hide a change
    // made by the refused unlock.
    const auto before = db.GetCharacterDataList();
    EXPECT_EQ(db.RandomUnlock(), -1);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(db.GetCharacterDataList()[i].unlockProgress, before[i].unlockProgress);
        EXPECT_EQ(db.GetCharacterDataList()[i].playable, before[i].playable);
    }

    // Unlike RandomUnlock, this call also sets playable, which is still false on these entries
    // after the loop above.
    db.UnlockAllCharacters();
    for (int i = 1; i < db.totalCharacter(); ++i) EXPECT_TRUE(db.GetCharacterData(i)->playable);
}

TEST_F(CharacterTest, FileLayoutAndRoundTrip) {
    db.ResetAllCharacters();
    auto& list =
        const_cast<std::vector<CharacterDataBase::CharacterData>&>(db.GetCharacterDataList());
    // Progress below 100 with playable true is a mix that shows both fields are stored separately.
    // 42.5 is exact in binary, so rounding cannot blur the round trip.
    list[1].unlockProgress = 42.5f;
    list[1].playable = true;
    LogCapture log;
    ASSERT_TRUE(db.Save());
    EXPECT_TRUE(log.HasInfo("[character data] saved " + CharacterDataBase::dataPath().string()));

    const auto text = engine::files::ReadText(CharacterDataBase::dataPath()).value_or("");
    EXPECT_NE(text.find('\n'), std::string::npos) << "indented";
    const auto json = engine::Json::parse(text);
    ASSERT_TRUE(json.contains("list"));
    ASSERT_EQ(json["list"].size(), static_cast<size_t>(db.totalCharacter()));
    std::vector<std::string> keys;
    for (auto it = json["list"][1].begin(); it != json["list"][1].end(); ++it)
        keys.push_back(it.key());
    // The vector comparison checks order too. This is not alphabetical order, so the writer has to
    // keep the order in which keys were added.
    EXPECT_EQ(keys, (std::vector<std::string>{"character", "price", "unlockProgress", "playable"}));
    EXPECT_TRUE(json["list"][0]["character"].contains("instanceID"));

    Relaunch();
    // Starts from shipped values, so 42.5 can only arrive through Load.
    CharacterDataBase reopened = CharacterDataBase::LoadShipped();
    reopened.Load();
    EXPECT_FLOAT_EQ(reopened.GetCharacterData(1)->unlockProgress, 42.5f);
    EXPECT_TRUE(reopened.GetCharacterData(1)->playable);
    EXPECT_EQ(reopened.GetCharacterData(1)->price, db.GetCharacterData(1)->price);
    EXPECT_TRUE(log.HasInfo("[character data] init data at"));
}

TEST_F(CharacterTest, LoadTakesOnlyProgressFromTheFileByPosition) {
    // Entry 0 locked and a silly price in the file: both ignored. Only one entry beyond 0.
    const std::string text = R"({"list":[
        {"character":{"instanceID":-77},"price":1,"unlockProgress":0,"playable":false},
        {"character":{"instanceID":-78},"price":1,"unlockProgress":100,"playable":true}]})";
    ASSERT_TRUE(engine::files::WriteTextAtomic(CharacterDataBase::dataPath(), text));
    // Unlocking everything first makes the reset visible: entries from 2 on must drop from
    // unlocked to 0 during Load.
    db.UnlockAllCharacters();
    db.Load();
    EXPECT_TRUE(db.GetCharacterData(0)->playable);
    EXPECT_GE(db.GetCharacterData(0)->unlockProgress, 100.f);
    // The second list element supplies 100 and true to entry 1, whatever its instanceID says.
    EXPECT_GE(db.GetCharacterData(1)->unlockProgress, 100.f);
    EXPECT_TRUE(db.GetCharacterData(1)->playable);
    EXPECT_NE(db.GetCharacterData(1)->price, 1);
    for (int i = 2; i < db.totalCharacter(); ++i) {
        EXPECT_FLOAT_EQ(db.GetCharacterData(i)->unlockProgress, 0.f) << "reset: not in file";
        EXPECT_FALSE(db.GetCharacterData(i)->playable);
    }
}

TEST_F(CharacterTest, MissingAndCorruptFiles) {
    {
        // A missing file is a normal first start, logged as information and not as a warning.
        LogCapture log;
        db.Load();
        EXPECT_TRUE(log.HasInfo("[character data] no data at"));
    }
    // Three kinds of damage: text cut off mid-array, valid JSON with an array at the top, and a
    // list that is a number. Each must end the same way.
    for (const char* bad : {"{\"list\": [", "[]", "{\"list\": 5}"}) {
        ASSERT_TRUE(engine::files::WriteTextAtomic(CharacterDataBase::dataPath(), bad));
        db.UnlockAllCharacters();
        LogCapture log;
        db.Load();
        EXPECT_TRUE(log.HasWarning("kept as")) << bad;
        EXPECT_FALSE(db.GetCharacterData(1)->playable) << bad;
        EXPECT_FALSE(fs::exists(CharacterDataBase::dataPath())) << bad;
        // += extends the file name itself, where /= would add a directory level, so the kept copy
        // sits beside the original.
        auto aside = CharacterDataBase::dataPath();
        aside += ".corrupt-1";
        ASSERT_TRUE(fs::exists(aside)) << bad;
        EXPECT_EQ(engine::files::ReadText(aside).value_or(""), bad);
        // Frees the name for the next round, which expects the suffix -1 again.
        fs::remove(aside);
    }
}

TEST_F(CharacterTest, DeleteData) {
    ASSERT_TRUE(db.Save());
    CharacterDataBase::DeleteData();
    EXPECT_FALSE(fs::exists(CharacterDataBase::dataPath()));
    CharacterDataBase::DeleteData();  // nothing to delete is fine
}

}  // namespace
