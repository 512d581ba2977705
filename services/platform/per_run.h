// State that lasts one run of the app: made on first use inside the live engine and gone
// with it, so a relaunch (a new engine) starts from scratch. Static facades keep their
// run state here instead of in process-wide variables.
#pragma once
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/subsystem.h"

namespace sdk {

template <class T>
class PerRun final : public engine::Subsystem {
  public:
    // The live engine's T, made on first use (as a subsystem). Needs a live engine.
    static T& Get() {
        engine::Engine& engine = engine::Engine::Current();
        if (auto* slot = engine.GetSubsystem<PerRun>()) return slot->value_;
        return engine.AddSubsystem(std::make_unique<PerRun>()).value_;
    }
    // The live engine's T if it was made; null otherwise (also without an engine).
    static T* Find() {
        engine::Engine* engine = engine::Engine::TryCurrent();
        if (!engine) return nullptr;
        auto* slot = engine->GetSubsystem<PerRun>();
        return slot ? &slot->value_ : nullptr;
    }

  private:
    T value_;
};

}  // namespace sdk
