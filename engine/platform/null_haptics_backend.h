// Null vibration backend: no device; requests are only recorded by the HapticsSystem.
#pragma once
#include "engine/haptics/haptics_backend.h"

namespace engine {

class NullHapticsBackend final : public HapticsBackend {
  public:
    const char* name() const override { return "null"; }
    bool Rumble(int, int) override { return false; }
};

}  // namespace engine
