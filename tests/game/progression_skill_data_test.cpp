// The skill save file: first run, refresh from the shipped catalogue, the file's layout,
// and damaged files (the bad file is kept aside, cards are never silently lost).
#include <gtest/gtest.h>

#include <fstream>

#include "engine/storage/files.h"
#include "tests/game/progression_support.h"

namespace {

using gameplay::SkillManager;
using progression_test::LogCapture;
namespace fs = std::filesystem;

// Puts SkillManager through its save file: a test copies the live state, changes or damages the
// copy, writes it to dataPath() and calls Load() or Relaunch(). It then compares memory, log lines
// and the files on disk. The tests work on SkillManager's static state, so what one load leaves
// behind is the starting point of the next step in the same test. The write helpers go round
// SkillManager::Save(), so they can also store text that Save() would not produce.
class SkillDataTest : public progression_test::ProgressionTest {
  protected:
    // A copy of the live state that shares no record with the catalogue.
    static SkillManager::SkillData CopyOfState() {
        SkillManager::SkillData copy = SkillManager::skillData();
        // Copying SkillData copies only the shared pointers. Without fresh records, setting a
        // count on the copy would change the live catalogue too, and a check could pass without
        // Load() having read the file.
        for (auto& s : copy.skills) s = std::make_shared<gameplay::SkillInfo>(*s);
        return copy;
    }
    static void WriteSave(const SkillManager::SkillData& data) {
        WriteRaw(gameplay::skill_data_file::ToText(data));
    }
    static void WriteRaw(const std::string& text) {
        // A failed ASSERT leaves only this helper, not the calling test, which carries on with
        // whatever file was there before.
        ASSERT_TRUE(engine::files::WriteTextAtomic(SkillManager::dataPath(), text));
    }
    static std::string SaveText() {
        // A missing file and an empty one both come back as "", so tests that must tell them apart
        // check fs::exists or use another fallback.
        return engine::files::ReadText(SkillManager::dataPath()).value_or("");
    }
    static fs::path Aside() {
        auto p = SkillManager::dataPath();
        // The += on a path extends the file name itself; a / would add a directory level.
        p += ".corrupt-1";
        return p;
    }
};

TEST_F(SkillDataTest, FirstRunUsesTheShippedCatalogueAndWritesNothing) {
    EXPECT_GT(SkillManager::totalSkills(), 0);
    EXPECT_EQ(SkillManager::gachaLv(), 1);
    EXPECT_EQ(SkillManager::gachaCount(), 0);
    // Loading alone must not create a save, even though the catalogue is already in memory.
    EXPECT_FALSE(fs::exists(SkillManager::dataPath()));
}

TEST_F(SkillDataTest, SaveLayoutIsCompactAndOrdered) {
    LogCapture log;
    SkillManager::GotSkill(1003, 4);
    ASSERT_TRUE(SkillManager::Save());
    const std::string text = SaveText();
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test that fixes the key order.
    EXPECT_EQ(text.rfind(R"({"gacha_lv":1,"gacha_count":0,"skills":[{"id":1001,"name":)", 0), 0u)
        << text.substr(0, 80);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // The closing brace fixes count as the last key of a record. Skill 1003 starts with no cards,
    // so 0 + 4 gives the 4.
    EXPECT_NE(text.find(R"("rarity":1,"count":4})"), std::string::npos);
    EXPECT_TRUE(log.HasInfo("save path " + SkillManager::dataPath().string()));
    EXPECT_TRUE(log.HasInfo("save json " + text));
    auto tmp = SkillManager::dataPath();
    tmp += ".tmp";
    EXPECT_FALSE(fs::exists(tmp));
}

TEST_F(SkillDataTest, RefreshFromTheShippedCatalogue) {
    // Taken before any save exists, so these are the shipped values. The blocks below run in
    // order, and each starts from the state the one before it loaded.
    const auto shipped = CopyOfState();
    const size_t n = shipped.skills.size();

    {  // One more stored record than shipped: the extra one goes.
        auto stored = CopyOfState();
        auto extra = std::make_shared<gameplay::SkillInfo>(*stored.skills.back());
        extra->id = 9001;
        extra->count = 3;
        stored.skills.push_back(extra);
        WriteSave(stored);
        SkillManager::Load();
        EXPECT_EQ(SkillManager::totalSkills(), static_cast<int>(n));
        // An unknown id gives a blank record with id 0, not null, so the dereference works and 0
        // means the record is gone.
        EXPECT_EQ(SkillManager::GetSkillInfo(9001)->id, 0);
    }
    {  // One fewer stored: the shipped record is added with its shipped count, and saved.
        auto stored = CopyOfState();
        stored.skills.pop_back();
        // Values unlike the shipped ones (gacha level 1, gacha count 0) show that adding a record
        // does not reset the player's progress.
        stored.skills[0]->count = 37;
        stored.gacha_lv = 6;
        stored.gacha_count = 11;
        WriteSave(stored);
        LogCapture log;
        SkillManager::Load();
        EXPECT_EQ(SkillManager::totalSkills(), static_cast<int>(n));
        EXPECT_EQ(SkillManager::skillList().back()->id, shipped.skills.back()->id);
        EXPECT_EQ(SkillManager::skillList().back()->count, shipped.skills.back()->count);
        EXPECT_EQ(SkillManager::skillList()[0]->count, 37) << "stored counts stay";
        EXPECT_EQ(SkillManager::gachaLv(), 6);
        EXPECT_EQ(SkillManager::gachaCount(), 11);
        EXPECT_TRUE(log.HasInfo(" skill data had updated"));
        // The test never calls Save() here, so finding the id in the file proves that Load() wrote
        // the refreshed catalogue itself.
        EXPECT_NE(SaveText().find(std::to_string(shipped.skills.back()->id)), std::string::npos);
    }
    {  // Changed texts and rarity: the shipped ones win, the count stays.
        auto stored = CopyOfState();
        stored.skills[1]->name = "Old Name";
        stored.skills[1]->desc = "Old text";
        stored.skills[1]->rarity = 3;
        stored.skills[1]->count = 12;
        WriteSave(stored);
        SkillManager::Load();
        EXPECT_EQ(SkillManager::skillList()[1]->name, shipped.skills[1]->name);
        EXPECT_EQ(SkillManager::skillList()[1]->desc, shipped.skills[1]->desc);
        EXPECT_EQ(SkillManager::skillList()[1]->rarity, shipped.skills[1]->rarity);
        EXPECT_EQ(SkillManager::skillList()[1]->count, 12);
        EXPECT_EQ(SaveText().find("Old Name"), std::string::npos) << "the refresh was saved";
    }
    {  // A different id at the same position is left as it is.
        auto stored = CopyOfState();
        // The number of records still matches, so nothing is trimmed or added, and the differing
        // id keeps the shipped texts from being laid over this record.
        stored.skills[2]->id = 7777;
        stored.skills[2]->name = "Mystery";
        WriteSave(stored);
        LogCapture log;
        SkillManager::Load();
        EXPECT_EQ(SkillManager::skillList()[2]->id, 7777);
        EXPECT_EQ(SkillManager::skillList()[2]->name, "Mystery");
        EXPECT_FALSE(log.HasInfo("skill data had updated"));
    }
}

TEST_F(SkillDataTest, CorruptSaveFilesAreKeptAsideAndTheShippedCatalogueIsUsed) {
    auto stored = CopyOfState();
    stored.skills[0]->count = 55;
    const std::string good = gameplay::skill_data_file::ToText(stored);
    // The last three cases are valid JSON of the wrong shape and carry gacha_lv 3. The later check
    // for level 1 shows that nothing is taken from such a file, not even its readable fields.
    const std::pair<const char*, std::string> cases[] = {
        {"garbage", "\x01\x02not json at all"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"empty", ""},
        {"root is a list", "[1,2,3]"},
        {"skills missing", R"({"gacha_lv":3,"gacha_count":1})"},
        {"skills not a list", R"({"gacha_lv":3,"gacha_count":1,"skills":{"id":1001}})"},
        {"record not an object", R"({"gacha_lv":3,"gacha_count":1,"skills":[1001,1002]})"},
    };
    for (const auto& [what, text] : cases) {
        std::error_code ec;
        // Clearing the previous round's copy keeps the name ending in -1 free for this round. The
        // error_code overload does not throw.
        fs::remove(Aside(), ec);
        WriteRaw(text);
        LogCapture log;
        SkillManager::Load();
        EXPECT_TRUE(log.HasWarning("kept as")) << what;
        EXPECT_GT(SkillManager::totalSkills(), 0) << what;
        EXPECT_EQ(SkillManager::gachaLv(), 1) << what;
        ASSERT_TRUE(fs::exists(Aside())) << what;
        // The fallback is "?" because "" would equal the text of the empty case and hide a failed
        // read.
        EXPECT_EQ(engine::files::ReadText(Aside()).value_or("?"), text)
            << what << ": the bad file is kept byte for byte";
        EXPECT_FALSE(fs::exists(SkillManager::dataPath())) << what;
    }
    // Playing on writes a fresh, readable save.
    SkillManager::GotSkill(1002, 3);
    ASSERT_TRUE(SkillManager::Save());
    Relaunch();
    // The last bad load put the shipped counts back, so the one shipped card of skill 1002 plus 3
    // makes 4.
    EXPECT_EQ(SkillManager::GetSkillInfo(1002)->count, 4);
}

TEST_F(SkillDataTest, DamagedFieldsFallBackOneByOne) {
    auto stored = CopyOfState();
    stored.skills[3]->count = 21;
    // The edits go through JSON because the typed records cannot hold a text or a fraction as a
    // count.
    auto json = engine::Json::parse(gameplay::skill_data_file::ToText(stored));
    json["gacha_lv"] = 99;
    json["gacha_count"] = -4;
    json["skills"][0]["count"] = "seven";
    json["skills"][1]["count"] = -12;
    json["skills"][2]["count"] = 3.9;
    WriteRaw(json.dump());
    LogCapture log;
    SkillManager::Load();
    // Numbers out of range move to the nearest limit: 99 becomes 10 and -4 becomes 0.
    EXPECT_EQ(SkillManager::gachaLv(), 10);
    EXPECT_EQ(SkillManager::gachaCount(), 0);
    // Skill 1001 ships with a card, so 0 shows that an unreadable count does not fall back to the
    // shipped one.
    EXPECT_EQ(SkillManager::skillList()[0]->count, 0);
    EXPECT_EQ(SkillManager::skillList()[1]->count, 0);
    // The fraction is cut off: 3.9 gives 3, not 4.
    EXPECT_EQ(SkillManager::skillList()[2]->count, 3);
    EXPECT_EQ(SkillManager::skillList()[3]->count, 21) << "undamaged records keep their cards";
    EXPECT_TRUE(log.HasWarning("gacha_lv 99"));
    EXPECT_TRUE(log.HasWarning("\"count\" is not a number"));
    EXPECT_TRUE(log.HasWarning("card count of skill"));
    EXPECT_FALSE(fs::exists(Aside())) << "a readable file is not moved aside";
}

TEST_F(SkillDataTest, ABrokenShippedCatalogueNeverTrimsStoredCards) {
    auto stored = CopyOfState();
    for (auto& s : stored.skills) s->count = 7;
    WriteSave(stored);

    const fs::path assets = testsupport::MakeTempDir("assets");
    fs::create_directories(assets / "Data");
    // The first text does not parse; the second parses but lists no skills. Under the normal
    // refresh rule an empty list would make every stored record an extra one and delete it.
    for (const char* broken :
         {"{\"skills\": [", "{\"gacha_lv\":1,\"gacha_count\":0,\"skills\":[]}"}) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Relaunch() reads it.
        std::ofstream(assets / "Data" / "skill_data.json", std::ios::trunc) << broken;
        engine::EngineConfig config;
        config.assetDir = assets;
        LogCapture log;
        Relaunch(config);
        EXPECT_EQ(SkillManager::totalSkills(), static_cast<int>(stored.skills.size())) << broken;
        for (const auto& s : SkillManager::skillList()) EXPECT_EQ(s->count, 7) << broken;
        EXPECT_TRUE(log.HasWarning("keeping the stored one")) << broken;
    }
    EXPECT_EQ(engine::files::ReadText(SkillManager::dataPath()).value_or(""),
              gameplay::skill_data_file::ToText(stored))
        << "the save file is untouched";

