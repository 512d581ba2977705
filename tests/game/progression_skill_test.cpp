// Skill catalogue: shipped content, card counts and levels, power and level scaling,
// gacha odds and spins, gacha level progress, cards won, bots' skills, equipped slots.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "engine/storage/preference_store.h"
#include "engine/storage/resources.h"
#include "progression/player_info.h"
#include "tests/game/progression_support.h"

namespace {

using engine::PlayerPrefs;
using gameplay::PlayerInfo;
using gameplay::RankManager;
using gameplay::SkillInfo;
using gameplay::SkillManager;
using gameplay::SkillTemplate;
using gameplay::SkillType;
using progression_test::LogCapture;

// Checks the skill rules against the shipped catalogue, with SkillManager, PlayerInfo and
// RankManager sharing static state within a test. Records are handed out as shared pointers into
// the catalogue, so a count set through one shows up everywhere. Random draws are judged by large
// samples: exact checks where an outcome is impossible or certain, tolerances elsewhere. A spin is
// a fixed sequence of separate calls: draw the cards, credit them, count the spin, save.
class SkillTest : public progression_test::ProgressionTest {};

int CountOf(int id) {
    // An unknown id counts as 0 cards, because the lookup returns a blank record.
    return SkillManager::GetSkillInfo(id)->count;
}

TEST_F(SkillTest, ShippedCatalogueMeetsWhatTheRulesNeed) {
    ASSERT_GE(SkillManager::totalSkills(), 12);
    std::map<int, int> byRarity;
    std::set<int> ids;
    for (const auto& s : SkillManager::skillList()) {
        // The second member of insert's result is false when the id was already there. Lookups go
        // by id, so a duplicate would be ambiguous.
        EXPECT_TRUE(ids.insert(s->id).second) << "duplicate id " << s->id;
        EXPECT_GE(s->id, 1001);
        EXPECT_FALSE(s->name.empty()) << s->id;
        EXPECT_FALSE(s->desc.empty()) << s->id;
        ++byRarity[s->rarity];
        // Each skill has a template with the same id, and an icon.
        auto t = s->skill();
        // A fatal check, since the template is dereferenced right below; the icon is treated
        // likewise.
        ASSERT_NE(t, nullptr) << s->id;
        EXPECT_EQ(t->id, s->id);
        EXPECT_GT(t->damagePoint, 0.f) << s->id;
        EXPECT_GT(t->cooldownTimes, 0.f) << s->id;
        EXPECT_GT(t->lifeTime, 0.f) << s->id;
        auto icon = s->icon();
        ASSERT_NE(icon, nullptr) << s->id;
        EXPECT_EQ(icon->width, 128);
    }
    for (int id : {1001, 1002, 1006, 1007, 1008, 1009, 1010}) EXPECT_TRUE(ids.count(id)) << id;
    EXPECT_GE(byRarity[1], 4);
    EXPECT_GE(byRarity[2], 4);
    EXPECT_GE(byRarity[3], 3);
    // The three lookups above would themselves insert a missing rarity with 0, but they would then
    // have failed. A size of 3 therefore rules out a fourth value.
    EXPECT_EQ(byRarity.size(), 3u) << "rarities are 1..3 only";
    // The default equipped skills are owned from the start.
    EXPECT_GT(CountOf(PlayerInfo::skill_slot1()), 0);
    EXPECT_GT(CountOf(PlayerInfo::skill_slot2()), 0);
}

TEST_F(SkillTest, CardCountsSetTheLevel) {
    // The level is 1 + count / 10 in whole numbers, capped at 10: 55 cards give 1 + 5 = 6, 89 give
    // 9, and 200 would give 21 but stay at 10.
    const std::pair<int, int> cases[] = {{0, 1},  {9, 1},   {10, 2},  {19, 2},  {55, 6},
                                         {89, 9}, {90, 10}, {95, 10}, {200, 10}};
    for (auto [count, lv] : cases) {
        EXPECT_EQ(SkillInfo::CalculateLevel(count), lv) << count;
        SkillInfo info;
        info.count = count;
        EXPECT_EQ(info.lv(), lv);
        // Maxed means level 10, so it starts at 90 cards and stays true above that.
        EXPECT_EQ(info.isMaxed(), lv == 10) << count;
    }
}

TEST_F(SkillTest, PowerTruncatesBeforeTheLevelMultiplies) {
    SkillTemplate single;
    single.damagePoint = 12.f;
    single.atkImpact = 6.f;  // 3 + 1.5 = 4.5 -> 4 per level
    SkillTemplate multi;
    multi.damagePoint = 6.f;
    multi.atkImpact = 10.f;
    // Repeated hits count as damage per second: 6 / 0.3 = 20, a quarter of which is 5, plus 2.5
    // for the impact.
    multi.isMultipleHits = true;
    multi.multiHitDelay = 0.3f;  // 6 / 0.3 x 0.25 + 2.5 = 7.5 -> 7 per level
    for (int lv = 1; lv <= 10; ++lv) {
        // Truncating after the multiplication would differ from level 2 on: 4.5 x 2 = 9 instead of
        // 4 x 2 = 8.
        EXPECT_EQ(SkillInfo::CalculatePower(lv, &single), 4 * lv);
        EXPECT_EQ(SkillInfo::CalculatePower(lv, &multi), 7 * lv);
    }
    // A skill without a template has no power, so the caller needs no null check of its own.
    EXPECT_EQ(SkillInfo::CalculatePower(3, nullptr), 0);
    auto fireball = SkillManager::GetSkillInfo(1001);
    EXPECT_EQ(fireball->power(), fireball->lv() * static_cast<int>(fireball->attack() * 0.25f +
                                                                   fireball->impact() * 0.25f));
}

TEST_F(SkillTest, LevelScalingOfDamageImpactAndCooldown) {
    // Multipliers by level: damage and impact; cooldown factor before the + 0.1 s.
    const double damage[] = {1.0,    1.0909, 1.2727, 1.5455, 1.9091,
                             2.3636, 2.9091, 3.5455, 4.2727, 5.0909};
    // The factor is the level to the power -0.7: 2 gives 0.6156 and 10 gives 0.1995, so each
    // further level saves less time.
    const double cooldown[] = {1.0,    0.6156, 0.4635, 0.3789, 0.3241,
                               0.2853, 0.2561, 0.2333, 0.2148, 0.1995};
    for (int lv = 1; lv <= 10; ++lv) {
        // The damage table is 1 + lv x (lv - 1) / 22: level 5 gives 1 + 20 / 22 = 1.9091. Its four
        // decimals times 10 are off by at most 0.0005, within the tolerance.
        EXPECT_NEAR(SkillManager::DamageByLevel(lv, 10.f), 10.0 * damage[lv - 1], 1e-3) << lv;
        EXPECT_NEAR(SkillManager::ImpactByLevel(lv, 4.f), 4.0 * damage[lv - 1], 1e-3) << lv;
        // At level 1 the factor is 1, so a cooldown of 10 becomes 10.1.
        EXPECT_NEAR(SkillManager::CooldownByLevel(lv, 10.f), 10.0 * cooldown[lv - 1] + 0.1, 1e-3)
            << lv;
    }
    // Damage is not capped at level 10: level 11 gives 1 + 110 / 22 = 6 times the base.
    EXPECT_FLOAT_EQ(SkillManager::DamageByLevel(11, 10.f), 60.f);
    // Zero to a negative power would be infinite, so level 0 has to be treated as level 1.
    EXPECT_TRUE(std::isfinite(SkillManager::CooldownByLevel(0, 5.f)));
    EXPECT_FLOAT_EQ(SkillManager::CooldownByLevel(0, 5.f), SkillManager::CooldownByLevel(1, 5.f));
}

TEST_F(SkillTest, UnknownSkillIdsAreHarmless) {
    LogCapture log;
    const int before = SkillManager::totalSkills();
    auto none = SkillManager::GetSkillInfo(4242);
    // The lookup returns a blank record for an unknown id, so callers can read its fields; they
    // recognise it by id 0.
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->id, 0);
    EXPECT_EQ(none->count, 0);
    EXPECT_EQ(none->rarity, 0);
    EXPECT_EQ(none->lv(), 1);
    EXPECT_TRUE(none->name.empty());
    EXPECT_EQ(SkillManager::totalSkills(), before) << "not added to the catalogue";
    EXPECT_TRUE(log.HasWarning("unknown skill id 4242"));

