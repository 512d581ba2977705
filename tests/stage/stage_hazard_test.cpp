// Traps and wind through the real loop, Bullet and the fighter's damage entry point: the
// cycles and their wait for the fight, damage by the player's league (fire, electric)
// against the battle's league (laser), the tick shared by a trap, god mode, the turret's
// side rule and shot cycle, and wind that only ever blows along x.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/game_stage.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "fighter/damage.h"
#include "fighter/player_state.h"
#include "stage/stage_env_wind.h"
#include "stage/stage_ground.h"
#include "stage/stage_platform.h"
#include "stage/stage_trap_electric_platform.h"
#include "stage/stage_trap_fire.h"
#include "stage/stage_trap_laser_gun.h"
#include "stage/stage_trap_laser_gun_laser.h"
#include "tests/stage/stage_fixture.h"

namespace {

using gameplay::GameStage;
using gameplay::Player;
using namespace gameplay::stage_scene;

// One onGotDamage event. The time is taken from the fixed clock, so the gaps between hits are
// measured in physics steps.
struct Hit {
    glm::vec3 at;
    float damage;
    bool critical;
    float time;
};

// Keeps a fighter where the test put it, so that it stays in a trap between ticks.
struct Pin : engine::Component {
    glm::vec3 spot{0.f};
    void FixedUpdate() override {
        auto* rb = gameObject().GetComponent<engine::Rigidbody>();
        // Resetting the position alone would let speed from gravity and shoves build up from step
        // to step.
        if (rb) rb->SetVelocity(glm::vec3(0.f));
        transform().SetPosition(spot);
    }
};

// Records every hit raised during a test, whoever takes it, so tests with several fighters must
// tell them apart by other means, such as each fighter's total_damageTaken.
class StageHazardTest : public stage_test::StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        listener = gameplay::IDamage::onGotDamage.Subscribe([this](glm::vec3 p, float d, bool c) {
            hits.push_back({p, d, c, engine::Time::fixedTime()});
        });
    }
    void TearDown() override {
        // The listener captures this fixture, so it is removed before the rest is torn down.
        gameplay::IDamage::onGotDamage.Unsubscribe(listener);
        StageTest::TearDown();
    }
    // Ground whose top is at y = 0, wide enough for every test.
    void AddGround(float x = 0.f) {
        auto& g = gameplay::StageGround::Create(world(), nullptr, {40.f, 2.f, 3.f});
        // A box 2 high centred at y = -1 has its top at 0; 40 wide, it reaches 20 to each side of
        // x.
        g.transform().SetPosition({x, -1.f, 0.f});
    }
    engine::GameObject& Place(const engine::ObjectTemplate& t, glm::vec3 at) {
        engine::GameObject& go = world().Instantiate(t);
        go.transform().SetPosition(at);
        return go;
    }
    Pin& PinFighter(Player& p) {
        auto& pin = p.gameObject().AddComponent<Pin>();
        // Set before the first FixedUpdate, since the default spot would pull the fighter to the
        // origin.
        pin.spot = p.transform().position();
        return pin;
    }

    std::vector<Hit> hits;
    engine::ListenerId listener = 0;
};

// Rows 4.75 and 12.25, and likewise 6.5 and 14, lie 7.5 s apart and expect the same phase: the
// cycle repeats with that period.
TEST_F(StageHazardTest, FireWaitsForTheFightThenIdlesWarnsAndBurnsOnItsPeriod) {
    auto& battle = AddBattle(false);
    auto& trap = *Place(FireTrapTemplate(), {}).GetComponent<gameplay::Stage_TrapFire>();
    EXPECT_EQ(trap.gameObject().layer(), 14);
    eng().RunSeconds(9.f);
    EXPECT_FALSE(trap.isBurning());
    EXPECT_FALSE(trap.isWarning());
    EXPECT_FALSE(trap._fire->activeSelf());

    battle.started = true;
    // Gives the trap a frame to see the fight start. It is not counted in `now`, so each row is
    // really sampled one frame late, which the distance from the phase changes absorbs.
    eng().Step();
    const struct {
        float at;  // seconds after the fight start
        bool warning, burning;
    } rows[] = {{2.f, false, false},  {4.75f, true, false},  {6.5f, false, true},
                {8.f, false, false},  {12.25f, true, false}, {14.f, false, true},
                {15.2f, false, false}};
    float now = 0.f;
    for (const auto& row : rows) {
        eng().RunSeconds(row.at - now);
        now = row.at;
        EXPECT_EQ(trap.isWarning(), row.warning) << row.at;
        EXPECT_EQ(trap.isBurning(), row.burning) << row.at;
        EXPECT_EQ(trap._fire->activeSelf(), row.burning) << row.at;
    }
}

