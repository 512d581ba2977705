// Device vibration. Game code calls Vibration::Vibrate; the HapticsSystem subsystem records
// every accepted request and hands it to its backend (a game controller's rumble when
// windowed and one is connected; nothing otherwise).
//
// Amplitude uses the phone scale 1..255 (255 strongest); length is milliseconds.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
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

// The last requests, oldest first, in a fixed ring: recording one never allocates.
class VibrationLog {
  public:
    static constexpr size_t kCapacity = 256;  // older requests are forgotten

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const VibrationRequest& operator[](size_t i) const { return items_[(first_ + i) % kCapacity]; }
    const VibrationRequest& front() const { return (*this)[0]; }
    const VibrationRequest& back() const { return (*this)[count_ - 1]; }
    void push_back(const VibrationRequest& r) {
        if (count_ == kCapacity) {
            items_[first_] = r;
            first_ = (first_ + 1) % kCapacity;
        } else {
            items_[(first_ + count_++) % kCapacity] = r;
        }
    }
    void clear() { first_ = count_ = 0; }

    struct Iterator {
        const VibrationLog* log;
        size_t i;
        const VibrationRequest& operator*() const { return (*log)[i]; }
        const VibrationRequest* operator->() const { return &(*log)[i]; }
        Iterator& operator++() {
            ++i;
            return *this;
        }
        bool operator==(const Iterator& o) const { return i == o.i; }
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, count_}; }

  private:
    std::array<VibrationRequest, kCapacity> items_{};
    size_t first_ = 0;
    size_t count_ = 0;
};

class HapticsSystem final : public Subsystem {
  public:
    static constexpr int kMinAmplitude = 1;
    static constexpr int kMaxAmplitude = 255;
    static constexpr size_t kRequestCapacity = VibrationLog::kCapacity;

    explicit HapticsSystem(std::unique_ptr<HapticsBackend> backend);

    static HapticsSystem* Current();  // of the live engine; null when not installed
    void OnInstalled() override;      // sets the slot Current() reads
    void OnRemoved() override;

    // Milliseconds <= 0 are refused with a warning; amplitudes outside 1..255 are clamped
    // with a warning. Returns false when refused.
    bool Vibrate(int milliseconds, int amplitude);
    const VibrationLog& requests() const { return requests_; }
    void ClearRequests() { requests_.clear(); }
    const char* backendName() const { return backend_->name(); }

  private:
    std::unique_ptr<HapticsBackend> backend_;
    VibrationLog requests_;
};

// Static facade over the live engine's HapticsSystem.
class Vibration {
  public:
    // One pulse; see HapticsSystem::Vibrate. Without the subsystem: warning, false.
    static bool Vibrate(int milliseconds, int amplitude);
    // Accepted requests, oldest first; empty without the subsystem.
    static const VibrationLog& requests();
};

}  // namespace engine
