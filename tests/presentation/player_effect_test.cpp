// A fighter's effects following its events, the training dummy and the skin record.
#include <gtest/gtest.h>

#include <fstream>
#include <glm/geometric.hpp>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "fighter/player_state.h"
#include "fighter/presentation/player_dummy.h"
#include "fighter/presentation/player_skin.h"
#include "tests/presentation/fighter_look_support.h"
#include "tests/support/log_capture.h"

namespace {

using gameplay::Player;
using gameplay::PlayerDummy;
using gameplay::PlayerEffect;

// Fixture for fighter effects. Tests mostly raise a Player's events by hand and then read the
// fields of its PlayerEffect, so an effect can be checked without playing out a fight.
class PlayerEffectTest : public looktest::FighterLookTest {
  protected:
    PlayerEffect& EffectsOf(Player& p) { return *p.gameObject().GetComponent<PlayerEffect>(); }
    // Lands a hit with the fighter's current attack record.
    void Hit(Player& p, bool critical, float charge) {
        // Charge, critical flag and direction are stored before the raise because the event itself
        // carries only the hit point.
        auto& s = p.state();
        s.exChargTimes = charge;
        s.attackInfo.critical = critical;
        s.attackInfo.direction = {1.f, 0.5f, 0.f};
        p.event_AttackHitTarget.Raise({3.f, 1.f, 0.f});
    }
};

TEST_F(PlayerEffectTest, WithoutAFighterItWarnsAndDoesNothing) {
    // Capture starts before the component exists, so a warning from any point in its start-up is
    // seen.
    testsupport::LogCapture log;
    auto& o = world().CreateObject("stray");
    auto& fx = o.AddComponent<PlayerEffect>();
    eng().Step();
    EXPECT_TRUE(log.HasWarning("No Player Component"));
    EXPECT_FALSE(fx._attackHit) << "no copies made";
}

TEST_F(PlayerEffectTest, EffectsStartHiddenAndTakeTheFightersColour) {
    const glm::vec4 team(0.9f, 0.3f, 0.1f, 1.f);
    Player& p = MakeFighter("Stickman", team);
    PlayerEffect& fx = EffectsOf(p);
    EXPECT_FALSE(fx._dash->activeSelf());
    EXPECT_FALSE(fx._smokeTrail->isEmitting());
    EXPECT_FALSE(fx._attackCharging->activeSelf());
    // The three copies are checked for null first, since the next two expectations dereference
    // them.
    for (auto* copy : {fx._attackHit.Get(), fx._attackHitMore.Get(), fx._enterGround.Get()}) {
        ASSERT_NE(copy, nullptr);
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->transform().parent(), nullptr) << "copies outlive the fighter";
    }
    const auto* trail = fx._dash->GetComponent<engine::TrailRenderer>();
    // Only red, green and blue are compared, which leaves the trail's alpha free to differ from
    // the team colour. The smoke below must match in all four channels.
    EXPECT_EQ(glm::vec3(trail->startColor), glm::vec3(team));
    EXPECT_EQ(glm::vec3(trail->endColor), glm::vec3(team));
    EXPECT_EQ(fx._smokeTrail->startColor, team);
}

TEST_F(PlayerEffectTest, AimDashAndKnockShowTheirEffectsUntilTheyEnd) {
    Player& p = MakeFighter();
    PlayerEffect& fx = EffectsOf(p);
    p.event_AimingStart.Raise();
    EXPECT_TRUE(fx._attackCharging->activeSelf());
    p.event_AimingEnd.Raise();
    EXPECT_FALSE(fx._attackCharging->activeSelf());
    p.event_DashStart.Raise();
    EXPECT_TRUE(fx._dash->activeSelf());
    p.event_DashEnd.Raise();
    EXPECT_FALSE(fx._dash->activeSelf());
    p.event_KnockStart.Raise();
    // Particles appear over time, so some frames must pass before the count can rise above zero.
    eng().RunFrames(10);
    EXPECT_TRUE(fx._smokeTrail->isEmitting());
    EXPECT_GT(fx._smokeTrail->particleCount(), 0);
    p.event_KnockEnd.Raise();
    EXPECT_FALSE(fx._smokeTrail->isEmitting());
}

