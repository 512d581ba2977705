// The battle's fighter sounds: which clip, volume and pitch each broadcast plays, the clash
// block, the knocked threshold, grunts, and silence while effects are off.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "fighter/player_event.h"
#include "presentation/audio_manager.h"
#include "fighter/presentation/game_play_audio.h"
#include "tests/support/headless.h"

namespace {

using gameplay::AudioManager;
using gameplay::GamePlayAudio;
using gameplay::PlayerEvent;

// Puts a manager and the fighter sounds in an otherwise empty world and reads results from the
// audio system's play log. Tests raise the PlayerEvent broadcasts by hand, so no fighter or battle
// is needed.
class GamePlayAudioTest : public testsupport::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        manager = &world().CreateObject("AudioManager").AddComponent<AudioManager>();
        audio = GamePlayAudio::Create(world()).GetComponent<GamePlayAudio>();
        // Whatever was logged while the two objects were created must not count towards a test's
        // plays.
        log().ClearPlayLog();
    }
    void TearDown() override {
        // The broadcasts are static and outlive the world, so subscribers are dropped before the
        // base class tears the engine down. A handler left behind would be called by a later test.
        PlayerEvent::ClearAllEvents();
        HeadlessTest::TearDown();
    }
    engine::AudioSystem& log() { return *engine::AudioSystem::Current(); }
    std::vector<engine::AudioPlayRecord> Plays() {
        return {log().playLog().begin(), log().playLog().end()};
    }
    int Count(const std::string& prefix) {
        int n = 0;
        // rfind with position 0 can match only at the start, so this is a prefix test: "grunt_"
        // counts every clip whose name begins that way.
        for (const auto& r : log().playLog()) n += r.clip.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    AudioManager* manager = nullptr;
    GamePlayAudio* audio = nullptr;
};

struct BroadcastCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*raise)();
    const char* clip;
    float pitchMin, pitchMax;
    float volume;  // effective volume of the play (effects source at volume 1)
};

// The hit and critical hit share a clip but have separate pitch ranges (up to 1.1, from 1.2), so
// the pitch tells them apart. The knock is raised with 0.6 because knocks of 0.5 or less make no
// sound.
const BroadcastCase kBroadcasts[] = {
    {"hit", [] { PlayerEvent::AttackHit.Raise(12.f, false); }, "sfx_attack_hit", 0.75f, 1.1f, 1.f},
    {"criticalHit", [] { PlayerEvent::AttackHit.Raise(12.f, true); }, "sfx_attack_hit", 1.2f, 1.5f,
     1.f},  // x1.1 is clamped to full volume
    {"clash", [] { PlayerEvent::AttackCrash.Raise(); }, "sfx_attack_clash", 1.f, 1.f, 1.f},
    {"knocked", [] { PlayerEvent::OnKnocked.Raise(0.6f); }, "sfx_knocked", 0.8f, 1.25f, 1.f},
    {"out", [] { PlayerEvent::OnOut.Raise(); }, "sfx_dead", 1.f, 1.f, 1.f},
    {"blowToDead", [] { PlayerEvent::OnBlowToDead.Raise(); }, "sfx_blow_to_dead", 1.f, 1.f, 1.f},
    {"respawn", [] { PlayerEvent::OnRespawn.Raise(); }, "sfx_rebirth", 1.f, 1.f, 1.f},
};

class BroadcastTest : public GamePlayAudioTest,
                      public ::testing::WithParamInterface<BroadcastCase> {};

TEST_P(BroadcastTest, PlaysItsClipAtItsPitch) {
    const BroadcastCase c = GetParam();
    // Pitch is drawn at random for some rows, so one play could fall in range by luck; twelve
    // rounds make a wrong range likely to show.
    for (int i = 0; i < 12; ++i) {
        log().ClearPlayLog();
        c.raise();
        const auto plays = Plays();
        ASSERT_EQ(plays.size(), 1u) << c.name;
        EXPECT_EQ(plays[0].clip, c.clip);
        EXPECT_TRUE(plays[0].oneShot);
        // The play must come from the manager's effects source, not from a source of the sound
        // object's own.
        EXPECT_EQ(plays[0].source, manager->sfx()->id()) << "through the manager";
        EXPECT_GE(plays[0].pitch, c.pitchMin - 1e-5f);
        EXPECT_LE(plays[0].pitch, c.pitchMax + 1e-5f);
        EXPECT_NEAR(plays[0].volume, c.volume, 1e-5f);
        // Without the wait, the clash row would be silent from its second round on.
        eng().RunSeconds(0.6f);  // past the clash block
    }
}