TEST_F(StageHazardTest, FireRestartsFromIdleWhenReEnabled) {
    auto& trap = *Place(FireTrapTemplate(), {}).GetComponent<gameplay::Stage_TrapFire>();
    eng().RunSeconds(6.f);  // no battle: the cycle runs at once; now burning
    ASSERT_TRUE(trap.isBurning());
    // Switching off and on within one frame must reset the trap at once: the checks that follow
    // run before any step.
    trap.gameObject().SetActive(false);
    trap.gameObject().SetActive(true);
    EXPECT_FALSE(trap.isBurning());
    EXPECT_FALSE(trap._fire->activeSelf());
    eng().RunSeconds(3.5f);
    EXPECT_FALSE(trap.isWarning()) << "a full idle span again";
    EXPECT_FALSE(trap.isBurning());
    eng().RunSeconds(1.f);
    // This tells a restart from a resumed cycle. Had the old one kept running, it would be 6 + 4.5
    // = 10.5 s in, which is 3 s into its second round of 7.5 s and still idle.
    EXPECT_TRUE(trap.isWarning());
}

TEST_F(StageHazardTest, FireTickBelongsToTheTrapAndIsSharedByEveryoneInIt) {
    AddGround();
    auto& trap = *Place(FireTrapTemplate(), {}).GetComponent<gameplay::Stage_TrapFire>();
    // No stage sets the league here, so the test does: 5 x 3 = 15 per tick.
    trap.league = 3;
    Player& a = AddFighter({-0.3f, 0.f, 0.f});
    Player& b = AddFighter({0.3f, 0.f, 0.f});
    // Unpinned, the fighters would be shoved out of the fire by its first ticks.
    PinFighter(a);
    PinFighter(b);
    eng().RunSeconds(5.6f);  // into the burst (no battle: the cycle runs at once)
    ASSERT_TRUE(trap.isBurning());
    // Drops hits from the start of the burst, so that the count covers exactly the next 1.8 s.
    hits.clear();
    eng().RunSeconds(1.8f);
    // 1.8 s at one tick per 0.1 s gives about 18 hits. A tick kept per fighter would give about
    // 36.
    ASSERT_GE(hits.size(), 16u);
    EXPECT_LE(hits.size(), 19u) << "one tick per 0.1 s for both fighters together";
    for (size_t i = 1; i < hits.size(); ++i)
        EXPECT_GE(hits[i].time - hits[i - 1].time, 0.1f - 1e-3f) << i;
    for (const Hit& h : hits) {
        EXPECT_FLOAT_EQ(h.damage, 15.f) << "5 x the player's league";
        EXPECT_FALSE(h.critical);
    }
    // Both must have been hit, so the shared tick does not go to one fighter alone.
    EXPECT_GT(a.state().total_damageTaken, 0.f);
    EXPECT_GT(b.state().total_damageTaken, 0.f);
}

TEST_F(StageHazardTest, GodModeTakesNoTrapDamageAndIsNotShoved) {
    AddGround();
    auto& trap = *Place(FireTrapTemplate(), {}).GetComponent<gameplay::Stage_TrapFire>();
    // A fighter without god mode would lose 5 x 10 = 50 a tick, and the two seconds below run
    // through the burst.
    trap.league = 10;
    Player& p = AddFighter({0.3f, 0.f, 0.f});
    p.state().isGod = true;
    eng().RunSeconds(5.4f);
    // Measured after the fighter has had time to land, so only a shove can move it.
    const glm::vec3 before = p.transform().position();
    eng().RunSeconds(2.f);
    EXPECT_TRUE(hits.empty());
    EXPECT_FLOAT_EQ(p.state().total_damageTaken, 0.f);
    EXPECT_LT(std::abs(p.transform().position().x - before.x), 0.05f);
}

