// A platform service plugged into the frame loop (input, physics, rendering, audio...).
// Hooks run in the order the subsystems were added to the Engine.
#pragma once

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
};

}  // namespace engine
