// The device side of vibration. The SDL backend rumbles a game controller; the null one
// (headless, or no controller support) reaches nothing. Internal to HapticsSystem.
#pragma once

namespace engine {

class HapticsBackend {
  public:
    virtual ~HapticsBackend() = default;
    virtual const char* name() const = 0;  // "sdl_rumble" or "null"
    // One pulse of `milliseconds` (> 0) at `amplitude` (1..255); true if a device took it.
    virtual bool Rumble(int milliseconds, int amplitude) = 0;
};

}  // namespace engine