// The two leagues differ on purpose: 5 x 8 = 40 can only come from the player's, as the battle's
// would give 25.
TEST_F(StageHazardTest, StageFireHitsByThePlayersLeagueAndShovesAwayFromTheVent) {
    SetLeagues(5, 8);  // battle at Platinum, the player in Grandmaster
    gameplay::Stage_TrapFire* top = nullptr;
    // Trap placement depends on the seed, so stages are built until one has a ground fire trap
    // that points up. Rejected stages are disposed of before the next is built.
    for (uint32_t seed = 1; seed < 80 && !top; ++seed) {
        random.Reseed(seed);
        GameStage& s = Build(1);
        for (const auto& t : s.placedTraps())
            if (t.onGround && t.kind == GameStage::TrapKind::Fire &&
                t.object->transform().up().y > 0.9f)
                top = t.object->GetComponent<gameplay::Stage_TrapFire>();
        if (!top) Dispose(s);
    }
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->league, 8);
    const glm::vec3 vent = top->transform().position();
    Player& p = AddFighter(vent + glm::vec3(0.3f, 0.f, 0.f));
    // 600 frames are 10 s, longer than one full cycle, so a burst is certain to fall within them.
    ASSERT_TRUE(eng().RunUntil([&] { return !hits.empty(); }, 60 * 10));
    EXPECT_FLOAT_EQ(hits.front().damage, 40.f) << "5 x league 8";
    // The run stops at the first hit, so the total is still that of a single tick.
    EXPECT_FLOAT_EQ(p.state().total_damageTaken, 40.f);
    eng().RunSeconds(0.1f);
    EXPECT_GT(p.transform().position().x, vent.x + 0.3f) << "pushed away from the vent";
}

TEST_F(StageHazardTest, ElectricPlatformWrapsItsPlatformAndHitsByThePlayersLeague) {
    auto& battle = AddBattle(false);
    gameplay::StagePlatform& plat = gameplay::StagePlatform::Create(
        world(), nullptr, "slot", {0.f, 3.f, 0.f}, {4.f, 0.6f, 3.f});
    // The platform is the parent, and the trap fits its own box to the parent's collider; the
    // checks below compare the two.
    engine::GameObject& go = world().Instantiate(ElectricPlatformTemplate(), &plat.transform());
    auto& trap = *go.GetComponent<gameplay::Stage_TrapElectricPlatform>();
    trap.league = 6;
    Player& p = AddFighter({0.5f, 3.05f, 0.f});
    battle.fighters.push_back(&p);
    eng().RunSeconds(1.f);
    EXPECT_EQ(go.transform().localPosition(), plat.boxCollider()->center());
    // Being a tenth larger, the trigger reaches past the solid faces and can touch a fighter that
    // the platform itself keeps out.
    EXPECT_EQ(trap._boxCollider->size(), plat.boxCollider()->size() * 1.1f);
    EXPECT_TRUE(trap._boxCollider->isTrigger());
    EXPECT_EQ(go.layer(), 14);
    EXPECT_FALSE(plat.boxCollider()->isTrigger()) << "the platform stays solid";
    EXPECT_FALSE(trap.isLive()) << "idle until the fight starts";

    battle.started = true;
    // From the fight start the samples fall at 4.75 s (warning), 5.75 s (live) and 7.75 s (off
    // again).
    eng().RunSeconds(4.75f);
    EXPECT_TRUE(trap.isWarning());
    EXPECT_FALSE(trap.isLive());
    EXPECT_TRUE(hits.empty());
    eng().RunSeconds(1.f);
    EXPECT_TRUE(trap.isLive());
    ASSERT_FALSE(hits.empty()) << "the fighter standing on it is hit";
    EXPECT_FLOAT_EQ(hits.front().damage, 30.f) << "5 x league 6";
    eng().RunSeconds(2.f);
    EXPECT_FALSE(trap.isLive()) << "off again after two seconds live";
}

// A turret on the ground at the origin, with a quick aim, and one fighter for it.
class LaserTest : public StageHazardTest {
  protected:
    // The angle turns the turret about z: 0 stands upright, 180 hangs upside down and 90 lies on
    // its side. The short delays keep the tests from waiting long for a shot.
    gameplay::Stage_TrapLaserGun& MakeGun(glm::vec3 at, float upAngleDeg = 0.f) {
        engine::GameObject& go = Place(LaserGunTemplate(random), at);
        go.transform().SetEulerAngles({0.f, 0.f, upAngleDeg});
        auto& gun = *go.GetComponent<gameplay::Stage_TrapLaserGun>();
        gun.minShootDelay = 0.5f;
        gun.maxShootDelay = 0.6f;
        return gun;
    }
};