INSTANTIATE_TEST_SUITE_P(Broadcasts, BroadcastTest, ::testing::ValuesIn(kBroadcasts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GamePlayAudioTest, CriticalHitIsLouderThanAnOrdinaryOne) {
    // Half volume leaves room for the critical factor: 0.5 * 1.1 = 0.55. At full volume the
    // product 1.1 would be clamped to 1 and both hits would sound equally loud.
    audio->volume_PlayerAttackHit = 0.5f;
    PlayerEvent::AttackHit.Raise(5.f, false);
    PlayerEvent::AttackHit.Raise(5.f, true);
    const auto plays = Plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_NEAR(plays[0].volume, 0.5f, 1e-5f);
    EXPECT_NEAR(plays[1].volume, 0.55f, 1e-5f);
}

TEST_F(GamePlayAudioTest, ThreeClashesInOneFramePlayOnceAndTheBlockLastsHalfASecond) {
    for (int i = 0; i < 3; ++i) PlayerEvent::AttackCrash.Raise();
    EXPECT_EQ(Count("sfx_attack_clash"), 1);
    eng().RunSeconds(0.4f);
    // This refused clash comes 0.4 s into the block and must not extend it. The next one, at 0.4 +
    // 0.15 = 0.55 s, plays, which it would not if the block had started again here.
    PlayerEvent::AttackCrash.Raise();
    EXPECT_EQ(Count("sfx_attack_clash"), 1) << "still blocked";
    eng().RunSeconds(0.15f);
    PlayerEvent::AttackCrash.Raise();
    EXPECT_EQ(Count("sfx_attack_clash"), 2);
}

TEST_F(GamePlayAudioTest, ABlockedClashIsFreedWhenTheSoundObjectIsDeactivated) {
    PlayerEvent::AttackCrash.Raise();
    EXPECT_TRUE(audio->clashBlocked());
    // No time passes between the two clashes, so the second can sound only if deactivation itself
    // lifted the block.
    audio->gameObject().SetActive(false);
    audio->gameObject().SetActive(true);
    PlayerEvent::AttackCrash.Raise();
    EXPECT_EQ(Count("sfx_attack_clash"), 2);
}

TEST_F(GamePlayAudioTest, OnlyKnocksLongerThanHalfASecondSound) {
    // 0.5 is in the silent group on purpose: the knock has to be strictly longer than the
    // threshold.
    for (float t : {0.44f, 0.5f}) PlayerEvent::OnKnocked.Raise(t);
    EXPECT_EQ(Count("sfx_knocked"), 0);
    PlayerEvent::OnKnocked.Raise(0.6f);
    EXPECT_EQ(Count("sfx_knocked"), 1);
}

TEST_F(GamePlayAudioTest, SkillsAlwaysGruntAndDashesSometimes) {
    PlayerEvent::UseSkill.Raise();
    ASSERT_EQ(Count("grunt_"), 1);
    // Grunts leave through the sound object's own AudioSource, unlike the broadcasts, which use
    // the manager's.
    EXPECT_EQ(log().playLog().back().source,
              audio->gameObject().GetComponent<engine::AudioSource>()->id());
    log().ClearPlayLog();
    const int dashes = 300;
    for (int i = 0; i < dashes; ++i) {
        PlayerEvent::DashStart.Raise();
        eng().Step();
    }
    EXPECT_EQ(Count("sfx_dash"), dashes);
    const int grunts = Count("grunt_");
    // For 300 dashes the limits are 30 and 90 around an expected 60, wide enough that chance alone
    // should not fail the test.
    EXPECT_GT(grunts, dashes * 0.1);  // about one dash in five
    EXPECT_LT(grunts, dashes * 0.3);
}

TEST_F(GamePlayAudioTest, EffectsOffSilencesEveryBroadcastAndTheGrunts) {
    manager->SetSFXOn(false);
    // The whole table is raised, then a skill and a dash, so both the manager's source and the
    // grunt source are covered.
    for (const auto& c : kBroadcasts) c.raise();
    PlayerEvent::UseSkill.Raise();
    PlayerEvent::DashStart.Raise();
    EXPECT_TRUE(log().playLog().empty());
}

TEST_F(GamePlayAudioTest, DisabledItHearsNothingAndTheBattleTearDownClearsIt) {
    audio->SetEnabled(false);
    PlayerEvent::OnOut.Raise();
    EXPECT_TRUE(log().playLog().empty());
    audio->SetEnabled(true);
    PlayerEvent::OnOut.Raise();
    EXPECT_EQ(Count("sfx_dead"), 1);
    // The component is still enabled here, so the unchanged count shows that clearing the events
    // removed its subscription.
    PlayerEvent::ClearAllEvents();
    PlayerEvent::OnOut.Raise();
    EXPECT_EQ(Count("sfx_dead"), 1);
}

TEST_F(GamePlayAudioTest, WithoutAManagerNothingPlaysAndNothingBreaks) {
    world().Destroy(manager->gameObject());
    // The step lets the destruction complete, after which Instance() has to be null.
    eng().Step();
    ASSERT_EQ(AudioManager::Instance(), nullptr);
    for (const auto& c : kBroadcasts) c.raise();
    PlayerEvent::UseSkill.Raise();
    EXPECT_TRUE(log().playLog().empty());
}

}  // namespace
