// Falls credited to skills: a fall whose last knock came from a skill's hit counts under
// the skill's id (and as a fighter's knock-back); a later knock or a long wait takes the
// credit away. The lab's bot in the human's seat carries a bot's skill, and the bots'
// picks follow the battle's seed whatever was drawn before.
#include <gtest/gtest.h>

#include <memory>

#include "battle/battle_lab.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "progression/skill_manager.h"
#include "progression/skill_template.h"
#include "skills/player_skill.h"
#include "skills/skill.h"
#include "skills/skill_prefab.h"
#include "tests/battle/battle_support.h"

namespace {

using battle_test::BattleTest;
using battle_test::QuickSetup;
using gameplay::GamePlay;

// The id PushTemplate gives the skill and the key looked up in skillFalls() afterwards; if the two
// differed, every credited count would read 0.
constexpr int32_t kSkillId = 9101;

// Fills in a template by hand, so the fall cases name their own skill instead of picking one from
// SkillManager.
gameplay::SkillTemplatePtr PushTemplate() {
    auto t = std::make_shared<gameplay::SkillTemplate>();
    t->id = kSkillId;
    t->skillType = gameplay::SkillType::NoTarget;
    t->damagePoint = 10.f;
    t->atkImpact = 1.f;
    t->lifeTime = 3.f;
    t->colliderRadius = 0.3f;
    return t;
}

class SkillFallsTest : public BattleTest {
  protected:
    // Fighter 0 lands a skill hit on fighter 1 (the skill object sits far away, so only
    // this one contact happens).
    void SkillHit(bool withOwner) {
        prefab_ = skill::MakeSkillPrefab(PushTemplate());
        engine::GameObject& obj = skill::CreateSkillObject(eng().world(), *prefab_);
        obj.transform().SetPosition(glm::vec3(0.f, 200.f, 0.f));
        auto* s = obj.GetComponent<skill::Skill>();
        // Set before the frame below, so the skill already has its owner, or none, when it hits.
        // Without an owner the fall still counts for the skill, but its cause is expected to be
        // Hazard instead of KnockBack.
        s->SetOwner(withOwner ? &Fighter(0) : nullptr);
        eng().RunFrames(1);  // Start arms it
        // A failed ASSERT leaves only this helper, not the calling test, and it needs a function
        // that returns void.
        ASSERT_TRUE(s->damagable());
        s->DoDamage(Fighter(1).gameObject());
    }
    // Held by the fixture so that the prefab outlives SkillHit while the battle goes on with the
    // object made from it.
    skill::SkillPrefabPtr prefab_;
};

struct FallCase {
    const char* name;
    bool withOwner;
    // Frames run just before the knock-out. With a later knock they count from that knock, which
    // itself comes 2 frames after the skill's hit: 2 + 5 = 7 frames after the hit in that case.
    int framesAfterHit;
    bool laterKnock;  // an ordinary hit lands after the skill's
    int creditedFalls;
    // The counter in falls() that must rise by one. It is checked apart from the skill's credit: a
    // fall always has a cause here, even when no skill gets it.
    GamePlay::FallCause cause;
};

TEST_F(SkillFallsTest, AFallIsTheSkillsWhenItsHitWasTheLastKnock) {
    const FallCase cases[] = {
        {"right after the hit", true, 2, false, 1, GamePlay::FallCause::KnockBack},
        {"ownerless skill", false, 2, false, 1, GamePlay::FallCause::Hazard},
        {"another knock came later", true, 5, true, 0, GamePlay::FallCause::Hazard},
        {"long after the hit", true, 400, false, 0, GamePlay::FallCause::Self},
    };
    for (const FallCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine for each case. The skill's count below is compared as a plain total, so
        // falls from an earlier case must not be in it.
        StartEngine();
        gameplay::BattleSetup setup = QuickSetup(4);
        setup.hasAI = false;  // nobody else lands a knock meanwhile
        GamePlay& g = Load(setup);
        SkillHit(c.withOwner);
        if (c.laterKnock) {
            eng().RunFrames(2);
            Fighter(1).GotDamage(glm::vec3(1.f, 0.f, 0.f), 5.f, 1.f, false);
        }
        eng().RunFrames(c.framesAfterHit);
        // Taken after the wait, so that only the fall made below can show up in the difference.
        const auto before = g.falls();
        KnockOut(1);
        // KnockOut only moves the fighter; the battle has to run on before it sees the fall and
        // records it.
        eng().RunFrames(2);
        // A skill without falls may have no entry, and at() throws on a missing key, so absence is
        // read as 0.
        const int credited = g.skillFalls().contains(kSkillId) ? g.skillFalls().at(kSkillId) : 0;
        EXPECT_EQ(credited, c.creditedFalls);
        EXPECT_EQ(g.falls()[static_cast<size_t>(c.cause)],
                  before[static_cast<size_t>(c.cause)] + 1);
    }
}

TEST_F(SkillFallsTest, LabSeatBotCarriesABotSkillAndPicksFollowTheSeed) {
    // Plays the set-up from a new engine and returns slot 0's skill id and level for each fighter
    // in turn: 4 fighters give 8 numbers.
    auto picks = [this](int drawsBefore) {
        StartEngine();
        gameplay::SkillManager::Load();
        // Moves the shared random stream on before the battle is built. Picks that went on from
        // that stream, and not from setup.seed, would differ between 0 and 37 draws.
        for (int i = 0; i < drawsBefore; ++i) engine::random::Range(0, 100);
        gameplay::BattleSetup setup = QuickSetup(4, 7);
        setup.botInHumanSeat = true;
        setup.seed = 4242;
        Load(setup);
        std::vector<int32_t> ids;
        for (gameplay::Player* p : GamePlay::Instance()->AllFighters()) {
            auto* slots = p->gameObject().GetComponent<skill::PlayerSkill>();
            EXPECT_NE(slots, nullptr);
            const auto t = slots ? slots->GetSkill(0) : nullptr;
            EXPECT_NE(t, nullptr) << "fighter " << p->playerID() << " has no slot-0 skill";
            // A missing skill adds 0 rather than nothing, so the list keeps two numbers per
            // fighter and later entries stay in line.
            ids.push_back(t ? t->id : 0);
            ids.push_back(slots && slots->slot(0) ? slots->slot(0)->lv : 0);
        }
        return ids;
    };
    const auto first = picks(0);
    EXPECT_EQ(first.size(), 8u);
    EXPECT_EQ(picks(37), first) << "earlier draws elsewhere changed the bots' skills";
}

TEST(LabSkillFallsTest, BattleLinesSummaryAndCsvCarryTheSkillFalls) {
    gameplay::LabBattle a, b;
    a.league = b.league = 3;
    // Listed with the higher id first to show that the output goes by id, not by the order written
    // here.
    a.skillFalls = {{1003, 2}, {1001, 1}};
    b.skillFalls = {{1001, 4}};
    EXPECT_NE(gameplay::FormatBattle(0, a).find("skill falls 1001:1 1003:2"), std::string::npos)
        << gameplay::FormatBattle(0, a);
    EXPECT_NE(gameplay::FormatBattle(1, gameplay::LabBattle{}).find("skill falls none"),
              std::string::npos);
    const std::string csv = gameplay::CsvBattle(0, a);
    // The falls are the last column, so the text after the last comma is the whole field; its
    // entries are parted by semicolons to keep it one column.
    EXPECT_EQ(csv.substr(csv.rfind(',') + 1), "1001:1;1003:2");
    EXPECT_EQ(gameplay::CsvHeader().substr(gameplay::CsvHeader().rfind(',') + 1), "skill_falls");
    const auto summary = gameplay::Summarize({a, b});
    // Both battles are of league 3, so they fold into one row and their falls add up by id: 1001
    // gets 1 + 4 = 5, while 1003 keeps the 2 from the first battle.
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(summary[0].skillFalls, (std::map<int32_t, int>{{1001, 5}, {1003, 2}}));
    EXPECT_NE(gameplay::FormatSummary(summary[0]).find("skill falls 1001:5 1003:2"),
              std::string::npos);
}

}  // namespace