TEST_F(LaserTest, ShotHitsByTheBattlesLeagueWhateverThePlayersLeague) {
    SetLeagues(4, 9);  // free battle at Gold by a Legend player
    gameplay::Stage_TrapLaserGun* gun = nullptr;
    for (uint32_t seed = 1; seed < 80 && !gun; ++seed) {
        random.Reseed(seed);
        GameStage& s = Build(1);
        for (const auto& t : s.placedTraps())
            if (t.onGround && t.kind == GameStage::TrapKind::LaserGun)
                gun = t.object->GetComponent<gameplay::Stage_TrapLaserGun>();
        if (!gun) Dispose(s);
    }
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->league, 4);
    // Equal limits leave no random part in the delay.
    gun->minShootDelay = gun->maxShootDelay = 0.5f;
    const glm::vec3 at = gun->transform().position();
    // The fighter goes 4 units towards the middle of the stage, so a turret near either end still
    // has ground under its target.
    AddFighter(at + glm::vec3(at.x > 0.f ? -4.f : 4.f, 0.f, 0.f), 400.f);  // on the ground
    ASSERT_TRUE(eng().RunUntil([&] { return !hits.empty(); }, 60 * 12));
    // The battle's league 4 counts here, not the player's 9.
    EXPECT_FLOAT_EQ(hits.front().damage, gun->baseDmg * 4.f);
    EXPECT_FALSE(hits.front().critical);
}

