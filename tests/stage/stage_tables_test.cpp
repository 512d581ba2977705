// The league tables of the generated stages: stage types, platform counts, traps and wind,
// sampled on a seeded stream and compared with the shares the design gives, and the scene
// data checked for entries that would leave a stage without start points or ground.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "battle/game_stage.h"
#include "stage/stage_ground.h"
#include "stage/stage_platform.h"
#include "stage/stage_platform_disappeared.h"
#include "stage/stage_platform_moving.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using gameplay::GameStage;
using TrapKind = gameplay::GameStage::TrapKind;

// Percent of stage types 1-4 by league 1-10.
constexpr std::array<std::array<int, 4>, 10> kTypeShares = {{
    {100, 0, 0, 0},
    {60, 40, 0, 0},
    {50, 25, 25, 0},
    {40, 25, 25, 10},
    {30, 30, 30, 10},
    {30, 30, 30, 10},
    {30, 30, 30, 10},
    {30, 30, 30, 10},
    {0, 45, 45, 10},
    {0, 45, 45, 10},
}};

// Draws 6000 stage types per league from a fixed seed, so the result is the same on each run. At
// that number an even chance strays by about 0.65 points, which puts the 2.5 point margin well
// beyond ordinary scatter.
TEST(StageTableTest, StageTypeSharesFollowTheLeagueTable) {
    engine::random::Stream r(99);
    constexpr int kDraws = 6000;
    for (int league = 1; league <= 10; ++league) {
        // Five entries let types 1 to 4 be used as indexes directly.
        std::array<int, 5> seen{};
        for (int i = 0; i < kDraws; ++i) ++seen[GameStage::StageTypeByLeague(league, r)];
        for (int type = 1; type <= 4; ++type) {
            const double share = 100.0 * seen[type] / kDraws;
            // The table starts at zero: league 4, type 4 is read from [3][3], which is 10 percent.
            const int want = kTypeShares[league - 1][type - 1];
            EXPECT_NEAR(share, want, 2.5) << "league " << league << " type " << type;
            // The margin alone would let through up to 150 draws of a type the league does not
            // have, so a zero share is checked exactly.
            if (want == 0) {
                EXPECT_EQ(seen[type], 0) << "league " << league << " type " << type;
            }
        }
    }
    // This function falls back to type 1 for a league outside 1 to 10, even above the top. A full
    // build behaves differently: it first moves the league to the nearest valid one, so 11 plays
    // as 10.
    for (int league : {0, -3, 11}) EXPECT_EQ(GameStage::StageTypeByLeague(league, r), 1);
}

// The kinds one trap attempt may give, with their shares in percent.
struct TrapRow {
    int league;
    bool onGround;
    // The direction the surface faces, as a unit vector; the same league can give different traps
    // on top, at the sides and underneath.
    glm::vec3 side;
    // A kind that is not listed must never come up. The shares need not add up to exactly 100:
    // three equal kinds are written as 33 each and the margin absorbs the rest.
    std::map<TrapKind, int> shares;
};