    // No save and no usable shipped catalogue: an empty catalogue, no crash.
    SkillManager::ResetData();
    engine::EngineConfig config;
    config.assetDir = assets;
    LogCapture log;
    // The asset folder still holds the empty list from the last round, and the save is gone, so
    // there is no source of skills left.
    Relaunch(config);
    EXPECT_EQ(SkillManager::totalSkills(), 0);
    EXPECT_EQ(log.Count(engine::log::Level::Error, "no usable skill catalogue"), 1);
    // Callers must be ready for an empty spin and a null bot skill when the catalogue is empty.
    EXPECT_TRUE(SkillManager::Gacha10Skills().empty());
    EXPECT_EQ(SkillManager::GetAISkill(), nullptr);
    fs::remove_all(assets);
}

TEST_F(SkillDataTest, AFailedSaveKeepsThePreviousFile) {
    SkillManager::GotSkill(1001, 2);
    ASSERT_TRUE(SkillManager::Save());
    const std::string before = SaveText();
    auto tmp = SkillManager::dataPath();
    tmp += ".tmp";
    // A directory with something in it now sits at the temporary path, so the save cannot write
    // its file there.
    fs::create_directories(tmp / "blocker");
    // Memory must differ from the disk, or an overwritten file would look the same as a kept one.
    SkillManager::GotSkill(1001, 50);
    LogCapture log;
    EXPECT_FALSE(SkillManager::Save());
    EXPECT_TRUE(log.HasWarning("could not save"));
    EXPECT_EQ(SaveText(), before);
}

TEST_F(SkillDataTest, ResetDataDeletesTheFileButNotMemory) {
    SkillManager::GotSkill(1004, 6);
    ASSERT_TRUE(SkillManager::Save());
    SkillManager::ResetData();
    EXPECT_FALSE(fs::exists(SkillManager::dataPath()));
    // The cards stay in memory, so a later Save() would write them out again.
    EXPECT_EQ(SkillManager::GetSkillInfo(1004)->count, 6);
    Relaunch();
    EXPECT_EQ(SkillManager::GetSkillInfo(1004)->count, 0) << "next start: shipped counts";
}

}  // namespace
