/*
 * Shuffles arrays in place through one shared template and shakes a transform from a
 * frame-by-frame routine.
 */
#include "services/utilz/utilz.h"

#include <utility>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace vantro::utilz {
namespace {

// Slot i takes a random element from those not yet placed: three elements give 3 * 2 * 1 = 6
// equally likely draws, one per order.
template <class T>
void Shuffle(std::span<T> array) {
    const int n = static_cast<int>(array.size());
    for (int i = 0; i < n; ++i) {
        const int j = engine::random::Range(i, n);  // [i, n - 1]
        std::swap(array[i], array[j]);
    }
}

}  // namespace

void Utilz::ShuffleArray(std::span<int> array) {
    Shuffle(array);
}
void Utilz::ShuffleArray(std::span<std::string> array) {
    Shuffle(array);
}

engine::Routine Utilz::Shake(engine::Handle<engine::Transform> transform, float shakeDuration,
                             float shakeAmount) {
    if (!transform) co_return;
    const glm::vec3 origin = transform->localPosition();
    for (float left = shakeDuration; left > 0.f; left -= engine::Time::deltaTime()) {
        transform->SetLocalPosition(engine::random::InsideUnitSphere() * shakeAmount);
        co_await engine::WaitForEndOfFrame();
        // The transform may be destroyed during the wait, so the handle is tested again before the
        // next write.
        if (!transform) co_return;
    }
    transform->SetLocalPosition(origin);
}

}  // namespace vantro::utilz
