// GamePlayAudio: the battle's fighter sounds. While enabled it listens to the fighters'
// shared broadcasts (PlayerEvent) and plays each through the audio manager with its own
// clip, volume and pitch; grunts come from the AudioRandomContainer on the same object.
//
//   DashStart     grunt 20% of the time, then the dash
//   AttackHit     the hit; critical: pitch 1.2..1.5 and volume x1.1, else pitch 0.75..1.1
//   AttackCrash   the clash, then no clash for 0.5 s (scaled)
//   OnKnocked     only above 0.5 s of knock: the knock, pitch 0.8..1.25
//   UseSkill      a grunt
//   OnOut / OnBlowToDead / OnRespawn   their own sound
#pragma once
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace gameplay {

class AudioRandomContainer;

class GamePlayAudio : public engine::Component {
  public:
    static constexpr float kClashBlock = 0.5f;       // scaled seconds
    static constexpr float kKnockedSoundMin = 0.5f;  // knocked seconds needed for the sound
    static constexpr float kDashGruntChance = 0.2f;

    // The battle's sound object: this component, an effects source routed to the
    // manager's effects group, and the grunt container with the packaged grunts.
    static engine::GameObject& Create(engine::World& world);

    engine::AudioClipPtr PlayerDash, PlayerAttackHit, PlayerAttackClash, PlayerKnocked,
        PlayerBlowToDead, PlayerDead, PlayerRebirth;
    float volume_PlayerDash = 1.f, volume_PlayerAttackHit = 1.f, volume_PlayerAttackClash = 1.f,
          volume_PlayerKnocked = 1.f, volume_PlayerBlowToDead = 1.f, volume_PlayerDead = 1.f,
          volume_PlayerRebirth = 1.f;

    // Plays a grunt when `percentage` beats a uniform draw in [0, 1]; only with effects on.
    void PlayerGrunts(float percentage);
    bool clashBlocked() const { return _attackCrashDelay; }

    void Awake() override;  // loads the packaged clips not set yet
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Play(const engine::AudioClipPtr& clip, float volume, float pitch = 1.f);
    void OnDashStart();
    void OnAttackHit(float dmg, bool critical);
    void OnAttackCrash();
    void OnKnocked(float knockedTime);
    engine::Routine ClashBlock();

    engine::Handle<AudioRandomContainer> _randomGrunts;
    bool _attackCrashDelay = false;
};

}  // namespace gameplay
