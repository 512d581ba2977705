/*
 * Recycles coroutine frames and builds the wait objects a routine suspends on. Finished frames go
 * onto per-thread free lists grouped by rounded size, and a later routine of the same size class
 * pops one instead of allocating. The wait functions only record a condition and the current frame
 * number; the scheduler checks these later to decide when to resume.
 */
#include "engine/core/routine.h"

#include <array>
#include <new>

#include "engine/core/time.h"

namespace engine {

namespace {

// Finished frames by size (a routine's frame size is fixed by its code), per thread.
constexpr size_t kFrameGranule = 64;
constexpr size_t kFrameClasses = 64;  // frames up to 4 KiB are kept
constexpr size_t kKeptPerClass = 256;

struct FramePool {
    struct Free {
        Free* next;
    };
    std::array<Free*, kFrameClasses> idle{};
    std::array<size_t, kFrameClasses> count{};
    ~FramePool() {
        for (Free* f : idle)
            while (f) {
                Free* next = f->next;
                ::operator delete(f);
                f = next;
            }
    }
};

thread_local FramePool t_frames;

// Rounds up: 100 bytes gives (100 + 63) / 64 = class 2, a 128-byte block.
size_t FrameClass(size_t size) {
    return (size + kFrameGranule - 1) / kFrameGranule;
}

}  // namespace

void* Routine::promise_type::operator new(size_t size) {
    const size_t cls = FrameClass(size);
    if (cls >= kFrameClasses) return ::operator new(size);
    if (FramePool::Free* f = t_frames.idle[cls]) {
        t_frames.idle[cls] = f->next;
        --t_frames.count[cls];
        return f;
    }
    // Allocates the whole class size rather than the requested one, so a later frame of any size
    // in the class fits the block.
    return ::operator new(cls* kFrameGranule);
}

void Routine::promise_type::operator delete(void* frame, size_t size) noexcept {
    const size_t cls = FrameClass(size);
    if (cls >= kFrameClasses || t_frames.count[cls] >= kKeptPerClass) {
        ::operator delete(frame);
        return;
    }
    // The link is written into the dead frame's own memory, so listing it needs no allocation.
    auto* f = static_cast<FramePool::Free*>(frame);
    f->next = t_frames.idle[cls];
    t_frames.idle[cls] = f;
    ++t_frames.count[cls];
}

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