TEST_F(PlayerEffectTest, GoingOutStopsEverything) {
    Player& p = MakeFighter();
    PlayerEffect& fx = EffectsOf(p);
    p.event_AimingStart.Raise();
    p.event_DashStart.Raise();
    p.event_KnockStart.Raise();
    eng().Step();
    // No end event is raised for the aim, the dash or the knock, so the out event alone has to
    // switch off all three.
    p.event_OnOut.Raise();
    EXPECT_FALSE(fx._attackCharging->activeSelf());
    EXPECT_FALSE(fx._dash->activeSelf());
    EXPECT_FALSE(fx._smokeTrail->isEmitting());
}

TEST_F(PlayerEffectTest, LandingPuffAppearsWhereTheFighterLandsAndHidesItself) {
    Player& p = MakeFighter();
    PlayerEffect& fx = EffectsOf(p);
    p.event_EnterGround.Raise({2.f, 0.f, 0.f});
    EXPECT_TRUE(fx._enterGround->activeSelf());
    EXPECT_EQ(fx._enterGround->transform().position(), glm::vec3(2.f, 0.f, 0.f));
    // One second is an upper bound for the puff to hide; the test does not pin its exact length.
    eng().RunSeconds(1.f);
    EXPECT_FALSE(fx._enterGround->activeSelf());
}

TEST_F(PlayerEffectTest, TwoCriticalHitsInARowBothShowTheDoubleSizeSpark) {
    Player& p = MakeFighter();
    PlayerEffect& fx = EffectsOf(p);
    // The second hit comes five frames after the first and reuses the same copy. A scale
    // multiplied on each hit would reach 4 on the second pass instead of 2.
    for (int i = 0; i < 2; ++i) {
        Hit(p, true, 0.f);
        EXPECT_TRUE(fx._attackHit->activeSelf()) << i;
        EXPECT_EQ(fx._attackHit->transform().localScale(), glm::vec3(2.f)) << i;
        EXPECT_EQ(fx._attackHit->transform().position(), glm::vec3(3.f, 1.f, 0.f));
        eng().RunFrames(5);
    }
    // An ordinary hit straight after critical ones must set the scale back to 1, because the copy
    // still holds 2 from the last hit.
    Hit(p, false, 0.f);
    EXPECT_EQ(fx._attackHit->transform().localScale(), glm::vec3(1.f));
    // The spark flies along the attack.
    const glm::vec3 f = fx._attackHit->transform().forward();
    // A dot product above 0.99 allows about 8 degrees between the spark and the attack. The
    // direction is normalised because (1, 0.5, 0) is longer than 1.
    EXPECT_GT(glm::dot(f, glm::normalize(glm::vec3(1.f, 0.5f, 0.f))), 0.99f);
}

TEST_F(PlayerEffectTest, AHitAfterALongAimShowsTheStrongSparkCriticalOrNot) {
    for (bool critical : {false, true}) {
        // A new fighter per pass means the plain spark cannot be left over from the previous one.
        Player& p = MakeFighter();
        PlayerEffect& fx = EffectsOf(p);
        // A charge of 0.9 selects the strong spark, where the zero charge of the previous test
        // selects the plain one. The critical flag must not change that choice.
        Hit(p, critical, 0.9f);
        EXPECT_TRUE(fx._attackHitMore->activeSelf()) << critical;
        EXPECT_FALSE(fx._attackHit->activeSelf()) << critical;
        eng().RunSeconds(1.f);
        EXPECT_FALSE(fx._attackHitMore->activeSelf()) << "hides itself";
    }
}

TEST_F(PlayerEffectTest, StopTimeHalvesTheClockForAFifthOfARealSecond) {
    Player& p = MakeFighter();
    PlayerEffect& fx = EffectsOf(p);
    fx.StartRoutine(fx.StopTime());
    // The scale is already halved before any frame runs, so the routine must reach its first wait
    // inside StartRoutine.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    // At 60 frames a second, 11 frames are 0.183 s, just short of the fifth of a second, and 14
    // are 0.233 s, just past it. A wait counted in the halved game time would need 24 frames and
    // fail the last check.
    eng().RunFrames(11);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    eng().RunFrames(3);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
}

class PlayerCharacterStandaloneTest : public testsupport::HeadlessTest {};

class DummyTest : public testsupport::HeadlessTest {
  protected:
    // Assembles the dummy by hand, with the collider and body in place before PlayerDummy is
    // added. Without gravity or angular drag it stays at its start point and its spin changes only
    // when it is hit.
    PlayerDummy& MakeDummy() {
        auto& o = world().CreateObject("dummy");
        o.transform().SetPosition({0.f, 1.f, 0.f});
        o.AddComponent<engine::BoxCollider>();
        auto& body = o.AddComponent<engine::Rigidbody>();
        body.SetUseGravity(false);
        body.SetAngularDrag(0.f);
        auto& d = o.AddComponent<PlayerDummy>();
        eng().Step();
        return d;
    }
};