    // The summary is emptied first, so an empty list afterwards shows that GotSkill added nothing
    // for the unknown id.
    SkillManager::ClearLastGotSkillList();
    SkillManager::GotSkill(4242, 5);
    EXPECT_TRUE(SkillManager::last_GotSkill_list().empty());
    EXPECT_FALSE(SkillInfo::GetSkillName(4242).has_value());
    EXPECT_EQ(SkillInfo::GetSkillName(1001).value_or(""), SkillManager::GetSkillInfo(1001)->name);

    // Unlike GetSkillInfo, the template lookup does return null, so its callers must check.
    EXPECT_EQ(SkillManager::GetSkillByID(4242), nullptr);
    EXPECT_TRUE(log.HasWarning("no usable template for skill id 4242"));
}

TEST_F(SkillTest, OrdinaryDrawOddsFollowTheGachaLevel) {
    // Percent of 3-star / 2-star cards by gacha level.
    const double odds[10][2] = {{0, 0},  {0, 5},  {1, 9},  {2, 13}, {3, 17},
                                {4, 21}, {5, 25}, {6, 29}, {7, 33}, {8, 37}};
    constexpr int kDraws = 10000;
    for (int lv = 1; lv <= 10; ++lv) {
        // The level is set directly, because reaching level 10 by play takes 465 spins.
        SetGachaLevel(lv);
        int three = 0, two = 0, one = 0;
        for (int i = 0; i < kDraws; ++i) {
            auto card = SkillManager::GachaSkill();
            ASSERT_NE(card, nullptr);
            (card->rarity == 3 ? three : card->rarity == 2 ? two : one) += 1;
        }
        const double p3 = 100.0 * three / kDraws, p2 = 100.0 * two / kDraws;
        // About three standard deviations of a 10,000-draw sample.
        EXPECT_NEAR(p3, odds[lv - 1][0], 1.0) << "gacha level " << lv;
        // At the widest, 37 percent, one standard deviation is about 0.48 points, which makes
        // three of them about 1.45.
        EXPECT_NEAR(p2, odds[lv - 1][1], 1.5) << "gacha level " << lv;
        // The tolerance alone would let up to 100 rare cards through, so draws that must not
        // happen are also checked exactly.
        if (lv == 1) {
            EXPECT_EQ(one, kDraws) << "level 1 only ever draws 1-star cards";
        }
        if (lv <= 2) {
            EXPECT_EQ(three, 0) << "no 3-star card below gacha level 3";
        }
    }
}

