/*
 * Plays the battle's sounds in answer to the fighters' shared broadcasts. Create assembles the
 * object, Awake fills in the clips, and OnEnable and OnDisable attach and detach the handlers, so
 * broadcasts are heard only while the component is enabled. Handlers choose volume and pitch and
 * end in Play, except that grunts go through a chance draw to the container on the same object.
 * The clash handler shares a flag with a coroutine that limits how often it sounds.
 */
#include "fighter/presentation/game_play_audio.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "fighter/player_event.h"
#include "presentation/audio_manager.h"
#include "presentation/audio_random_container.h"
#include "presentation/palette.h"
#include "presentation/sounds.h"

namespace gameplay {

engine::GameObject& GamePlayAudio::Create(engine::World& world) {
    engine::GameObject& o = world.CreateObject("GamePlayAudio");
    engine::AudioSourceSettings voice;
    voice.playOnAwake = false;
    // Without a manager or a mixer the source keeps its default output group.
    if (AudioManager* m = AudioManager::Instance(); m && m->mixer)
        voice.outputAudioMixerGroup = m->mixer->FindGroup("SFX");
    o.AddComponent<engine::AudioSource>(voice);
    auto& grunts = o.AddComponent<AudioRandomContainer>();
    grunts.randomVolume = true;
    grunts.volumeMin = 0.8f;
    grunts.volumeMax = 1.f;
    grunts.randomPitch = true;
    grunts.pitchMin = 0.9f;
    grunts.pitchMax = 1.15f;
    // A grunt whose clip does not load is left out, so the container may hold fewer clips than
    // there are names.
    for (auto name : sounds::kGrunts)
        if (auto clip = sounds::Load(name)) grunts.clips.push_back({clip, 0.7f});
    o.AddComponent<GamePlayAudio>();
    return o;
}

void GamePlayAudio::Awake() {
    const auto load = [](engine::AudioClipPtr& clip, std::string_view name) {
        if (!clip) clip = sounds::Load(name);
    };
    load(PlayerDash, sounds::kDash);
    load(PlayerAttackHit, sounds::kAttackHit);
    load(PlayerAttackClash, sounds::kAttackClash);
    load(PlayerKnocked, sounds::kKnocked);
    load(PlayerBlowToDead, sounds::kBlowToDead);
    load(PlayerDead, sounds::kDead);
    load(PlayerRebirth, sounds::kRebirth);
}

void GamePlayAudio::OnEnable() {
    // This pointer is the owner key of each subscription. OnDisable removes by the same key, so an
    // event added here needs its match there, or its lambda would outlive the component.
    const engine::Object* me = this;
    PlayerEvent::DashStart.Subscribe([this] { OnDashStart(); }, me);
    PlayerEvent::AttackHit.Subscribe([this](float d, bool c) { OnAttackHit(d, c); }, me);
    PlayerEvent::AttackCrash.Subscribe([this] { OnAttackCrash(); }, me);
    PlayerEvent::OnKnocked.Subscribe([this](float t) { OnKnocked(t); }, me);
    PlayerEvent::UseSkill.Subscribe([this] { PlayerGrunts(1.f); }, me);
    PlayerEvent::OnOut.Subscribe([this] { Play(PlayerDead, volume_PlayerDead); }, me);
    PlayerEvent::OnBlowToDead.Subscribe([this] { Play(PlayerBlowToDead, volume_PlayerBlowToDead); },
                                        me);
    PlayerEvent::OnRespawn.Subscribe([this] { Play(PlayerRebirth, volume_PlayerRebirth); }, me);
}

void GamePlayAudio::OnDisable() {
    // Deactivation stops the unblocking routine; a block left on would mute clashes for good.
    _attackCrashDelay = false;
    const engine::Object* me = this;
    PlayerEvent::DashStart.UnsubscribeOwner(me);
    PlayerEvent::AttackHit.UnsubscribeOwner(me);
    PlayerEvent::AttackCrash.UnsubscribeOwner(me);
    PlayerEvent::OnKnocked.UnsubscribeOwner(me);
    PlayerEvent::UseSkill.UnsubscribeOwner(me);
    PlayerEvent::OnOut.UnsubscribeOwner(me);
    PlayerEvent::OnBlowToDead.UnsubscribeOwner(me);
    PlayerEvent::OnRespawn.UnsubscribeOwner(me);
}

void GamePlayAudio::Play(const engine::AudioClipPtr& clip, float volume, float pitch) {
    // With no audio manager the sound is dropped.
    if (AudioManager* m = AudioManager::Instance()) m->PlayOneShot(clip, volume, pitch);
}

void GamePlayAudio::PlayerGrunts(float percentage) {
    AudioManager* m = AudioManager::Instance();
    if (!m || !m->SFXOn()) return;
    // The comparison is strict: a chance of 0.2 passes a draw of 0.15 but not one of 0.2. The
    // effects check comes first, so muted grunts take no draw from the stream.
    if (!(percentage > engine::random::Named(palette::kLookStream).Value())) return;
    if (!_randomGrunts) _randomGrunts = gameObject().GetComponent<AudioRandomContainer>();
    if (AudioRandomContainer* g = _randomGrunts.Get()) g->Play();
}

void GamePlayAudio::OnDashStart() {
    PlayerGrunts(kDashGruntChance);
    Play(PlayerDash, volume_PlayerDash);
}

void GamePlayAudio::OnAttackHit(float /*dmg*/, bool critical) {
    // The pitch ranges do not overlap (1.1 at most against 1.2 at least), so a critical hit plays
    // at a higher pitch than a normal one.
    if (critical)
        Play(PlayerAttackHit, volume_PlayerAttackHit * 1.1f,
             engine::random::Named(palette::kLookStream).Range(1.2f, 1.5f));
    else
        Play(PlayerAttackHit, volume_PlayerAttackHit,
             engine::random::Named(palette::kLookStream).Range(0.75f, 1.1f));
}

void GamePlayAudio::OnAttackCrash() {
    // Dropped clashes do not extend the block: after one at 0 s, one at 0.3 s is silent and one at
    // 0.6 s plays.
    if (_attackCrashDelay) return;
    Play(PlayerAttackClash, volume_PlayerAttackClash);
    _attackCrashDelay = true;
    StartRoutine(ClashBlock());
}

engine::Routine GamePlayAudio::ClashBlock() {
    co_await engine::WaitForSeconds(kClashBlock);
    _attackCrashDelay = false;
}

void GamePlayAudio::OnKnocked(float knockedTime) {
    // A knock of exactly 0.5 s stays silent.
    if (knockedTime > kKnockedSoundMin)
        Play(PlayerKnocked, volume_PlayerKnocked,
             engine::random::Named(palette::kLookStream).Range(0.8f, 1.25f));
}

}  // namespace gameplay