// Asks for one trap many times per row and compares the mix. In league 8, for example, the ground
// gives only fire, while a platform's top gives fire and electric in equal parts.
TEST(StageTableTest, TrapTemplatesFollowTheLeagueAndThePlace) {
    const glm::vec3 top(0, 1, 0), bottom(0, -1, 0), left(-1, 0, 0), right(1, 0, 0);
    const TrapKind N = TrapKind::None, F = TrapKind::Fire, E = TrapKind::ElectricPlatform,
                   L = TrapKind::LaserGun;
    const TrapRow rows[] = {
        {1, true, top, {{N, 100}}},          {1, false, bottom, {{N, 100}}},
        {2, true, top, {{F, 100}}},          {2, true, left, {{F, 100}}},
        {2, false, top, {{F, 100}}},         {3, true, top, {{N, 100}}},
        {3, true, right, {{N, 100}}},        {3, false, bottom, {{E, 100}}},
        {4, true, top, {{L, 100}}},          {4, true, left, {{N, 100}}},
        {4, false, bottom, {{L, 100}}},      {5, true, right, {{F, 100}}},
        {5, false, top, {{F, 100}}},         {6, true, top, {{N, 100}}},
        {6, false, top, {{E, 100}}},         {7, true, top, {{L, 100}}},
        {7, true, right, {{N, 100}}},        {7, false, top, {{L, 100}}},
        {8, true, top, {{F, 100}}},          {8, true, left, {{F, 100}}},
        {8, false, top, {{F, 50}, {E, 50}}}, {9, true, top, {{L, 50}, {F, 50}}},
        {9, true, left, {{F, 100}}},         {10, false, top, {{F, 33}, {E, 33}, {L, 33}}},
        {10, true, top, {{L, 50}, {F, 50}}}, {0, true, top, {{N, 100}}},
        {11, false, top, {{N, 100}}},
    };
    engine::random::Stream r(7);
    constexpr int kDraws = 3000;
    for (const TrapRow& row : rows) {
        std::map<TrapKind, int> seen;
        for (int i = 0; i < kDraws; ++i)
            ++seen[GameStage::GetTrap(row.league, row.onGround, row.side, r)];
        // Looks at what was drawn and rejects kinds the row does not list; the loop after it
        // covers the opposite case.
        for (const auto& [kind, count] : seen)
            EXPECT_TRUE(row.shares.count(kind))
                << "league " << row.league << " ground " << row.onGround << " gave kind "
                << static_cast<int>(kind);
        // Indexing seen with a kind that never came up yields 0, so a listed kind that is missing
        // fails against its share.
        for (const auto& [kind, pct] : row.shares)
            EXPECT_NEAR(100.0 * seen[kind] / kDraws, pct, 3.0)
                << "league " << row.league << " ground " << row.onGround;
    }
}

TEST(StageTableTest, SceneDataLeavesEveryStageTypeWithGroundOrPlatformsAndFourStarts) {
    // The smallest stage of each type must still give four start points (respawns draw
    // from the first four) and somewhere to stand.
    const auto& slots = gameplay::stage_scene::GeneratedSlots();
    for (int type = 1; type <= 4; ++type) {
        const std::array<int, 2> range = GameStage::PlatformCountRange(type);
        // The upper end of the range is exclusive, so the largest stage has range[1] - 1
        // platforms, and there must be a slot for each of them.
        EXPECT_LE(range[1] - 1, static_cast<int>(slots.size())) << "type " << type;
        const bool hasGround = type <= 3;
        if (hasGround) {
            EXPECT_GT(gameplay::stage_scene::kGroundScale[type - 1], 4.f);
        }
        // The ground contributes four start points and each platform one, so type 4, which has no
        // ground, must reach four with its smallest platform count.
        const int fewestStarts = range[0] + (hasGround ? 4 : 0);
        EXPECT_GE(fewestStarts, 4) << "type " << type;
        EXPECT_TRUE(hasGround || range[0] > 0) << "type " << type << " has nothing to stand on";
    }
    for (const auto& slot : slots) {
        // A vertical mover reaches 2 units down: a fighter must still fit beneath it.
        const float groundTop =
            gameplay::stage_scene::kGroundY + gameplay::stage_scene::kGroundSize.y * 0.5f;
        // A slot's position is its top, so its underside at the lowest point is the position minus
        // 2 minus the height. A slot at 6 that is 0.6 high comes down to 3.4, and the gap from
        // there to the ground's top has to hold a standing capsule.
        EXPECT_GE(slot.position.y - 2.f - slot.size.y,
                  groundTop + gameplay::PlayerDef{}.capsuleHeight)
            << slot.position.x;
        // The ground's start points also lie at z = 0, so fighters on any slot share one plane
        // with those on the ground.
        EXPECT_EQ(slot.position.z, 0.f);
        // A fighter standing there keeps its full camera weight, also after a 2-unit move.
        EXPECT_LE(std::abs(slot.position.x) + 2.f, 10.f);
        // The extra 0.25 is the height of a start point above its platform, added to the highest
        // position a vertical mover can reach.
        EXPECT_LT(slot.position.y + 2.f + 0.25f, 10.f);
    }
}

