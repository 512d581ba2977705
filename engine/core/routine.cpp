#include "engine/core/routine.h"

#include "engine/core/time.h"

namespace engine {

WaitAwaiter NextFrame() {
    return {{WaitKind::NextFrame, 0, Time::frameCount(), {}}};
}

WaitAwaiter WaitForSeconds(float seconds) {
    return {{WaitKind::Seconds, Time::timeAsDouble() + seconds, Time::frameCount(), {}}};
}

WaitAwaiter WaitForSecondsRealtime(float seconds) {
    return {
        {WaitKind::RealSeconds, Time::unscaledTimeAsDouble() + seconds, Time::frameCount(), {}}};
}

WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {{WaitKind::Until, 0, Time::frameCount(), std::move(predicate)}};
}

WaitAwaiter WaitForEndOfFrame() {
    return {{WaitKind::EndOfFrame, 0, Time::frameCount(), {}}};
}

}  // namespace engine