TEST_F(SkillTest, DrawOfARarityIsUniformOverItsSkills) {
    for (int rarity = 1; rarity <= 3; ++rarity) {
        std::map<int, int> seen;
        int candidates = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& s : SkillManager::skillList()) candidates += s->rarity == rarity;
        for (int i = 0; i < 3000; ++i) {
            auto card = SkillManager::GachaSkill(rarity);
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->rarity, rarity);
            // This compares pointers, not contents: changing a drawn card changes the catalogue.
            EXPECT_EQ(card, SkillManager::GetSkillInfo(card->id)) << "the catalogue record itself";
            ++seen[card->id];
        }
        // No skill of the rarity may be left out of the draw.
        EXPECT_EQ(static_cast<int>(seen.size()), candidates);
        // With four candidates, each is expected 750 times and may be off by 187, far more than
        // chance would explain.
        for (auto [id, n] : seen) EXPECT_NEAR(n, 3000.0 / candidates, 3000.0 / candidates * 0.25);
    }
    LogCapture log;
    // A rarity that no skill has gives null and a warning, not a card of another rarity.
    EXPECT_EQ(SkillManager::GachaSkill(4), nullptr);
    EXPECT_TRUE(log.HasWarning("no skill of rarity 4"));
}

TEST_F(SkillTest, TenCardSpinHasItsGuaranteedCards) {
    for (int lv : {1, 2, 5, 9, 10}) {
        SetGachaLevel(lv);
        // Whole-number division makes this 1, 1, 3, 5 and 5 for the levels tested.
        const int guaranteed = (lv + 1) / 2;
        int firstSlotRare = 0;
        for (int spin = 0; spin < 300; ++spin) {
            auto cards = SkillManager::Gacha10Skills();
            ASSERT_EQ(cards.size(), 10u);
            int rare = 0;
            for (const auto& c : cards) rare += c->rarity >= 2;
            if (lv == 1) {
                // Ordinary draws at level 1 give no rare card, so the count is exact. From level 2
                // on, the other places can add lucky ones, hence the lower bound below.
                EXPECT_EQ(rare, guaranteed) << "level 1: only the guaranteed card is rare";
            } else {
                EXPECT_GE(rare, guaranteed) << "level " << lv;
            }
            // At level 1 about 30 of 300 spins should count here. Guaranteed cards left at the
            // front would give 300, and at the back 0.
            firstSlotRare += cards[0]->rarity >= 2;
        }
        if (lv == 1) {
            // One rare card scattered over ten places: the first holds it about 1 time in 10.
            EXPECT_GT(firstSlotRare, 10);
            EXPECT_LT(firstSlotRare, 80);
        }
    }
    // The spin draws cards; it changes no counts.
    const int before = CountOf(1001);
    SkillManager::Gacha10Skills();
    EXPECT_EQ(CountOf(1001), before);
}

