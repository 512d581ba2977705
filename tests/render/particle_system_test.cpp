// CPU particles, simulated headless: emission, bursts, stop, clear, lifetime, gravity.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "tests/support/headless.h"

namespace {

using engine::ParticleSystem;
using testsupport::HeadlessTest;

// Simulates particle systems frame by frame without a window and compares counts, flags and
// positions with values worked out by hand. Make returns a system on an inactive object, a test
// sets its fields, and Activate lets it start. Activation by itself emits nothing: play and any
// burst happen in the next Step, so the times checked afterwards run from the end of that step.
// The engine is shared by the cases of a test, so a looping test destroys its object before the
// next round.
constexpr float kFrame = 1.f / 60.f;  // the headless frame

class ParticleTest : public HeadlessTest {
  protected:
    ParticleSystem& Make(bool playOnAwake = true) {
        auto& go = world().CreateObject("fx");
        go.SetActive(false);  // configure before the first Update plays it
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.playOnAwake = playOnAwake;
        // With no steady emission and a lifetime longer than a test runs, the count changes only
        // through what the test itself sets up.
        ps.emissionRate = 0.f;
        ps.startLifetime = 100.f;
        return ps;
    }
    void Activate(ParticleSystem& ps) { ps.gameObject().SetActive(true); }
};

TEST_F(ParticleTest, RateEmitsParticlesPerSecondOfScaledTime) {
    struct Case {
        float rate;
        float seconds;
        float timeScale;
    };
    // At 10 per second over 1 s with time at half speed, 60 frames give 10 * 60 / 60 * 0.5 = 5
    // particles; at scale 0 none are expected.
    const Case cases[] = {{10.f, 1.f, 1.f}, {30.f, 2.f, 1.f}, {10.f, 1.f, 0.5f}, {10.f, 1.f, 0.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.rate << "/s for " << c.seconds << " s at scale " << c.timeScale);
        auto& ps = Make();
        ps.emissionRate = c.rate;
        Activate(ps);
        // This step still runs at scale 1 and is not part of the expected count. The tolerance of
        // one particle below leaves room for what it adds and for the fraction not yet emitted.
        eng().Step();  // plays
        ASSERT_TRUE(ps.isEmitting());
        engine::Time::SetTimeScale(c.timeScale);
        // The added half rounds to the nearest frame; a float quotient just under 60 would
        // otherwise be cut to 59.
        const int frames = static_cast<int>(c.seconds / kFrame + 0.5f);
        eng().RunFrames(frames);
        const float expected = c.rate * frames * kFrame * c.timeScale;
        EXPECT_NEAR(ps.particleCount(), expected, 1.01f) << "within one particle";
        // The scale is set through a static call, not on this system, so it is put back before the
        // next case starts playing.
        engine::Time::SetTimeScale(1.f);
        world().Destroy(ps.gameObject());
        eng().Step();
    }
}

TEST_F(ParticleTest, BurstAtPlayAndParticlesDieAfterTheirLifetime) {
    auto& ps = Make();
    ps.burstCount = 25;
    ps.startLifetime = 0.5f;
    ps.looping = false;
    ps.duration = 0.2f;
    Activate(ps);
    EXPECT_EQ(ps.particleCount(), 0) << "played in the next Update";
    EXPECT_TRUE(ps.isPlaying());
    eng().Step();
    EXPECT_EQ(ps.particleCount(), 25);
    // At 0.3 s the 0.2 s of emission are over but the burst, which lives 0.5 s, is not. The
    // further 0.25 s below bring its age to 0.55 s, past its end.
    eng().RunSeconds(0.3f);
    EXPECT_FALSE(ps.isEmitting()) << "a non-looping system ends after its duration";
    EXPECT_TRUE(ps.isPlaying()) << "while its particles live";
    EXPECT_EQ(ps.particleCount(), 25);
    eng().RunSeconds(0.25f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleTest, LoopingSystemBurstsAtEveryCycle) {
    auto& ps = Make();
    ps.burstCount = 4;
    ps.duration = 0.5f;
    Activate(ps);
    eng().Step();
    EXPECT_EQ(ps.particleCount(), 4);
    // Cycles begin at 0.5 s and 1.0 s, so 4 + 4 + 4 = 12. The extra 0.05 s keeps the second start
    // clear of rounding, and the long lifetime keeps the earlier bursts in the count.
    eng().RunSeconds(1.05f);  // two more cycle starts
    EXPECT_EQ(ps.particleCount(), 12);
}

TEST_F(ParticleTest, StopEndsEmissionButLiveParticlesFinish) {
    auto& ps = Make();
    ps.emissionRate = 20.f;
    ps.startLifetime = 1.f;
    Activate(ps);
    eng().RunSeconds(0.5f);
    const int live = ps.particleCount();
    // About 10 are expected from 20 per second over half a second; the loose bound does not depend
    // on the exact frame of each birth.
    ASSERT_GT(live, 5);
    ps.Stop();
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying());
    // The oldest particle is about 0.7 s old after this, still under its lifetime of 1 s. One more
    // second outlasts even the youngest.
    eng().RunSeconds(0.2f);
    EXPECT_GT(ps.particleCount(), 0);
    EXPECT_LE(ps.particleCount(), live) << "no new particles";
    eng().RunSeconds(1.f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    ps.Play();
    eng().RunSeconds(0.5f);
    EXPECT_GT(ps.particleCount(), 5) << "Play resumes emission";
}

TEST_F(ParticleTest, ClearEmitAndTheParticleCap) {
    auto& ps = Make(false);
    ps.maxParticles = 10;
    Activate(ps);
    eng().Step();
    EXPECT_FALSE(ps.isPlaying()) << "no playOnAwake";
    // Emit works on a system that is not playing and takes effect at once, without a Step. Of the
    // 50 asked for next, 6 fit under the cap of 10.
    ps.Emit(4);
    EXPECT_EQ(ps.particleCount(), 4);
    ps.Emit(50);
    EXPECT_EQ(ps.particleCount(), 10);
    ps.Clear();
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleTest, DisablingClearsAndEnablingPlaysAfresh) {
    auto& ps = Make();
    ps.burstCount = 3;
    Activate(ps);
    eng().Step();
    ASSERT_EQ(ps.particleCount(), 3);
    ps.gameObject().SetActive(false);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    ps.gameObject().SetActive(true);
    eng().Step();
    // Had the old burst survived the switch, this would read 6.
    EXPECT_EQ(ps.particleCount(), 3);
}

TEST_F(ParticleTest, ParticlesMoveFromTheEmitterAndFallWithGravity) {
    auto& ps = Make();
    // In world space the stored positions compare directly with world coordinates, here with the
    // emitter at (5, 1, 0).
    ps.simulationSpace = engine::SimulationSpace::World;
    ps.gameObject().transform().SetPosition({5.f, 1.f, 0.f});
    ps.burstCount = 1;
    ps.startSpeed = 0.f;
    ps.gravityModifier = 1.f;
    auto& mover = Make();
    mover.simulationSpace = engine::SimulationSpace::World;
    mover.burstCount = 1;
    mover.startSpeed = 2.f;
    mover.shapeAngle = 0.f;  // straight along forward (+z)
    Activate(ps);
    Activate(mover);
    eng().Step();
    ASSERT_EQ(ps.particleCount(), 1);
    // An exact match is possible because a newborn particle is not moved in the frame of its
    // birth.
    EXPECT_EQ(ps.particles()[0].position, glm::vec3(5.f, 1.f, 0.f)) << "born at the emitter";
    const int frames = 30;
    eng().RunFrames(frames);
    const float t = frames * kFrame;
    const glm::vec3 fallen = ps.particles()[0].position;
    EXPECT_NEAR(fallen.x, 5.f, 1e-4f);
    // After t = 0.5 s the fall is 0.5 * 9.81 * 0.25, about 1.23. The wide tolerance allows for
    // velocity being applied in frame steps, which strays from the exact curve by a few
    // hundredths.
    EXPECT_NEAR(fallen.y, 1.f - 0.5f * 9.81f * t * t, 0.1f);
    const glm::vec3 moved = mover.particles()[0].position;
    // The tight tolerance also pins down the start: one frame of motion too many would add 2 / 60,
    // about 0.033.
    EXPECT_NEAR(moved.z, 2.f * t, 1e-3f);
    EXPECT_NEAR(moved.x, 0.f, 1e-4f);
}

TEST_F(ParticleTest, FadeAndSizeFollowTheAge) {
    auto& ps = Make();
    ps.burstCount = 1;
    ps.startLifetime = 1.f;
    ps.startSize = 2.f;
    ps.endSizeFactor = 0.5f;
    ps.startColor = {1.f, 0.5f, 0.f, 0.8f};
    Activate(ps);
    eng().Step();
    eng().RunSeconds(0.5f);
    const auto& p = ps.particles().at(0);
    // The fraction comes from the particle's own age, so the checks do not rely on how many frames
    // ran. Near one half, alpha is about 0.8 * 0.5 = 0.4 and size about 2 * 0.75 = 1.5.
    const float age = p.age / p.lifetime;
    EXPECT_NEAR(ps.CurrentColor(p).a, 0.8f * (1.f - age), 1e-4f);
    EXPECT_EQ(glm::vec3(ps.CurrentColor(p)), glm::vec3(1.f, 0.5f, 0.f));
    EXPECT_NEAR(ps.CurrentSize(p), 2.f * (1.f - 0.5f * age), 1e-4f);
    // The switch is read when the colour is asked for, so it changes a live particle without
    // another Step.
    ps.fadeOut = false;
    EXPECT_FLOAT_EQ(ps.CurrentColor(p).a, 0.8f);
}

}  // namespace
