// Platform behaviours through the real loop and Bullet: the moving platform's travel, its
// wait for the fight and what it carries; the vanishing platform's cycle.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "stage/stage_layers.h"
#include "stage/stage_platform.h"
#include "stage/stage_platform_disappeared.h"
#include "stage/stage_platform_moving.h"
#include "tests/stage/stage_fixture.h"

namespace {

using gameplay::StagePlatform;

// Runs platforms in the real frame loop and measures where they, and what stands on them, end up.
// Each test makes a platform, gives it a random behaviour and steps the loop, mostly with a battle
// that has not started, during which the platform must hold still. Setting the battle's started
// flag releases it. The tests read the behaviour's own fields for the drawn direction and times,
// and the carrying tests overwrite the end position to get a known direction.
class StagePlatformTest : public stage_test::StageTest {
  protected:
    // Every platform begins with the name "slot", so a later name such as "platform_moving" shows
    // that the behaviour renamed it.
    StagePlatform& MakePlatform(glm::vec3 top, glm::vec3 size = {4.f, 0.6f, 3.f}) {
        return StagePlatform::Create(world(), nullptr, "slot", top, size);
    }
    engine::Rigidbody& DropBox(glm::vec3 at) {
        auto& go = world().CreateObject("crate");
        go.transform().SetPosition(at);
        go.AddComponent<engine::BoxCollider>().SetSize(glm::vec3(0.8f));
        auto& rb = go.AddComponent<engine::Rigidbody>();
        // The crate cannot tip over or leave the plane of play, so its change in x and y comes
        // from being carried or from falling.
        rb.SetConstraints(engine::RigidbodyConstraints::FreezeRotation |
                          engine::RigidbodyConstraints::FreezePositionZ);
        return rb;
    }
};

TEST_F(StagePlatformTest, MoverWaitsForTheFightThenEasesExactlyTwoUnitsAndBack) {
    // Axis, direction and duration are drawn from the stream, so several seeds cover different
    // moves, each of them repeatable.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        random.Reseed(seed);
        auto& battle = AddBattle(false);
        StagePlatform& p = MakePlatform({1.f, 5.f, 0.f});
        p.AddRandomMove(random);
        auto* mover = p.gameObject().GetComponent<gameplay::Stage_PlatformMoving>();
        // The start and end positions are read only after these frames, when the mover has set
        // them up.
        eng().RunSeconds(1.5f);
        EXPECT_EQ(p.gameObject().name(), "platform_moving");
        EXPECT_EQ(p.gameObject().layer(), gameplay::stage_layers::kLayerCarrier);
        EXPECT_EQ(p.transform().position(), glm::vec3(1.f, 5.f, 0.f)) << "still before the fight";
        EXPECT_FALSE(mover->_moving);
        const glm::vec3 offset = mover->_enPos - mover->_stPos;
        // The two lengths add up to 2 and one of them is zero, so the travel is exactly 2 units
        // along a single axis, either way.
        EXPECT_FLOAT_EQ(std::abs(offset.x) + std::abs(offset.y), 2.f);
        EXPECT_TRUE(offset.x == 0.f || offset.y == 0.f);
        EXPECT_EQ(offset.z, 0.f);
        EXPECT_GE(mover->_time, 2.f);
        EXPECT_LE(mover->_time, 4.f);

        battle.started = true;
        float far = 0.f;
        // Two passes at 60 frames per second: a drawn time of 3 seconds gives 360 frames.
        const int frames = static_cast<int>(mover->_time * 2.f * 60.f);
        for (int i = 0; i < frames; ++i) {
            eng().Step();
            const glm::vec3 d = p.transform().position() - glm::vec3(1.f, 5.f, 0.f);
            far = std::max(far, glm::length(d));
            // Never off the line from start to end.
            EXPECT_LT(glm::length(d - offset * (glm::dot(d, offset) / 4.f)), 1e-3f);
        }
        // The largest distance shows both that the far end is reached and that it is not overshot.
        EXPECT_NEAR(far, 2.f, 0.01f) << "seed " << seed;
        EXPECT_LT(glm::length(p.transform().position() - glm::vec3(1.f, 5.f, 0.f)), 0.1f)
            << "back at the start after two passes";
        world().Destroy(p.gameObject());
        // The battle goes too, so the next seed's mover waits for its own unstarted battle.
        world().Destroy(battle.gameObject());
        eng().Step();
    }
}

TEST_F(StagePlatformTest, WithoutABattleTheMoverStartsAtOnce) {
    StagePlatform& p = MakePlatform({0.f, 5.f, 0.f});
    p.AddRandomMove(random);
    eng().RunSeconds(1.f);
    EXPECT_TRUE(p.gameObject().GetComponent<gameplay::Stage_PlatformMoving>()->_moving);
    // Only a small movement is required, since one second is less than a pass of 2 to 4 seconds
    // and the easing starts slowly.
    EXPECT_GT(glm::length(p.transform().position() - glm::vec3(0.f, 5.f, 0.f)), 0.05f);
}

