// A platform service plugged into the frame loop (input, physics, rendering, audio...).
// Hooks run in the order the subsystems were added to the Engine.
#pragma once
#include "engine/core/frame_times.h"

namespace engine {

class Engine;

class Subsystem {
  public:
    virtual ~Subsystem() = default;
    virtual void BeginFrame() {}             // before Start/FixedUpdate: poll input, window
    virtual void FixedStep(float /*dt*/) {}  // after each FixedUpdate pass: physics step
    virtual void AfterFixedStep() {}         // after every FixedStep: trigger callbacks
    virtual void Render() {}                 // after LateUpdate
    virtual void EndFrame() {}               // after end-of-frame routines

    // The engine calls these when the subsystem joins it and just before it goes; facades
    // set and clear their SubsystemSlot here.
    virtual void OnInstalled() {}
    virtual void OnRemoved() {}

    // The part of the frame readout its hooks' time counts into.
    virtual FramePart framePart() const { return FramePart::Other; }
};

// A facade's typed pointer to the installed subsystem of its kind (the first one
// installed), so that Current() is one load rather than a search of the engine's list.
// Only one engine lives at a time, and it removes its subsystems before it goes.
template <class T>
class SubsystemSlot {
  public:
    static T* Get() { return current_; }
    static void Install(T* s) {
        if (!current_) current_ = s;
    }
    static void Remove(T* s) {
        if (current_ == s) current_ = nullptr;
    }

  private:
    static inline T* current_ = nullptr;
};

}  // namespace engine