// The side rule has a small tolerance: a target 0.1 past the turret's own height is still tracked,
// one 0.3 past it is not. The hanging turret mirrors this. The sideways one ignores a target even
// straight along its up axis, which a 90 degree turn points to -x.
TEST_F(LaserTest, TurretTracksOnlyFightersOnItsSide) {
    auto& up = MakeGun({0.f, 0.f, 0.f});
    auto& hanging = MakeGun({10.f, 5.f, 0.f}, 180.f);
    auto& sideways = MakeGun({-10.f, 2.f, 0.f}, 90.f);
    eng().Step();
    const struct {
        gameplay::Stage_TrapLaserGun* gun;
        glm::vec3 target;
        bool tracks;
    } rows[] = {
        {&up, {4, -0.3f, 0}, false},     {&up, {4, -0.1f, 0}, true},
        {&up, {-6, 8, 0}, true},         {&hanging, {14, 5.3f, 0}, false},
        {&hanging, {14, 5.1f, 0}, true}, {&hanging, {6, -3, 0}, true},
        {&sideways, {-14, 2, 0}, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.gun->OnMySide(row.target), row.tracks) << row.target.y;
    EXPECT_EQ(hanging._base->localRotation(), glm::quat(1, 0, 0, 0));

    // A fighter below a grounded turret does not turn its head.
    auto& battle = AddBattle(true);
    Player& low = AddFighter({5.f, -3.f, 0.f});
    // Without gravity the fighter stays below the turret for the whole run.
    low.rb().SetUseGravity(false);
    battle.fighters.push_back(&low);
    const glm::vec3 before = up._gunHead->forward();
    eng().RunSeconds(2.5f);
    // Compares directions, so any turn of the head would show as a length above zero.
    EXPECT_LT(glm::length(up._gunHead->forward() - before), 1e-4f);
}

TEST_F(LaserTest, NoNewShotWhileTheLastOneFlies) {
    auto& battle = AddBattle(true);
    auto& gun = MakeGun({0.f, 0.f, 0.f});
    Player& far = AddFighter({60.f, 0.5f, 0.f});  // beyond a shot's reach: nothing gets hit
    far.rb().SetUseGravity(false);
    battle.fighters.push_back(&far);
    // The gun reuses one shot object, so its active flag tells whether a shot is in flight.
    auto* shot = gun._laser.Get();
    int lastShots = 0;
    bool wasFlying = false;
    // Far enough in the past for the first shot to pass the interval check.
    float lastFire = -100.f;
    for (int frame = 0; frame < 60 * 22; ++frame) {
        eng().Step();
        if (gun.shotsFired() != lastShots) {
            EXPECT_FALSE(wasFlying) << "fired while a shot was still out";
            const float now = engine::Time::time();
            // With minShootDelay at 0.5 the bound is 3 + 3 + 0.5 - 0.1 = 6.4 s, the 0.1 leaving
            // room for frame rounding.
            EXPECT_GE(now - lastFire, 3.f + 3.f + gun.minShootDelay - 0.1f);
            lastFire = now;
            lastShots = gun.shotsFired();
            EXPECT_FLOAT_EQ(shot->dmg, gun.baseDmg * static_cast<float>(gun.league));
        }
        // Updated last, so that the check above sees the state before the step that fired.
        wasFlying = shot->gameObject().activeSelf();
    }
    // With fewer than two shots the interval check would never have compared a real pair.
    EXPECT_GE(lastShots, 2);
    EXPECT_TRUE(hits.empty());
}

TEST_F(LaserTest, ShotGoesWithItsTurret) {
    auto& gun = MakeGun({0.f, 0.f, 0.f});
    eng().Step();
    engine::Handle<gameplay::Stage_TrapLaserGun_Laser> shot = gun._laser;
    ASSERT_TRUE(shot);
    // As the shot is no child of the gun, destroying the gun does not take it along through the
    // hierarchy; the gun has to remove it itself.
    EXPECT_EQ(shot->transform().parent(), nullptr) << "the shot flies in world space";
    world().Destroy(gun.gameObject());
    eng().Step();
    EXPECT_FALSE(shot);
}

TEST_F(StageHazardTest, WindBlowsOnlyAlongXAndSparesGodMode) {
    AddGround();
    AddGround(100.f);  // the god-mode fighter stands apart, out of the other's way
    auto& battle = AddBattle(false);
    engine::GameObject& go = Place(WindTemplate(random), {});
    auto& wind = *go.GetComponent<gameplay::Stage_EnvWind>();
    // The short spans fit several gusts into the 12 s run: a calm and a gust take at most 0.5 + 2
    // = 2.5 s, which leaves room for the three expected below.
    wind.minWindStr = 12.f;
    wind.maxWindStr = 14.f;
    wind.minWindDelay = 0.3f;
    wind.maxWindDelay = 0.5f;
    wind.minWindTime = 1.5f;
    wind.maxWindTime = 2.f;
    Player& blown = AddFighter({0.f, 0.f, 0.f});
    Player& god = AddFighter({100.f, 0.f, 0.f});
    god.state().isGod = true;
    battle.fighters = {&blown, &god};
    eng().RunSeconds(3.f);
    EXPECT_EQ(wind.gusts(), 0) << "calm until the fight starts";
    EXPECT_FALSE(wind._windPlane->gameObject().activeSelf());

    battle.started = true;
    float pushedAlong = 0.f;
    bool planeSeen = false;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        // Positions are read before each step, so the checks look at one frame's movement, not at
        // the drift since the start.
        const float bx = blown.transform().position().x;
        const float gx = god.transform().position().x;
        eng().Step();
        // Calm frames are skipped: windDir and the movement are checked only while a gust blows.
        if (!wind.isBlowing()) continue;
        EXPECT_EQ(wind.windDir.y, 0.f);
        EXPECT_EQ(wind.windDir.z, 0.f);
        EXPECT_GE(std::abs(wind.windDir.x), 12.f);
        EXPECT_LE(std::abs(wind.windDir.x), 14.f);
        planeSeen |= wind._windPlane->gameObject().activeSelf();
        // The sign turns movement along the wind positive for both directions. A gust to -x that
        // moves the fighter by -0.02 adds 0.02, so gusts in opposite directions do not cancel out.
        pushedAlong += (blown.transform().position().x - bx) * (wind.windDir.x > 0 ? 1.f : -1.f);
        EXPECT_LT(std::abs(god.transform().position().x - gx), 1e-3f) << "god mode stays put";
    }
    EXPECT_GE(wind.gusts(), 3);
    EXPECT_TRUE(planeSeen);
    EXPECT_GT(pushedAlong, 1.f) << "the wind moves a fighter the way it blows";
    EXPECT_LT(std::abs(blown.transform().position().z), 1e-3f);
}

}  // namespace