TEST_F(DummyTest, EachHitWithinTwoSecondsSpinsItHarderThenItForgets) {
    PlayerDummy& d = MakeDummy();
    auto* body = d.gameObject().GetComponent<engine::Rigidbody>();
    int raised = 0;
    // The event is static, shared by whatever deals in IDamage, and the subscriber holds a
    // reference to a local counter, so it must be cleared before the test returns.
    gameplay::IDamage::onGotDamage.Subscribe(
        [&](glm::vec3 at, float dmg, bool crit) {
            ++raised;
            EXPECT_EQ(at, glm::vec3(0.f, 1.f, 0.f));
            EXPECT_FLOAT_EQ(dmg, 20.f);
            EXPECT_TRUE(crit);
        });
    float lastPow = 0.f;
    for (int i = 0; i < 3; ++i) {
        // Spin carries over between hits, so each hit is judged by the change it makes, not by the
        // total.
        const float before = body->angularVelocity().z;
        EXPECT_FLOAT_EQ(d.GotDamage({1.f, 0.f, 0.f}, 20.f, 40.f, true), 20.f);
        EXPECT_GT(d.blowPow, lastPow) << "hit " << i;
        // The first hit gives blowPow 2 + 20/250*10 + 5 = 7.8 and so adds 39 to the spin; the
        // second gives 8.6 and adds 43.
        EXPECT_NEAR(body->angularVelocity().z - before, d.blowPow * 5.f, 1e-3f);
        lastPow = d.blowPow;
        // Half a second is well inside the two-second memory, so the damage total keeps growing
        // from hit to hit.
        eng().RunSeconds(0.5f);
    }
    EXPECT_EQ(raised, 3);
    EXPECT_FLOAT_EQ(d._totalDmgTaken, 60.f);
    // blowPow = 40/20 + 60/250*10 + 5
    EXPECT_NEAR(d.blowPow, 2.f + 60.f / 250.f * 10.f + 5.f, 1e-4f);
    // Together with the half second after the last hit this makes 2.6 s without damage, enough for
    // the total to reset.
    eng().RunSeconds(2.1f);
    EXPECT_FLOAT_EQ(d._totalDmgTaken, 0.f);
    // Cleared before the next hit, which is not critical and would fail the subscriber's check.
    gameplay::IDamage::onGotDamage.Clear();
    d.GotDamage({-1.f, 0.f, 0.f}, 20.f, 40.f, false);
    EXPECT_NEAR(d.blowPow, 2.f + 20.f / 250.f * 10.f + 5.f, 1e-4f) << "from 0 again";
}

TEST_F(DummyTest, AHitFromTheRightSpinsTheOtherWay) {
    PlayerDummy& d = MakeDummy();
    auto* body = d.gameObject().GetComponent<engine::Rigidbody>();
    // The sign of the direction's x decides the sign of the spin: hits towards +x turn it
    // positively about z, this one negatively.
    d.GotDamage({-1.f, 0.f, 0.f}, 10.f, 10.f, false);
    EXPECT_LT(body->angularVelocity().z, 0.f);
}

TEST_F(DummyTest, TheBuiltDummySpinsInPlaceAndSlowsDown) {
    PlayerDummy& d = PlayerDummy::Create(world(), {2.f, 1.f, 0.f});
    eng().Step();
    d.GotDamage({1.f, 0.f, 0.f}, 30.f, 30.f, false);
    eng().RunSeconds(0.3f);
    auto* body = d.gameObject().GetComponent<engine::Rigidbody>();
    const float early = body->angularVelocity().z;
    // The built dummy does have drag: it must still spin fast after 0.3 s, yet lose over four
    // fifths of that speed in the next two seconds.
    EXPECT_GT(early, 10.f);
    EXPECT_NEAR(glm::length(d.transform().position() - glm::vec3(2.f, 1.f, 0.f)), 0.f, 1e-3f);
    EXPECT_NEAR(d.transform().forward().y, 0.f, 1e-3f) << "turns about the depth axis only";
    eng().RunSeconds(2.f);
    EXPECT_LT(body->angularVelocity().z, early * 0.2f);
}