TEST_F(StagePlatformTest, MoverCarriesWhatStandsOnIt) {
    StagePlatform& p = MakePlatform({0.f, 3.f, 0.f}, {6.f, 0.6f, 3.f});
    p.AddRandomMove(random);
    auto& battle = AddBattle(false);
    engine::Rigidbody& crate = DropBox({0.f, 3.6f, 0.f});
    eng().RunSeconds(1.f);  // the crate settles on the still platform
    auto* mover = p.gameObject().GetComponent<gameplay::Stage_PlatformMoving>();
    // Replaces the drawn target with 2 units to the right, so a vertical draw cannot turn this
    // into a lift test. It has to come after the first second, when _stPos is set, and before the
    // battle starts.
    mover->_enPos = mover->_stPos + glm::vec3(2.f, 0.f, 0.f);
    const float crateStart = crate.transform().position().x;
    battle.started = true;
    // Exactly one pass, which leaves the platform at its far end.
    eng().RunSeconds(mover->_time);
    EXPECT_NEAR(p.transform().position().x, 2.f, 0.05f);
    // The crate is moved by physics contact, so it is allowed more slack than the platform itself.
    EXPECT_NEAR(crate.transform().position().x - crateStart, 2.f, 0.35f) << "carried along";
    EXPECT_GT(crate.transform().position().y, 3.f) << "still on top";
}

TEST_F(StagePlatformTest, MoverCarriesAFighterOnTheCarrierLayer) {
    StagePlatform& p = MakePlatform({0.f, 3.f, 0.f}, {6.f, 0.6f, 3.f});
    p.AddRandomMove(random);
    auto& battle = AddBattle(false);
    gameplay::Player& fighter = AddFighter({0.f, 3.05f, 0.f});
    eng().RunSeconds(1.f);
    auto* mover = p.gameObject().GetComponent<gameplay::Stage_PlatformMoving>();
    // Leftwards here, so the two carrying tests together cover both directions.
    mover->_enPos = mover->_stPos + glm::vec3(-2.f, 0.f, 0.f);
    const float start = fighter.transform().position().x;
    battle.started = true;
    eng().RunSeconds(mover->_time);
    EXPECT_NEAR(fighter.transform().position().x - start, -2.f, 0.35f);
    EXPECT_GT(fighter.transform().position().y, 2.9f);
}

TEST_F(StagePlatformTest, VanishingPlatformBlinksSolidThenLetsGo) {
    auto& battle = AddBattle(false);
    StagePlatform& p = MakePlatform({0.f, 3.f, 0.f});
    p.AddRandomDisappeared(random);
    auto* vanish = p.gameObject().GetComponent<gameplay::Stage_PlatformDisappeared>();
    engine::Rigidbody& crate = DropBox({0.f, 3.6f, 0.f});
    eng().RunSeconds(3.f);
    EXPECT_EQ(p.gameObject().name(), "platform_disappear");
    EXPECT_FALSE(vanish->_moving) << "waits for the fight";
    EXPECT_TRUE(vanish->isSolid());
    EXPECT_TRUE(vanish->isModelShown());

    battle.started = true;
    eng().Step();
    EXPECT_TRUE(vanish->_moving);
    EXPECT_GE(vanish->visTimes, 3.f);
    EXPECT_LE(vanish->visTimes, 5.f);
    EXPECT_GE(vanish->disTimes, 3.f);
    EXPECT_LE(vanish->disTimes, 5.f);
    // Kept as plain values so the waits below follow this first cycle even if the fields change.
    const float vis = vanish->visTimes, dis = vanish->disTimes;

    // Stops a tenth of a second before the blink is due, when the model must still be shown
    // steadily.
    eng().RunSeconds(vis - 0.1f);
    EXPECT_TRUE(vanish->isSolid());
    EXPECT_TRUE(vanish->isModelShown());
    EXPECT_GT(crate.transform().position().y, 3.f);

    // The blink: the model flickers, the platform still holds.
    int toggles = 0, frames = 0;
    bool shown = vanish->isModelShown();
    // Carries the clock over the end of the visible time and into the blink, so the loop counts
    // only the blinking that remains.
    eng().RunSeconds(0.2f);
    // The frame limit makes a platform that never lets go fail the checks below instead of hanging
    // the test.
    while (vanish->isSolid() && frames < 400) {
        eng().Step();
        ++frames;
        if (vanish->isModelShown() != shown) ++toggles, shown = !shown;
        // Tested again after the step, because the platform may have let go during that very
        // frame.
        if (vanish->isSolid()) {
            EXPECT_GT(crate.transform().position().y, 3.f);
        }
    }
    // Two seconds are about 120 frames, or some 60 changes at one every two frames, so 20 is a
    // loose lower bound.
    EXPECT_GT(toggles, 20) << "blinks every two frames";
    EXPECT_NEAR(frames / 60.f, 2.f, 0.3f) << "about two seconds at a steady frame rate";

    EXPECT_FALSE(vanish->isModelShown());
    eng().RunSeconds(1.f);
    EXPECT_LT(crate.transform().position().y, 2.f) << "what stood on it falls";
    // With the second already spent, this ends about one second after the platform's return, well
    // inside a visible phase of at least 3 seconds.
    eng().RunSeconds(dis);
    EXPECT_TRUE(vanish->isSolid());
    EXPECT_TRUE(vanish->isModelShown());
}

}  // namespace
