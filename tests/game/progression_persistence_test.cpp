// Killing the app between any two saves loses nothing that was saved: each flow is
// walked step by step, and after every save the storage is reopened (a relaunch) and
// must hold exactly what memory held.
#include <gtest/gtest.h>

#include <map>

#include "engine/storage/preference_store.h"
#include "progression/rank_ladder.h"
#include "tests/game/progression_support.h"

namespace {

using engine::PlayerPrefs;
using gameplay::CoinManager;
using gameplay::DailyRewardManager;
using gameplay::RankLadder;
using gameplay::RankManager;
using gameplay::SkillManager;
using gameplay::StatManager;

// One copy of the progress that must survive a relaunch, gathered from all the managers so that
// two moments can be compared as a whole.
struct Snapshot {
    int coins = 0;
    // Keyed by skill id, so the comparison does not depend on the order of the skill list.
    std::map<int, int> cards;
    int gachaLv = 0, gachaCount = 0;
    int league = 0, rank = 0, points = 0, topLeague = 0, claimed = 0;
    int lvAttack = 0, lvAttackImpact = 0, lvDefense = 0, lvWeight = 0, lvStamina = 0, aiLV = 0;
    int rewardDays = 0;
    std::string lastClaim;

    static Snapshot Take() {
        Snapshot s;
        s.coins = CoinManager::totalCoins();
        for (const auto& info : SkillManager::skillList()) s.cards[info->id] = info->count;
        s.gachaLv = SkillManager::gachaLv();
        s.gachaCount = SkillManager::gachaCount();
        s.league = RankManager::youLeague();
        s.rank = RankManager::youRank();
        s.points = RankManager::youRankPoints;
        s.topLeague = RankManager::youTopLeague;
        // Read straight from the store, as is the last claim time below, while most other values
        // come through the managers.
        s.claimed = PlayerPrefs::GetInt(RankManager::key_claimedTopLeagueReward);
        s.lvAttack = StatManager::lvAttack;
        s.lvAttackImpact = StatManager::lvAttackImpact;
        s.lvDefense = StatManager::lvDefense;
        s.lvWeight = StatManager::lvWeight;
        s.lvStamina = StatManager::lvStamina;
        s.aiLV = StatManager::aiLV();
        s.rewardDays = DailyRewardManager::rewardDays();
        s.lastClaim = PlayerPrefs::GetString(DailyRewardManager::key_lastGetCoinReward);
        return s;
    }
    // The defaulted comparison covers all members, so a new field is checked as soon as Take fills
    // it; one that Take leaves out compares equal at its default.
    bool operator==(const Snapshot&) const = default;
};

class PersistenceTest : public progression_test::ProgressionTest {
  protected:
    // What memory holds now must be what a relaunch reads back.
    void Checkpoint(const char* step) {
        // The copy must be taken before the relaunch, which replaces the state in memory. The
        // steps after a checkpoint then go on from reloaded data, so call it only when everything
        // changed so far has been saved.
        const Snapshot before = Snapshot::Take();
        Relaunch();
        EXPECT_TRUE(Snapshot::Take() == before) << "lost or unsaved after: " << step;
    }
};

TEST_F(PersistenceTest, PaidGachaSpin) {
    CoinManager::GetCoins(2000, true);
    Checkpoint("coins added");
    // Payment and cards are separate saves. The checkpoint after this line stands for a kill
    // between them, with the coins already taken and no card added yet.
    ASSERT_TRUE(CoinManager::UseCoins(1500));
    Checkpoint("spin paid");
    // The ids are enough, because the cards are then added one by one through GotSkill.
    std::vector<int> ids;
    for (const auto& c : SkillManager::Gacha10Skills()) ids.push_back(c->id);
    SkillManager::ClearLastGotSkillList();
    for (int id : ids) SkillManager::GotSkill(id, 1);
    SkillManager::UpdateGachaLevel();
    // The ten cards and the gacha level go to the store together here, which is why no checkpoint
    // stands between the draw and this save.
    ASSERT_TRUE(SkillManager::Save());
    Checkpoint("cards saved");
    int total = 0;
    for (const auto& info : SkillManager::skillList()) total += info->count;
    EXPECT_EQ(total, 2 + 10) << "the two starter cards and the ten won";
}

TEST_F(PersistenceTest, StatUpgrade) {
    // The first defense upgrade costs 225, which the starting 500 coins cover, leaving 275.
    ASSERT_TRUE(CoinManager::UseCoins(StatManager::CalCost(StatManager::lvDefense)));
    Checkpoint("upgrade paid");
    StatManager::UpgradeDefense();
    StatManager::Save();
    Checkpoint("upgrade saved");
    EXPECT_EQ(StatManager::lvDefense, 2);
    EXPECT_EQ(CoinManager::totalCoins(), 500 - 225);
}

TEST_F(PersistenceTest, RankedBattleAndLeagueReward) {
    // Rank 2 in league 3 is one good win away from promotion, so the move below crosses into
    // league 4.
    RankManager::UpdateData(3, 2, 900);
    RankManager::SaveData();
    Checkpoint("ladder placed");
    CoinManager::GetCoins(350, false);  // the battle's coins, paid by the reward popup
    Checkpoint("battle coins paid");
    // The battle's points stay in memory until the ranking screen stores the move.
    RankManager::YouGotRankPoints(30);
    // Rank 2 with a change of -8 passes the top of league 3, so the player enters league 4 and
    // league 3 becomes the completed one.
    RankLadder::Commit(RankLadder::PlanWithChange(3, 2, RankManager::youRankPoints, 30, -8));
    Checkpoint("ladder moved");
    EXPECT_EQ(RankManager::youLeague(), 4);
    EXPECT_EQ(RankManager::youTopLeague, 3);
    StatManager::SetAiLV(StatManager::aiLV() + 1);
    StatManager::Save();
    Checkpoint("ranked win counted");
    // Pays 3 * 5000 = 15000. The call stores the claim itself but adds no coins; the caller does
    // that as a step of its own with its own save.
    const int reward = RankManager::ClaimTopLeagueReward(RankManager::youTopLeague);
    EXPECT_EQ(reward, 15000);
    Checkpoint("league reward claimed");
    CoinManager::GetCoins(reward, true);
    Checkpoint("league reward paid");
}

TEST_F(PersistenceTest, LoginBonusDaySeven) {
    SetNow(engine::DateTime::FromCivil(2026, 5, 1, 8, 30, 0));
    PlayerPrefs::SetInt(DailyRewardManager::key_rewardDays, 7);
    Checkpoint("day seven due");
    // One call covers coins, three cards, day number and claim time, and the checkpoint follows
    // with no save in between, so the claim must have stored them all.
    EXPECT_EQ(DailyRewardManager::GotDayRewards(1), "skill");
    Checkpoint("day seven claimed");
    EXPECT_EQ(DailyRewardManager::rewardDays(), 1);
    EXPECT_EQ(SkillManager::GetSkillInfo(1008)->count, 1);
}

}  // namespace