TEST_F(SkillTest, GachaLevelRisesAfterTheDesignedSpinCounts) {
    // The number is lv x (lv + 4): 1 x 5 = 5, 4 x 8 = 32, 9 x 13 = 117.
    const int spinsAtLevel[] = {5, 12, 21, 32, 45, 60, 77, 96, 117};
    for (int lv = 1; lv <= 9; ++lv) {
        EXPECT_EQ(SkillManager::gachaLv(), lv);
        EXPECT_EQ(SkillManager::gachaNextLevelUp(), spinsAtLevel[lv - 1]);
        // Starting at 1 makes one call fewer than needed: at level 1 that is 4 calls, leaving the
        // count at 4.
        for (int i = 1; i < spinsAtLevel[lv - 1]; ++i) SkillManager::UpdateGachaLevel();
        EXPECT_EQ(SkillManager::gachaLv(), lv) << "one spin short";
        EXPECT_EQ(SkillManager::gachaCount(), spinsAtLevel[lv - 1] - 1);
        SkillManager::UpdateGachaLevel();
        // The count starts again at 0 with each new level, so the figures above are spins within a
        // level, not totals.
        EXPECT_EQ(SkillManager::gachaCount(), 0);
    }
    EXPECT_EQ(SkillManager::gachaLv(), 10);
    // With no level left to reach, the count is not reset.
    for (int i = 0; i < 500; ++i) SkillManager::UpdateGachaLevel();
    EXPECT_EQ(SkillManager::gachaLv(), 10);
    EXPECT_EQ(SkillManager::gachaCount(), 500) << "level 10 keeps counting";
}

TEST_F(SkillTest, TheThirtySecondSpinAtLevelFourReachesLevelFive) {
    // Starts one short of the 32 spins that level 4 needs.
    SetGachaLevel(4, 31);
    SkillManager::UpdateGachaLevel();
    EXPECT_EQ(SkillManager::gachaLv(), 5);
    EXPECT_EQ(SkillManager::gachaCount(), 0);
}

TEST_F(SkillTest, CardsWonAreSummarisedPerSkill) {
    LogCapture log;
    auto target = SkillManager::GetSkillInfo(1003);
    // Set through the shared record. Two more cards take 8 to 10, just over the edge of level 2.
    target->count = 8;
    SkillManager::ClearLastGotSkillList();
    // A card drawn twice in one spin: one entry, counted up by two.
    SkillManager::GotSkill(1003, 1);
    // A different skill in between means the second 1003 has to be found by id, not as the latest
    // entry.
    SkillManager::GotSkill(1004, 1);
    SkillManager::GotSkill(1003, 1);
    ASSERT_EQ(SkillManager::last_GotSkill_list().size(), 2u);
    const auto& e = SkillManager::last_GotSkill_list()[0];
    EXPECT_EQ(e.id(), 1003);
    EXPECT_EQ(e.skillInfo, target) << "shares the catalogue record";
    // The value before the first gain is kept; the second card does not move it to 9.
    EXPECT_EQ(e.count_before, 8);
    EXPECT_EQ(e.count, 10);
    EXPECT_EQ(e.lv_before, 1);
    EXPECT_EQ(e.lv(), 2);
    EXPECT_TRUE(e.isLvUp());
    EXPECT_FALSE(e.isNew());
    // Going from level 1 to 2 doubles the power exactly, because the truncation comes before the
    // level is multiplied in.
    EXPECT_EQ(e.pow(), 2 * e.pow_before());
    EXPECT_EQ(target->count, 10);

    const auto& fresh = SkillManager::last_GotSkill_list()[1];
    EXPECT_EQ(fresh.count_before, 0);
    EXPECT_TRUE(fresh.isNew());
    // No cards and one card are both level 1, so a new skill is not a level-up.
    EXPECT_FALSE(fresh.isLvUp());

    SkillManager::LogGotSkillInfo();
    // Each pair reads before/after, and the flags are written True and False with a capital.
    EXPECT_TRUE(log.HasInfo("id 1003 lv 1/2 count 8/10 new False lvUp True"));
    EXPECT_TRUE(log.HasInfo("id 1004 lv 1/1 count 0/1 new True lvUp False"));

    SkillManager::ClearLastGotSkillList();
    EXPECT_TRUE(SkillManager::last_GotSkill_list().empty());
}