class GeneratedStageTest : public stage_test::StageTest {};

// Per league: what a seeded sample of generated stages contains.
struct Sample {
    // Indexed by stage type, with entry 0 left over.
    std::array<int, 5> types{};
    int stages = 0, withWind = 0, traps = 0, fire = 0, electric = 0, laser = 0, platforms = 0;
    int movers = 0, vanishers = 0;
};

// Tallies 40 whole stages per league. Rules that must hold for every stage are checked inside the
// inner loop; shares and totals, which depend on chance, are checked afterwards with wide margins.
TEST_F(GeneratedStageTest, SampledStagesKeepTheirLeaguesRules) {
    constexpr int kStages = 40;
    for (int league = 1; league <= 10; ++league) {
        // The second value stays at 5 while the first runs from 1 to 10, and the stage must follow
        // the first.
        SetLeagues(league, 5);
        Sample s;
        for (int i = 0; i < kStages; ++i) {
            // No type is forced, so the league's own table picks it.
            GameStage& stage = Build();
            ++s.stages;
            const int type = stage.stageType();
            ++s.types[type];
            const std::array<int, 2> range = GameStage::PlatformCountRange(type);
            int active = 0;
            for (engine::Transform* child : stage._platforms->children()) {
                // A child's own flag stays set when its parent is switched off, so the container's
                // flag is checked as well.
                if (!child->gameObject().activeSelf() ||
                    !stage._platforms->gameObject().activeSelf())
                    continue;
                ++active;
                const engine::GameObject& go = child->gameObject();
                s.movers += go.GetComponent<gameplay::Stage_PlatformMoving>() != nullptr;
                s.vanishers += go.GetComponent<gameplay::Stage_PlatformDisappeared>() != nullptr;
            }
            EXPECT_GE(active, range[0]) << "league " << league << " type " << type;
            EXPECT_LT(active, range[1]) << "league " << league << " type " << type;
            // Feeds the check on how many platforms have a behaviour: for 120 platforms it expects
            // 60, give or take 22.
            s.platforms += active;
            EXPECT_GE(stage.startPoints().size(), 4u);
            // Every active platform adds one start point and the ground adds four, so three
            // platforms on a type 2 stage give seven.
            EXPECT_EQ(stage.startPoints().size(),
                      static_cast<size_t>(active + (type <= 3 ? 4 : 0)));
            EXPECT_EQ(stage.groundSize() > 0.f, type <= 3);
            s.withWind += stage.wind() != nullptr;
            for (const auto& t : stage.placedTraps()) {
                ++s.traps;
                s.fire += t.kind == TrapKind::Fire;
                s.electric += t.kind == TrapKind::ElectricPlatform;
                s.laser += t.kind == TrapKind::LaserGun;
                // Electric traps belong to platforms only, in every league.
                EXPECT_FALSE(t.kind == TrapKind::ElectricPlatform && t.onGround);
            }
            Dispose(stage);
        }
        const std::string at = "league " + std::to_string(league);
        for (int type = 1; type <= 4; ++type) {
            const int want = kTypeShares[league - 1][type - 1];
            if (want == 0) {
                EXPECT_EQ(s.types[type], 0) << at << " type " << type;
            } else if (want >= 30) {
                // Required only from 30 percent up. A 10 percent type comes up about four times in
                // 40 stages and can be absent by chance.
                EXPECT_GT(s.types[type], 0) << at << " type " << type;
            }
        }
        // About half the platforms get a behaviour; before Silver it is always movement.
        EXPECT_NEAR(s.movers + s.vanishers, s.platforms / 2, s.platforms / 6 + 2) << at;
        if (league <= 2) {
            EXPECT_EQ(s.vanishers, 0) << at;
        } else {
            EXPECT_GT(s.vanishers, 0) << at;
            EXPECT_GT(s.movers, 0) << at;
        }
        if (league <= 4) {
            EXPECT_EQ(s.withWind, 0) << at;
        } else {
            // Half of 40 stages with a quarter of slack: between 10 and 30 of them may have wind.
            EXPECT_NEAR(s.withWind, kStages / 2, kStages / 4) << at;
        }
        switch (league) {
            case 1:
                EXPECT_EQ(s.traps, 0) << at;
                break;
            case 2:
            case 5:
                // Comparing the total with a single kind shows that no other kind was placed,
                // without fixing how many there are.
                EXPECT_EQ(s.traps, s.fire) << at;
                break;
            case 3:
            case 6:
                EXPECT_EQ(s.traps, s.electric) << at;
                break;
            case 4:
            case 7:
                EXPECT_EQ(s.traps, s.laser) << at;
                break;
            case 8:
                // League 8 mixes fire and electric, so the absence of lasers is all that is
                // checked.
                EXPECT_EQ(s.laser, 0) << at;
                break;
            default:
                // The top two leagues mix kinds by place and by chance; it is enough that
                // something other than fire appears.
                EXPECT_GT(s.laser + s.electric, 0) << at;
                break;
        }
        if (league >= 2) {
            // The equalities above also hold when no trap was placed, so this makes sure there
            // were some.
            EXPECT_GT(s.traps, 0) << at;
        }
    }
}