// Runs the whole path from aiming through the dash to the dummy's damage, with no call to
// GotDamage from the test.
TEST_F(PlayerEffectTest, AFightersDashHitsTheDummyAndItSpins) {
    Player& p = MakeFighter();
    p.SetStats({10.f, 20.f, 0.f, 50.f, 0.f, 0.5f});
    PlayerDummy& d = PlayerDummy::Create(world(), {2.2f, 0.85f, 0.f});
    eng().Step();
    ASSERT_TRUE(p.StartAiming());
    // The aim is repeated on each of 20 frames, so the charge has time to build before the dash is
    // released.
    for (int i = 0; i < 20; ++i) {
        p.OnAiming({1.f, 0.1f, 0.f});
        eng().Step();
    }
    p.StartDash();
    // blowPow is zero until the first hit, so a positive value marks contact. The wait gives up
    // after 90 frames.
    ASSERT_TRUE(eng().RunUntil([&] { return d.blowPow > 0.f; }, 90)) << "the dash reaches it";
    EXPECT_GT(d._totalDmgTaken, 0.f);
    eng().RunFrames(5);
    EXPECT_GT(d.gameObject().GetComponent<engine::Rigidbody>()->angularVelocity().z, 1.f);
}

TEST_F(PlayerCharacterStandaloneTest, AModelWithoutAFighterStillAnimates) {
    auto& holder = world().CreateObject("stats screen figure");
    // The figure is built under a plain object with no Player, so its player link has to stay
    // empty and the animation must run without it.
    auto& root = gameplay::PlayerCharacter::Build(world(), holder.transform(),
                                                  gameplay::FigureStyle::Robot, 1);
    auto* m = root.GetComponent<gameplay::PlayerCharacter>();
    eng().Step();
    EXPECT_FALSE(m->player);
    m->PlayAttack();
    eng().Step();
    EXPECT_TRUE(m->animator()->IsInState("Attack"));
    // The attack plays once and has to return to Idle by itself within 0.6 s.
    eng().RunSeconds(0.6f);
    EXPECT_TRUE(m->animator()->IsInState("Idle")) << m->animator()->GetCurrentStateName();
}

TEST_F(DummyTest, NonsenseDamageIsIgnored) {
    PlayerDummy& d = MakeDummy();
    // Comparisons with NaN are false, so a test such as "damage <= 0" would let it through, and
    // once added it would turn the running total into NaN.
    EXPECT_FLOAT_EQ(d.GotDamage({1.f, 0.f, 0.f}, std::nanf(""), 10.f, false), 0.f);
    EXPECT_FLOAT_EQ(d._totalDmgTaken, 0.f);
}

class SkinTest : public testsupport::HeadlessTest {};

TEST_F(SkinTest, ThePackagedSkinIsTheSameForEveryFighter) {
    testsupport::LogCapture log;
    const auto a = gameplay::PlayerSkin::GetSkin(0);
    const auto b = gameplay::PlayerSkin::GetSkin(3);
    ASSERT_NE(a->material, nullptr);
    EXPECT_EQ(a->material->name, "skin-000");
    EXPECT_EQ(a->material->color, b->material->color);
    EXPECT_NEAR(a->material->color.g, 0.84f, 1e-5f);
    EXPECT_FALSE(a->material->lit);
    // The fallback material comes with a warning, so a count of zero shows that the packaged
    // record was really read.
    EXPECT_EQ(log.WarningCount(), 0);
}

TEST_F(SkinTest, AMissingOrBrokenRecordFallsBackWithAWarning) {
    for (const char* text : {"", "{\"color\": [1, \"x\", 0, 1]}", "not json"}) {
        const auto assets = testsupport::MakeTempDir("assets");
        // With no text nothing is written, which gives the missing-record case. The others cover a
        // wrong type inside valid JSON and text that does not parse.
        if (*text) {
            std::filesystem::create_directories(assets / "PlayerSkin");
            std::ofstream(assets / "PlayerSkin" / "skin-000.json") << text;
        }
        engine::EngineConfig config;
        config.assetDir = assets;
        StartEngine(config);
        // Created after the engine has started, so warnings from start-up cannot satisfy the count
        // below.
        testsupport::LogCapture log;
        const auto skin = gameplay::PlayerSkin::GetSkin(0);
        ASSERT_NE(skin->material, nullptr);
        EXPECT_EQ(skin->material->color, gameplay::PlayerSkin::DefaultMaterial()->color);
        EXPECT_GE(log.WarningCount(), 1) << text;
        std::filesystem::remove_all(assets);
    }
}

}  // namespace