TEST_F(SkillTest, FullSpinAsTheSkillScreenRunsIt) {
    const auto cards = SkillManager::Gacha10Skills();
    std::map<int, int> expected;
    // The counts can be noted after the draw because drawing changes none; they must be noted
    // before GotSkill does.
    for (const auto& s : SkillManager::skillList()) expected[s->id] = s->count;
    SkillManager::ClearLastGotSkillList();
    for (const auto& c : cards) {
        SkillManager::GotSkill(c->id, 1);
        ++expected[c->id];
    }
    SkillManager::LogGotSkillInfo();
    // The spin is counted before the save, or the gacha count of 1 would be lost in the relaunch.
    SkillManager::UpdateGachaLevel();
    ASSERT_TRUE(SkillManager::Save());
    Relaunch();
    for (const auto& s : SkillManager::skillList()) EXPECT_EQ(s->count, expected[s->id]) << s->id;
    EXPECT_EQ(SkillManager::gachaCount(), 1);
}

TEST_F(SkillTest, BotSkillsFollowThePlayersLeague) {
    struct Case {
        int league, maxRarity, maxLevel;
    };
    // Rarity 2 opens at league 3 and rarity 3 at league 6. The highest bot level is league / 2 +
    // 1, so league 9 gives 4 + 1 = 5.
    const Case cases[] = {{1, 1, 1}, {2, 1, 2}, {3, 2, 2}, {5, 2, 3},
                          {6, 3, 4}, {9, 3, 5}, {10, 3, 6}};
    for (const auto& c : cases) {
        RankManager::SetYouLeague(c.league);
        std::set<int> rarities, levels;
        for (int i = 0; i < 300; ++i) {
            auto t = SkillManager::GetAISkill();
            ASSERT_NE(t, nullptr);
            rarities.insert(SkillManager::GetSkillInfo(t->id)->rarity);
            levels.insert(SkillManager::GetAISkillLevel());
        }
        // Sets are sorted, so begin is the lowest rarity drawn and rbegin the highest.
        EXPECT_EQ(*rarities.begin(), 1) << c.league;
        EXPECT_EQ(*rarities.rbegin(), c.maxRarity) << c.league;
        // As many different levels as the highest level means that none between 1 and the top is
        // skipped.
        EXPECT_EQ(static_cast<int>(levels.size()), c.maxLevel) << c.league;
        EXPECT_EQ(*levels.rbegin(), c.maxLevel) << c.league;
    }
}

