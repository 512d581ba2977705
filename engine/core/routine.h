// Routines that wait across frames, as C++20 coroutines.
//
//   engine::Routine Blink(Image& img) {
//       for (;;) { img.SetEnabled(!img.enabled()); co_await engine::WaitForSeconds(0.5f); }
//   }
//   StartRoutine(Blink(img));
//
// Waits (frame by frame, 60 fps headless):
//   NextFrame()                    resumes after Update of the next frame
//   WaitForSeconds(s)              scaled time; never resumes while the time scale is 0
//   WaitForSecondsRealtime(s)      unscaled time
//   WaitUntil(pred)                checked once per frame after Update
//   WaitForEndOfFrame()            after rendering of the current frame
//   co_await OtherRoutine()        runs the child to completion, then continues
//
// Coroutine parameters are copied into the frame: pass references only to objects that
// outlive the routine (the owning component and its object do).
#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

using RoutineId = uint64_t;  // 0 means none

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, Until, EndOfFrame, Child };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;   // target time for the timed waits
    int64_t frame = 0;  // frame in which the wait began
    std::function<bool()> predicate;
};

class Routine {
  public:
    struct promise_type {
        WaitState wait;
        std::coroutine_handle<promise_type> child;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Frames come from a recycling pool: a routine started per hit or per skill takes
        // nothing from the heap once one of its size has finished.
        static void* operator new(size_t size);
        static void operator delete(void* frame, size_t size) noexcept;
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }

        template <class Awaitable>
        Awaitable&& await_transform(Awaitable&& a) {
            return std::forward<Awaitable>(a);
        }
        auto await_transform(Routine&& child);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(handle_, {}); }
    Handle handle() const { return handle_; }
    explicit operator bool() const { return static_cast<bool>(handle_); }

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Base for the wait awaitables: each fills the promise's WaitState.
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(state); }
    void await_resume() const noexcept {}
};

WaitAwaiter NextFrame();
WaitAwaiter WaitForSeconds(float seconds);
WaitAwaiter WaitForSecondsRealtime(float seconds);
WaitAwaiter WaitUntil(std::function<bool()> predicate);
WaitAwaiter WaitForEndOfFrame();

inline auto Routine::promise_type::await_transform(Routine&& child) {
    struct ChildAwaiter {
        Routine child;
        bool await_ready() const noexcept { return !child.handle(); }
        void await_suspend(Routine::Handle h) {
            h.promise().child = child.handle();
            h.promise().wait = WaitState{WaitKind::Child, 0, 0, {}};
        }
        void await_resume() const noexcept {}
    };
    return ChildAwaiter{std::move(child)};
}

}  // namespace engine
