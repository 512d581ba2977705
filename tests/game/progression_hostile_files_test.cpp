// Progression state from a data folder holding the worst files of each kind: the game
// starts with warnings and defaults, keeps the bad files aside, and never reads a value
// half-way.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/storage/preference_store.h"
#include "game/game_setting.h"
#include "progression/character_database.h"
#include "tests/game/progression_support.h"
#include "tests/support/hostile_files.h"

namespace {

namespace fs = std::filesystem;
using gameplay::CharacterDataBase;
using gameplay::CoinManager;
using gameplay::SkillManager;
using gameplay::StatManager;
using progression_test::LogCapture;
using progression_test::ProgressionTest;

using testsupport::DeepJson;
using testsupport::HostileFile;
using testsupport::HostileFileName;
using testsupport::KeptAside;
using testsupport::PlantHostileFile;

// Runs each test below once for every kind of bad file listed in the instantiation, on top of the
// common progression setup.
class HostileProgressionFilesTest : public ProgressionTest,
                                    public ::testing::WithParamInterface<HostileFile> {};

// Loading must survive the bad file, fall back to the shipped skills at gacha level 1, and move
// the file out of the way, in that order of checks.
TEST_P(HostileProgressionFilesTest, SkillDataIsKeptAsideAndTheShippedCatalogueUsed) {
    const auto path = SkillManager::dataPath();
    PlantHostileFile(path, GetParam(), DeepJson("gacha_lv", "\"skills\": []"));
    LogCapture log;
    SkillManager::Load();
    // An empty catalogue would also load without a crash, so the test insists on some skills being
    // there.
    EXPECT_GT(SkillManager::totalSkills(), 0);
    EXPECT_EQ(SkillManager::gachaLv(), 1);
    EXPECT_TRUE(log.HasWarning("is unreadable or corrupt")) << HostileFileName(GetParam());
    EXPECT_TRUE(KeptAside(path)) << HostileFileName(GetParam());
    // Saving to the same path shows that it is free again; a folder or pipe left standing there
    // would be in the way of an ordinary file.
    EXPECT_TRUE(SkillManager::Save()) << "a fresh file takes its place";
}

TEST_P(HostileProgressionFilesTest, CharacterDataIsKeptAsideAndCharactersStayLocked) {
    auto db = CharacterDataBase::LoadShipped();
    // At least two characters are needed for the last check to mean something, since one of them
    // must be able to stay locked.
    ASSERT_GT(db.totalCharacter(), 1);
    PlantHostileFile(CharacterDataBase::dataPath(), GetParam(), DeepJson("list", "\"x\": 1"));
    LogCapture log;
    // The shipped characters are already in db, so this load only has to add the player's data,
    // and a bad file must leave the locks as shipped.
    db.Load();
    EXPECT_TRUE(log.HasWarning("is unreadable or corrupt")) << HostileFileName(GetParam());
    EXPECT_TRUE(KeptAside(CharacterDataBase::dataPath())) << HostileFileName(GetParam());
    EXPECT_TRUE(db.HaveLockedCharacter());
}

// The last argument names each run after its kind of file, so a failure shows the kind in the test
// name. GoogleTest needs these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, HostileProgressionFilesTest,
                         ::testing::Values(HostileFile::Deep, HostileFile::Pipe, HostileFile::Zeros,
                                           HostileFile::Folder),
                         [](const auto& info) { return HostileFileName(info.param); });

// Stored values written as text by something else.
class WronglyTypedPreferencesTest : public ProgressionTest {};

// A balance stored as text must be converted, not replaced by the default. Otherwise the next gain
// would save the starting coins over the real balance; here 999999 + 1 must come back as 1000000.
TEST_F(WronglyTypedPreferencesTest, CoinsKeptAsTextAreStillThePlayersCoins) {
    engine::PlayerPrefs::SetString(CoinManager::key_totalCoins, "999999");
    CoinManager::Load();
    EXPECT_EQ(CoinManager::totalCoins(), 999999);
    CoinManager::GetCoins(1, false);
    Relaunch();
    EXPECT_EQ(CoinManager::totalCoins(), 1000000) << "the save kept the real balance";
}

TEST_F(WronglyTypedPreferencesTest, TextThatIsNoNumberWarnsWithItsKeyAndFallsBack) {
    struct Case {
        std::string_view key;
        const char* text;
    };
    // A value counts as a number only if the whole text is one and fits: a leading digit, an
    // exponent or a space in front is refused, and 2147483648 is one more than a 32-bit int can
    // hold.
    const Case cases[] = {
        {StatManager::key_playCount, "banana"},
        {StatManager::key_lvAttack, "5abc"},  // never 5
        {StatManager::key_lvDefense, "1e3"},  // never 1
        {StatManager::key_tutorialPassed, "yes"},
        {SkillManager::key_tutorialPassed, " 1"},
        {CoinManager::key_totalCoins, "2147483648"},
    };
    for (const Case& c : cases) engine::PlayerPrefs::SetString(c.key, c.text);
    LogCapture log;
    // All the bad values are in place before this single relaunch, so one of them must not stop
    // the others from being reported.
    Relaunch();
    // The flags are read before the log is searched, so a warning raised by the getter itself is
    // caught as well.
    EXPECT_FALSE(StatManager::tutorialPassed());
    EXPECT_FALSE(SkillManager::tutorialPassed());
    // The warning has to quote both key and text, such as "5abc" in full, so that the bad entry
    // can be found from the log.
    for (const Case& c : cases)
        EXPECT_TRUE(log.HasWarning("\"" + std::string(c.key) + "\" = \"" + c.text + "\"")) << c.key;
    EXPECT_EQ(StatManager::playCount, 0);
    EXPECT_EQ(StatManager::lvAttack, 1);
    EXPECT_EQ(StatManager::lvDefense, 1);
    EXPECT_EQ(CoinManager::totalCoins(), CoinManager::startCoins);
}

// No reload is needed: the getters see the text just written and fall back to on. If the trailing
// space in "0 " were trimmed, vibration would be switched off instead.
TEST_F(WronglyTypedPreferencesTest, SettingsThatAreNoNumberWarnAndStayOn) {
    engine::PlayerPrefs::SetString("game_setting_bgm", "yes");
    engine::PlayerPrefs::SetString("game_setting_vibration", "0 ");
    LogCapture log;
    EXPECT_TRUE(gameplay::GameSetting::bgm());
    EXPECT_TRUE(gameplay::GameSetting::vibration()) << "\"0 \" is not read as 0";
    EXPECT_TRUE(log.HasWarning("\"game_setting_bgm\" = \"yes\""));
    EXPECT_TRUE(log.HasWarning("\"game_setting_vibration\" = \"0 \""));
    // A value set through the setter replaces the unreadable text, so the fallback does not stick.
    gameplay::GameSetting::SetBgm(false);
    EXPECT_FALSE(gameplay::GameSetting::bgm());
}

// The type is right this time but the value is not. 7 is not taken as true merely because it is
// nonzero: the flag falls back to false.
TEST_F(WronglyTypedPreferencesTest, TutorialFlagsOutsideZeroOrOneWarn) {
    engine::PlayerPrefs::SetInt(StatManager::key_tutorialPassed, 7);
    LogCapture log;
    Relaunch();
    EXPECT_FALSE(StatManager::tutorialPassed());
    EXPECT_TRUE(log.HasWarning("\"stat_tutorialPassed\" = 7 is not 0 or 1"));
}

}  // namespace