TEST_F(SkillTest, EquippedSlots) {
    EXPECT_EQ(PlayerInfo::skill_slot1(), 1001);
    EXPECT_EQ(PlayerInfo::skill_slot2(), 1002);
    PlayerInfo::SetSlotSkillID(2, 1006);
    EXPECT_EQ(PlayerInfo::skill_slot2(), 1006);
    EXPECT_EQ(PlayerPrefs::GetInt("player_skill_slot2"), 1006);
    PlayerInfo::SetSkill_slot1(1005);
    // The slot can be reached by number or by its own accessor, and both see the same value.
    EXPECT_EQ(PlayerInfo::GetSlotSkillID(1), 1005);
    PlayerInfo::SetSkill_slot1(1002);
    PlayerInfo::SetSkill_slot2(1002);
    EXPECT_EQ(PlayerInfo::skill_slot1(), PlayerInfo::skill_slot2()) << "same skill twice is fine";

    LogCapture log;
    // Writes to the store directly, going round PlayerInfo, to imitate a saved id the catalogue
    // does not know.
    PlayerPrefs::SetInt("player_skill_slot1", 9999);
    EXPECT_EQ(PlayerInfo::skill_slot1(), 1001) << "an unknown stored id gives the default";
    EXPECT_TRUE(log.HasWarning("unknown skill id 9999"));
    EXPECT_EQ(PlayerPrefs::GetInt("player_skill_slot1"), 9999) << "the store is left alone";
}

TEST_F(SkillTest, TutorialFlagPersists) {
    EXPECT_FALSE(SkillManager::tutorialPassed());
    SkillManager::SetTutorialPassed(true);
    EXPECT_EQ(PlayerPrefs::GetInt(SkillManager::key_tutorialPassed), 1);
    // There is no save call before this, so setting the flag must have stored it already.
    Relaunch();
    EXPECT_TRUE(SkillManager::tutorialPassed());
    SkillManager::SetTutorialPassed(false);
    EXPECT_EQ(PlayerPrefs::GetInt(SkillManager::key_tutorialPassed), 0);
}

TEST_F(SkillTest, DebugUnlockAndReset) {
    SkillManager::UnlockAllSkills();
    for (const auto& s : SkillManager::skillList()) EXPECT_EQ(s->count, 1);
    SkillManager::GetSkillInfo(1007)->count = 40;
    SkillManager::ResetAllSkills();
    // A reset does not empty everything: skill 1001, the default of the first slot, keeps one
    // card.
    for (const auto& s : SkillManager::skillList()) EXPECT_EQ(s->count, s->id == 1001 ? 1 : 0);
}

TEST_F(SkillTest, TemplateFromJsonReadsAddOnsAndRejectsBadValues) {
    auto meteor = SkillManager::GetSkillByID(1006);
    ASSERT_NE(meteor, nullptr);
    EXPECT_EQ(meteor->skillType, SkillType::Random);
    EXPECT_EQ(meteor->impactDirection, SkillTemplate::ImpactDirection::Down);
    ASSERT_TRUE(meteor->trigger.has_value());
    EXPECT_GT(meteor->trigger->triggerTime, 0.f);
    auto dash = SkillManager::GetSkillByID(1008);
    ASSERT_TRUE(dash->movePlayer.has_value());
    EXPECT_GT(dash->movePlayer->forwardSpeed, 0.f);
    EXPECT_EQ(dash->skillType, SkillType::Self);

    LogCapture log;
    // Each bad field is replaced on its own, and the id is still read. Fields left out take their
    // defaults, such as 1 for the impact and 0.4 for the volume.
    const auto bad = SkillTemplate::FromJson(
        engine::Json::parse(R"({"id": 7, "skillType": "Sideways", "impactDirection": 2,
            "damagePoint": "lots", "isMultipleHits": true, "multiHitDelay": 0})"),
        "test template");
    EXPECT_EQ(bad.id, 7);
    // An unknown name falls back to Closed, with a warning that quotes it.
    EXPECT_EQ(bad.skillType, SkillType::Closed);
    EXPECT_EQ(bad.impactDirection, SkillTemplate::ImpactDirection::Up) << "numbers accepted";
    EXPECT_FLOAT_EQ(bad.damagePoint, 0.f);
    // The power of a multiple-hit skill is divided by its delay, so a delay of 0 must not stay
    // combined with that flag.
    EXPECT_FALSE(bad.isMultipleHits) << "no positive delay: hits once";
    EXPECT_FLOAT_EQ(bad.atkImpact, 1.f);
    EXPECT_FLOAT_EQ(bad.cooldownTimes, 1.f);
    EXPECT_FLOAT_EQ(bad.sfx_StartVolume, 0.4f);
    EXPECT_TRUE(log.HasWarning("Sideways"));
    EXPECT_TRUE(log.HasWarning("damagePoint"));
    EXPECT_TRUE(log.HasWarning("multiHitDelay"));
}

}  // namespace
