// Device vibration. Game code calls Vibration::Vibrate; the HapticsSystem subsystem records
// every accepted request and hands it to its backend (a game controller's rumble when
// windowed and one is connected; nothing otherwise).
//
// Amplitude uses the phone scale 1..255 (255 strongest); length is milliseconds.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>

#include "engine/core/subsystem.h"
#include "engine/haptics/haptics_backend.h"

namespace engine {

struct VibrationRequest {
    int milliseconds = 0;
    int amplitude = 0;       // 1..255
    int64_t frame = 0;       // Time::frameCount at the request
    bool delivered = false;  // a device took it
};

class HapticsSystem final : public Subsystem {
  public:
    static constexpr int kMinAmplitude = 1;
    static constexpr int kMaxAmplitude = 255;
    static constexpr size_t kRequestCapacity = 256;  // older requests are forgotten

    explicit HapticsSystem(std::unique_ptr<HapticsBackend> backend);

    static HapticsSystem* Current();  // of the live engine; null when not installed
    void OnInstalled() override;      // sets the slot Current() reads
    void OnRemoved() override;

    // Milliseconds <= 0 are refused with a warning; amplitudes outside 1..255 are clamped
    // with a warning. Returns false when refused.
    bool Vibrate(int milliseconds, int amplitude);
    const std::deque<VibrationRequest>& requests() const { return requests_; }
    void ClearRequests() { requests_.clear(); }
    const char* backendName() const { return backend_->name(); }

  private:
    std::unique_ptr<HapticsBackend> backend_;
    std::deque<VibrationRequest> requests_;
};

// Static facade over the live engine's HapticsSystem.
class Vibration {
  public:
    // One pulse; see HapticsSystem::Vibrate. Without the subsystem: warning, false.
    static bool Vibrate(int milliseconds, int amplitude);
    // Accepted requests, oldest first; empty without the subsystem.
    static const std::deque<VibrationRequest>& requests();
};

}  // namespace engine