// League 1 never draws type 3 by itself. Forcing the type changes the layout and the ground's
// width, while the traps still follow the league.
TEST_F(GeneratedStageTest, ForcedTypeThreeAtAnyLeagueUsesThatLeaguesTraps) {
    SetLeagues(1, 1);
    for (int i = 0; i < 10; ++i) {
        GameStage& s = Build(3);
        EXPECT_EQ(s.stageType(), 3);
        EXPECT_FLOAT_EQ(s.groundSize(), gameplay::stage_scene::kGroundScale[2]);
        EXPECT_TRUE(s.placedTraps().empty()) << "Wooden league: no traps even on type 3";
        Dispose(s);
    }
}

TEST_F(GeneratedStageTest, ElectricPlatformNeverTakesASecondTrapBelow) {
    SetLeagues(3, 3);  // platforms may only get electric traps here
    int electrified = 0;
    for (int i = 0; i < 60; ++i) {
        // Type 4 has no ground, so whatever traps this stage gets must sit on platforms.
        GameStage& s = Build(4);
        for (engine::Transform* child : s._platforms->children()) {
            int traps = 0;
            // Searching backwards from position 0 can match only at the start, so this counts the
            // children whose name begins with "trap_".
            for (engine::Transform* c : child->children())
                traps += c->gameObject().name().rfind("trap_", 0) == 0;
            EXPECT_LE(traps, 1) << child->gameObject().name();
            if (child->gameObject().name() == "electric_platform") {
                ++electrified;
                // The platform's name and its trap must agree: a platform named as electric
                // carries exactly one trap, which the limit above alone would not show.
                EXPECT_EQ(traps, 1);
            }
        }
        Dispose(s);
    }
    // Without at least one such platform the check on the name would never have run.
    EXPECT_GT(electrified, 0);
}

TEST_F(GeneratedStageTest, LeagueOutsideTheLadderPlaysAtTheNearestOneWithAWarning) {
    const struct { int asked, plays; } rows[] = {{0, 1}, {-4, 1}, {11, 10}, {99, 10}};
    for (const auto& row : rows) {
        SetLeagues(row.asked, 1);
        // Capture starts after the leagues are set, so the warning has to come from the build.
        testsupport::LogCapture log;
        GameStage& s = Build();
        EXPECT_EQ(s.league(), row.plays) << row.asked;
        // The warning names the league that was asked for, not the one played: asking for 99 plays
        // 10 but must report 99.
        EXPECT_TRUE(log.HasWarning("league " + std::to_string(row.asked))) << row.asked;
        EXPECT_GE(s.startPoints().size(), 4u);
        Dispose(s);
    }
}

}  // namespace
