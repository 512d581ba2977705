/*
 * Keeps one sound object alive across scene loads and drives its two sources. Awake claims the
 * shared instance, builds the mixer and the sources, loads the clips and subscribes to scene
 * loads; after that a load of the lobby or battle scene hands its theme to PlayBGM. The two
 * switches work differently: music is paused and resumed at its source, while effects are muted at
 * the mixer and also refused in PlayOneShot.
 */
#include "presentation/audio_manager.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "presentation/palette.h"
#include "presentation/sounds.h"

namespace gameplay {

namespace {
constexpr int kBattleScene = 2;
constexpr int kLobbyScene = 3;
constexpr float kMusicVolume = 0.45f;
}  // namespace

void AudioManager::Awake() {
    // A second manager destroys its own object and returns before building anything, so the first
    // keeps its sources and its subscription.
    if (AudioManager* live = Instance(); live && live != this) {
        world().Destroy(gameObject());
        return;
    }
    instance_ = this;
    world().DontDestroyOnLoad(gameObject());

    mixer = std::make_shared<engine::AudioMixer>("GameMixer");
    auto musicGroup = mixer->AddGroup("Music");
    auto sfxGroup = mixer->AddGroup("SFX");
    // The parameter belongs to the effects group alone, so muting it leaves the music untouched.
    mixer->ExposeParameter(kSfxVolume, sfxGroup);

    engine::AudioSourceSettings music;
    music.loop = true;
    music.playOnAwake = false;
    music.volume = kMusicVolume;
    music.outputAudioMixerGroup = musicGroup;
    sources_[0] = &gameObject().AddComponent<engine::AudioSource>(music);
    engine::AudioSourceSettings effects;
    effects.loop = false;
    effects.playOnAwake = false;
    effects.outputAudioMixerGroup = sfxGroup;
    sources_[1] = &gameObject().AddComponent<engine::AudioSource>(effects);

    clip_StatUp = sounds::Load(sounds::kStatUp);
    clip_SkillStart = sounds::Load(sounds::kSkillStart);
    clip_SkillTrigger = sounds::Load(sounds::kSkillTrigger);
    clip_Button = sounds::Load(sounds::kButton);
    lobbyTheme = sounds::Load(sounds::kLobbyTheme);
    battleTheme = sounds::Load(sounds::kBattleTheme);
    // Only themes that loaded enter the list, so a random pick does not land on a missing one.
    for (const auto& theme : {lobbyTheme, battleTheme})
        if (theme) bgmList.push_back(theme);

    _sfxOn = true;
    _bgmOn = false;
    engine::log::Info(std::string("[audio mng] awake ") + (_sfxOn ? "true" : "false"));
    mixer->SetFloat(kSfxVolume, kOnDb);

    // The listener captures this object; passing it as the owner too lets OnDestroy drop the
    // subscription.
    if (engine::Engine* e = engine::Engine::TryCurrent())
        sceneListener_ = e->scenes().sceneLoaded.Subscribe(
            [this](const engine::SceneInfo& info) { OnSceneLoaded(info.buildIndex); }, this);
}

void AudioManager::OnDestroy() {
    // A duplicate turned away in Awake also ends here and must not clear the live manager's
    // handle.
    if (Instance() != this) return;
    instance_.Reset();
    if (engine::Engine* e = engine::Engine::TryCurrent())
        e->scenes().sceneLoaded.UnsubscribeOwner(this);
}

float AudioManager::volumeSFX() const {
    engine::AudioSource* s = sfx();
    return s ? s->volume : 0.f;
}

void AudioManager::SetBGMOn(bool on) {
    _bgmOn = on;
    engine::AudioSource* music = bgm();
    if (!music) return;
    if (!on) {
        StopBGM();
        return;
    }
    // With no track set yet, only the flag changes, and the next PlayBGM starts the sound.
    if (music->clip) music->Play();  // resumes a paused track where it was
}

void AudioManager::SetSFXOn(bool on) {
    _sfxOn = on;
    // Minus 80 dB is an amplitude factor of 0.0001, so effects already sounding fade from hearing
    // as well.
    if (mixer) mixer->SetFloat(kSfxVolume, on ? kOnDb : kOffDb);
}

void AudioManager::PlayOneShot(const engine::AudioClipPtr& clip, float volumeScale, float pitch) {
    if (!_sfxOn || !clip) return;
    engine::AudioSource* s = sfx();
    if (!s) return;
    // Set on every call, because the previous effect may have left another pitch on the source.
    s->pitch = pitch;
    s->PlayOneShot(clip, volumeScale);  // the source applies its own volume (volumeSFX)
}

void AudioManager::StopBGM() {
    if (engine::AudioSource* music = bgm()) music->Pause();
}

void AudioManager::PlayRandomBGM() {
    if (!_bgmOn || bgmList.empty()) return;
    engine::AudioSource* music = bgm();
    if (!music) return;
    const auto& track = bgmList[engine::random::Named(palette::kLookStream)
                                    .Range(0, static_cast<int>(bgmList.size()))];
    if (!track) return;
    music->Stop();
    music->clip = track;
    music->Play();
}

void AudioManager::PlayBGM(const engine::AudioClipPtr& clip) {
    engine::AudioSource* music = bgm();
    if (!music || !clip) return;
    // A new track replaces the old one even while music is off, so switching music on later starts
    // the right theme. The same track, if paused, falls through to Play.
    if (music->clip != clip) {
        music->Stop();
        music->clip = clip;
    } else if (music->isPlaying()) {
        return;
    }
    if (_bgmOn) music->Play();
}

void AudioManager::OnSceneLoaded(int buildIndex) {
    // Other scenes match neither index, and the current track carries on.
    if (buildIndex == kLobbyScene) PlayBGM(lobbyTheme);
    if (buildIndex == kBattleScene) PlayBGM(battleTheme);
}

}  // namespace gameplay
