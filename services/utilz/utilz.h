// Utilz: small shared helpers. Shuffles use the game's seeded random generator, so a
// headless run repeats.
#pragma once
#include <span>
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Transform;
}

namespace vantro::utilz {

class Utilz {
  public:
    // Unbiased in-place shuffle: every order is equally likely.
    static void ShuffleArray(std::span<int> array);
    static void ShuffleArray(std::span<std::string> array);
    // Routine: for `shakeDuration` seconds (scaled frame time) puts the transform's local
    // position at a random point of a sphere of radius `shakeAmount` around the local
    // origin each frame, then puts it back where it was. Ends early if the transform goes.
    static engine::Routine Shake(engine::Handle<engine::Transform> transform, float shakeDuration,
                                 float shakeAmount);
};

}  // namespace vantro::utilz
