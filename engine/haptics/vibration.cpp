/*
 * Checks each vibration request, passes it to the backend and logs the outcome; the static facade
 * reaches whichever system is installed in the subsystem slot. A length of zero or less is refused
 * and leaves no log entry, while an out-of-range amplitude is clamped and still goes through. With
 * the slot empty, requests fail with a warning and the log reads empty.
 */
#include "engine/haptics/vibration.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

HapticsSystem::HapticsSystem(std::unique_ptr<HapticsBackend> backend)
    : backend_(std::move(backend)) {}

HapticsSystem* HapticsSystem::Current() {
    return SubsystemSlot<HapticsSystem>::Get();
}

void HapticsSystem::OnInstalled() {
    SubsystemSlot<HapticsSystem>::Install(this);
}

void HapticsSystem::OnRemoved() {
    SubsystemSlot<HapticsSystem>::Remove(this);
}

bool HapticsSystem::Vibrate(int milliseconds, int amplitude) {
    if (milliseconds <= 0) {
        log::Warning("[haptics] vibration of " + std::to_string(milliseconds) +
                     " ms refused; give a length > 0");
        return false;
    }
    if (amplitude < kMinAmplitude || amplitude > kMaxAmplitude) {
        log::Warning("[haptics] amplitude " + std::to_string(amplitude) +
                     " outside 1..255; clamped");
        amplitude = std::clamp(amplitude, kMinAmplitude, kMaxAmplitude);
    }
    const bool delivered = backend_->Rumble(milliseconds, amplitude);
    // Logged even when no device took the pulse: the true below means accepted, and delivered
    // keeps the backend's answer.
    requests_.push_back({milliseconds, amplitude, Time::frameCount(), delivered});
    return true;
}

bool Vibration::Vibrate(int milliseconds, int amplitude) {
    HapticsSystem* system = HapticsSystem::Current();
    if (!system) {
        log::Warning("[haptics] Vibrate without a haptics system; install the platform");
        return false;
    }
    return system->Vibrate(milliseconds, amplitude);
}

const VibrationLog& Vibration::requests() {
    // Static because the caller gets a reference, which must outlive this call.
    static const VibrationLog kNone;  // immutable: no shared mutable state
    HapticsSystem* system = HapticsSystem::Current();
    return system ? system->requests() : kNone;
}

}  // namespace engine
