#include "presentation/sounds.h"

#include <string>

#include "engine/storage/resources.h"

namespace gameplay::sounds {

engine::AudioClipPtr Load(std::string_view name) {
    // AudioClip::Load warns once for a missing or broken file; the caller keeps the none.
    return engine::AudioClip::Load(engine::resources::Root() / "Audio" /
                                   (std::string(name) + ".wav"));
}

}  // namespace gameplay::sounds
