// Progression state from a data folder holding the worst files of each kind: the game
// starts with warnings and defaults, keeps the bad files aside, and never reads a value
// half-way.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

#include "engine/storage/preference_store.h"
#include "game/game_setting.h"
#include "progression/character_database.h"
#include "tests/game/progression_support.h"

namespace {

namespace fs = std::filesystem;
using gameplay::CharacterDataBase;
using gameplay::CoinManager;
using gameplay::SkillManager;
using gameplay::StatManager;
using progression_test::LogCapture;
using progression_test::ProgressionTest;

std::string Deep(const std::string& key, const std::string& rest) {
    return "{\"" + key + "\": " + std::string(5000, '[') + std::string(5000, ']') + ", " + rest +
           "}";
}

enum class Nasty { Deep, Pipe, Zeros, Folder };

const char* Name(Nasty n) {
    switch (n) {
        case Nasty::Deep:
            return "deep";
        case Nasty::Pipe:
            return "pipe";
        case Nasty::Zeros:
            return "link to /dev/zero";
        case Nasty::Folder:
            return "folder";
    }
    return "?";
}

void Plant(const fs::path& path, Nasty kind, const std::string& deepText) {
    switch (kind) {
        case Nasty::Deep:
            std::ofstream(path) << deepText;
            break;
        case Nasty::Pipe:
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
            break;
        case Nasty::Zeros:
            fs::create_symlink("/dev/zero", path);
            break;
        case Nasty::Folder:
            fs::create_directory(path);
            break;
    }
}

bool KeptAside(const fs::path& path) {
    fs::path aside = path;
    aside += ".corrupt-1";
    std::error_code ec;
    return fs::exists(aside, ec) || fs::is_symlink(aside, ec);
}

class HostileProgressionFilesTest : public ProgressionTest,
                                    public ::testing::WithParamInterface<Nasty> {};

TEST_P(HostileProgressionFilesTest, SkillDataIsKeptAsideAndTheShippedCatalogueUsed) {
    const auto path = SkillManager::dataPath();
    Plant(path, GetParam(), Deep("gacha_lv", "\"skills\": []"));
    LogCapture log;
    SkillManager::Load();
    EXPECT_GT(SkillManager::totalSkills(), 0);
    EXPECT_EQ(SkillManager::gachaLv(), 1);
    EXPECT_TRUE(log.HasWarning("is unreadable or corrupt")) << Name(GetParam());
    EXPECT_TRUE(KeptAside(path)) << Name(GetParam());
    EXPECT_TRUE(SkillManager::Save()) << "a fresh file takes its place";
}

TEST_P(HostileProgressionFilesTest, CharacterDataIsKeptAsideAndCharactersStayLocked) {
    auto db = CharacterDataBase::LoadShipped();
    ASSERT_GT(db.totalCharacter(), 1);
    Plant(CharacterDataBase::dataPath(), GetParam(), Deep("list", "\"x\": 1"));
    LogCapture log;
    db.Load();
    EXPECT_TRUE(log.HasWarning("is unreadable or corrupt")) << Name(GetParam());
    EXPECT_TRUE(KeptAside(CharacterDataBase::dataPath())) << Name(GetParam());
    EXPECT_TRUE(db.HaveLockedCharacter());
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostileProgressionFilesTest,
                         ::testing::Values(Nasty::Deep, Nasty::Pipe, Nasty::Zeros, Nasty::Folder),
                         [](const auto& info) {
                             return std::string(info.param == Nasty::Deep    ? "Deep"
                                                : info.param == Nasty::Pipe  ? "Pipe"
                                                : info.param == Nasty::Zeros ? "DevZero"
                                                                             : "Folder");
                         });

// Stored values written as text by something else.
class WronglyTypedPreferencesTest : public ProgressionTest {};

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
    Relaunch();
    EXPECT_FALSE(StatManager::tutorialPassed());
    EXPECT_FALSE(SkillManager::tutorialPassed());
    for (const Case& c : cases)
        EXPECT_TRUE(log.HasWarning("\"" + std::string(c.key) + "\" = \"" + c.text + "\"")) << c.key;
    EXPECT_EQ(StatManager::playCount, 0);
    EXPECT_EQ(StatManager::lvAttack, 1);
    EXPECT_EQ(StatManager::lvDefense, 1);
    EXPECT_EQ(CoinManager::totalCoins(), CoinManager::startCoins);
}

TEST_F(WronglyTypedPreferencesTest, SettingsThatAreNoNumberWarnAndStayOn) {
    engine::PlayerPrefs::SetString("game_setting_bgm", "yes");
    engine::PlayerPrefs::SetString("game_setting_vibration", "0 ");
    LogCapture log;
    EXPECT_TRUE(gameplay::GameSetting::bgm());
    EXPECT_TRUE(gameplay::GameSetting::vibration()) << "\"0 \" is not read as 0";
    EXPECT_TRUE(log.HasWarning("\"game_setting_bgm\" = \"yes\""));
    EXPECT_TRUE(log.HasWarning("\"game_setting_vibration\" = \"0 \""));
    gameplay::GameSetting::SetBgm(false);
    EXPECT_FALSE(gameplay::GameSetting::bgm());
}

TEST_F(WronglyTypedPreferencesTest, TutorialFlagsOutsideZeroOrOneWarn) {
    engine::PlayerPrefs::SetInt(StatManager::key_tutorialPassed, 7);
    LogCapture log;
    Relaunch();
    EXPECT_FALSE(StatManager::tutorialPassed());
    EXPECT_TRUE(log.HasWarning("\"stat_tutorialPassed\" = 7 is not 0 or 1"));
}

}  // namespace
