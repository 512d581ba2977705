#include "presentation/audio_manager.h"

#include "engine/core/world.h"

namespace gameplay {

void AudioManager::Awake() {
    if (AudioManager* live = Instance(); live && live != this) {
        world().Destroy(gameObject());
        return;
    }
    instance_ = this;
    world().DontDestroyOnLoad(gameObject());
}

void AudioManager::OnDestroy() {
    if (Instance() == this) instance_.Reset();
}

void AudioManager::SetBGMOn(bool on) {
    _bgmOn = on;
}
void AudioManager::SetSFXOn(bool on) {
    _sfxOn = on;
}

}  // namespace gameplay
